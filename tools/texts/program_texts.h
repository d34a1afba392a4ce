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
  int room;           // in screen cells; -1 for none
  bool caption;       // a forms caption: "&" marks its access key and takes no room
  bool counted = false;  // a text with a count in it, translated in the catalogue's plural forms
};

// In the order the program's screens come; a text that stands in two places is listed once,
// with both places and the smaller room.
std::vector<ProgramText> ProgramTexts();

// The web page's own texts from their table (NAME, a tab, the Japanese text a line, and after
// another tab a note for the translator; "#" lines are comments), in context "web page" with no room: the browser lays them out. Empty, with a
// message on `error`, when the table cannot be read.
std::vector<ProgramText> PageTexts(const std::string& path, std::string& error);

// The practice report page's texts (practice/report_texts.h), with no room: the browser lays
// them out.
std::vector<ProgramText> ReportTexts();

// The window program's lines on the terminal (frontends/sdl/command_texts.h), in context
// "command line", with no room.
std::vector<ProgramText> CommandLineTexts();

// The desktop entry's Name, GenericName, Comment and Keywords and the AppStream file's name,
// summary, description paragraphs and list items, in English, their files' own language, with
// no context (msgfmt --desktop and --xml merge the catalogues into them). Empty, with a message
// on `error`, when a file cannot be read or holds markup inside a text.
std::vector<ProgramText> DesktopTexts(const std::string& desktopPath,
                                      const std::string& metainfoPath, std::string& error);

// The template in gettext's po form. A counted text has the Japanese, which has one form, as
// its msgid_plural too.
std::string Template(const std::vector<ProgramText>& texts);

// The room of each text for tile9-pocompile, the file beside the template (po/tile9.rooms): a
// line a text, its room in cells ("-" for none), a tab, "caption" or "text", a tab, its context,
// a tab, its msgid (the Japanese text, or the English of the desktop files), with a backslash, a tab and a newline in those written "\\", "\t" and "\n";
// "#" lines are comments.
std::string Rooms(const std::vector<ProgramText>& texts);

}  // namespace texts
