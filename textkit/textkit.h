// The text file utility: its main routine and the eight operations of its main menu. Each
// operation runs its own dialogue from a cleared screen and returns to the menu.
#pragma once

// Runs the program: profile, video set-up, then the main menu until Esc. Returns the exit
// status (0).
int textkit_main(int argc, char** argv);

// The program's own state back to start values (names, handles, routing), for tests.
void textkit_reset();

void op_test();       // count lines, words and characters
void op_view();       // show a file on the screen or send it to the printer
void op_clean();      // plain ASCII with CR LF line ends
void op_uncaps();     // capitals to capitals and lower case
void op_allcaps();    // everything to capitals
void op_split();      // cut into numbered smaller files
void op_recombine();  // join files into one
void op_block();      // strip a block from the front
