// Every layer of the library back to its start values, for the test harness.
#include "lib/dialogue/suite.h"

#include "lib/dialogue/prompts.h"
#include "lib/io/keyboard.h"
#include "lib/io/maillist.h"
#include "lib/io/print.h"
#include "lib/io/profile.h"
#include "lib/screen/console.h"
#include "lib/screen/dialogs.h"
#include "lib/screen/field.h"
#include "lib/screen/video.h"
#include "lib/screen/windows.h"

void suite_reset() {
  prof_reset();
  con_reset();
  kbd_reset();
  fld_reset();
  prn_reset();
  vid_reset();
  win_reset();
  menu_reset();
  mail_reset();
  use_prompts_for_io();
}
