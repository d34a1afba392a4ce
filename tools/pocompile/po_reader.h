// A po or pot file read by gettext's own library (libgettextpo), so that its strings, escapes,
// contexts and plural forms mean what msgfmt makes of them, and checked as `msgfmt --check`
// checks it (its header, its format strings, its Plural-Forms against its entries).
#pragma once

#include <string>
#include <vector>

namespace pocompile {

struct PoEntry {
  std::string context;  // msgctxt, "" for none
  std::string id, idPlural;
  std::vector<std::string> forms;  // msgstr, or msgstr[0], msgstr[1] ... of a counted text
  bool fuzzy = false;
  int line = 0;  // of its msgid in the file, 0 when not known
};

struct PoFile {
  std::vector<PoEntry> entries;  // without the header and the obsolete entries
  std::string pluralForms;       // the header's Plural-Forms value, "" for none
};

// Reads `path` into `file`, its strings in UTF-8 whatever charset its header names; false,
// with each of gettext's errors as one line of `errors` ("FILE:LINE:COLUMN: what"), when it
// cannot be read or msgfmt would refuse it. Its warnings go to `warnings` either way.
bool ReadPo(const std::string& path, PoFile& file, std::vector<std::string>& errors,
            std::vector<std::string>& warnings);

}  // namespace pocompile
