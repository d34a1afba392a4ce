// Every text the program shows, with its context in the catalogues, its place on the screen and
// the room a translation has there: the source of the template po/tile9.pot.
#pragma once

#include <string>
#include <vector>

namespace texts {

struct ProgramText {
  std::string context;
  std::string id;     // the Japanese text
  std::string place;  // where it stands, for the translator
  int room;           // in screen cells
  bool caption;       // a forms caption: "&" marks its access key and takes no room
};

// In the order the program's screens come; a text that stands in two places is listed once,
// with both places and the smaller room.
std::vector<ProgramText> ProgramTexts();

// The template in gettext's po form.
std::string Template(const std::vector<ProgramText>& texts);

}  // namespace texts
