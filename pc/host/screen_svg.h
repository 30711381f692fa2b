// The screen as an SVG picture: the active page's 80 x 25 cells, glyphs and colours as the
// terminal shows them.
#pragma once
#include <string>

namespace pc {

// The picture of the screen the display shows now: a grid of 8 x 16 pixel cells, the 16 PC
// colours (blink as a bright background), the monochrome adapter's reverse, underline,
// bright and invisible text, CP437 glyphs as Unicode. Runs of one colour share an element,
// so a picture of a text screen stays small.
std::string screen_svg();

}  // namespace pc
