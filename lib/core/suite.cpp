// Every layer of the library back to its start values, for the test harness.
#include "lib/core/suite.h"

#include "lib/core/console.h"
#include "lib/core/field.h"
#include "lib/core/keyboard.h"
#include "lib/core/print.h"
#include "lib/core/profile.h"
#include "lib/mail/maillist.h"
#include "lib/screen/dialogs.h"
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
}
