// The duplicate finder's whole state, in one place: the options the menus chose, the pass,
// the listing, the undo journal and the batch of deletions. One instance, ts; a reset is
// ts = {}, buffers and all (the batch's 32 KB are the most of it, cleared once a pass).
#pragma once

#include "twinsift/deleting.h"
#include "twinsift/dup.h"
#include "twinsift/journal.h"
#include "twinsift/listing.h"
#include "twinsift/passes.h"

struct twinsift_state {
  dup_options options;
  dup_pass_state pass;
  list_state listing;
  journal_state journal;
  deletion_batch batch;
};

extern twinsift_state ts;
