#include "pocompile/po_reader.h"

#include <gettext-po.h>
#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fstream>

// libgettextpo keeps part of what it reads past po_file_free (a few bytes an entry): under
// LeakSanitizer (TILE9_SANITIZE) that would fail the build's run of tile9-pocompile and the
// tests that read catalogues. The library's own allocations only.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgettextpo.so\n"; }

namespace pocompile {

namespace {

// Where libgettextpo's handlers put what it reports while one file is read. It calls them with
// no room for a pointer of ours, and a fatal error's handler must not return: it jumps back.
struct Sink {
  std::string path;  // the file read, for what gettext reports without one
  std::vector<std::string>* errors;
  std::vector<std::string>* warnings;
  std::jmp_buf fatal;
};
Sink* sink = nullptr;

// One line for what gettext reports: where (its file, or the file read), then what.
std::string Line(const char* filename, size_t lineno, size_t column, const char* text) {
  std::string line = filename ? filename : sink->path;
  if (filename && lineno != static_cast<size_t>(-1)) {
    line += ":" + std::to_string(lineno);
    if (column != static_cast<size_t>(-1)) line += ":" + std::to_string(column);
  }
  line += ": ";
  for (const char* c = text ? text : ""; *c; ++c) line += *c == '\n' ? ' ' : *c;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

void Report(int severity, std::string line) {
  (severity == PO_SEVERITY_WARNING ? sink->warnings : sink->errors)->push_back(std::move(line));
}

// gettext's count at the end ("found 2 fatal errors") repeats what it reported already.
bool IsSummary(int severity, const char* filename, const char* text) {
  return severity == PO_SEVERITY_FATAL_ERROR && !filename && text &&
         std::strncmp(text, "found ", 6) == 0;
}

void XError(int severity, po_message_t, const char* filename, size_t lineno, size_t column, int,
            const char* text) {
  if (!IsSummary(severity, filename, text)) Report(severity, Line(filename, lineno, column, text));
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(sink->fatal, 1);
}

// A fault that two entries share (the header's nplurals and an entry's forms): one line.
void XError2(int severity, po_message_t, const char* filename1, size_t lineno1, size_t column1,
             int, const char* text1, po_message_t, const char* filename2, size_t lineno2,
             size_t column2, int, const char* text2) {
  Report(severity, Line(filename1, lineno1, column1, text1) + "; " +
                       Line(filename2, lineno2, column2, text2));
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(sink->fatal, 1);
}

const po_xerror_handler kHandler = {XError, XError2};

std::string Text(const char* s) { return s ? s : ""; }

// The line of each entry's msgid, the header's first, in the file's order: a line that starts
// with the keyword msgid, as every entry but an obsolete one ("#~") has.
std::vector<int> MsgidLines(const std::string& path) {
  std::vector<int> lines;
  std::ifstream in(path);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 5, "msgid") != 0) continue;
    const char after = start + 5 < line.size() ? line[start + 5] : '\0';
    if (after == ' ' || after == '\t' || after == '"') lines.push_back(number);
  }
  return lines;
}

// The charset the file's header names when its strings must be converted to the program's
// UTF-8 ("EUC-JP"); "" for UTF-8, or for none (gettext's placeholder "CHARSET" included), where
// msgfmt takes the bytes as they are.
std::string Charset(po_file_t po) {
  const char* header = po_file_domain_header(po, nullptr);
  char* type = header ? po_header_field(header, "Content-Type") : nullptr;
  std::string charset;
  if (const char* at = type ? std::strstr(type, "charset=") : nullptr) {
    charset.assign(at + 8, std::strcspn(at + 8, " \t;"));
  }
  std::free(type);
  std::string upper;
  for (char c : charset) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "UTF-8" || upper == "UTF8" || upper == "CHARSET" ? "" : charset;
}

// `text` converted to UTF-8 by `cd`; false where it is not text of the charset.
bool ToUtf8(iconv_t cd, std::string& text) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char* in = text.data();
  size_t inLeft = text.size();
  for (bool flushed = false; !flushed;) {
    char buffer[4096];
    char* o = buffer;
    size_t outLeft = sizeof buffer;
    // The whole input, then the end of a stateful charset's shift sequence.
    const size_t done = inLeft ? iconv(cd, &in, &inLeft, &o, &outLeft)
                               : iconv(cd, nullptr, nullptr, &o, &outLeft);
    if (done == static_cast<size_t>(-1) && errno != E2BIG) return false;
    out.append(buffer, o);
    flushed = done != static_cast<size_t>(-1) && inLeft == 0 && o == buffer;
  }
  text = std::move(out);
  return true;
}

// Reads the entries of a file that libgettextpo has read and checked.
void Collect(po_file_t po, const std::string& path, PoFile& file, std::vector<std::string>& errors) {
  const char* const* domains = po_file_domains(po);
  for (int i = 0; domains && domains[i]; ++i) {
    if (std::string(domains[i]) != "messages") {
      errors.push_back(path + ": a domain of its own (\"domain " + domains[i] +
                       "\"), which the program does not read");
    }
  }
  std::vector<PoEntry> all;
  po_message_iterator_t it = po_message_iterator(po, nullptr);
  while (po_message_t m = po_next_message(it)) {
    if (po_message_is_obsolete(m)) continue;
    PoEntry e;
    e.context = Text(po_message_msgctxt(m));
    e.id = Text(po_message_msgid(m));
    e.idPlural = Text(po_message_msgid_plural(m));
    if (po_message_msgid_plural(m)) {
      for (int k = 0; const char* form = po_message_msgstr_plural(m, k); ++k) e.forms.push_back(form);
    } else {
      e.forms.push_back(Text(po_message_msgstr(m)));
    }
    e.fuzzy = po_message_is_fuzzy(m);
    all.push_back(std::move(e));
  }
  po_message_iterator_free(it);
  const std::vector<int> lines = MsgidLines(path);
  for (size_t i = 0; i < all.size(); ++i) {
    if (lines.size() == all.size()) all[i].line = lines[i];
    if (all[i].id.empty() && all[i].context.empty() && all[i].idPlural.empty()) {
      if (const char* header = po_file_domain_header(po, nullptr)) {
        if (char* value = po_header_field(header, "Plural-Forms")) {
          file.pluralForms = value;
          std::free(value);
        }
      }
      continue;
    }
    file.entries.push_back(std::move(all[i]));
  }
  // The program's texts are UTF-8: a catalogue in another charset means its characters.
  const std::string charset = Charset(po);
  if (charset.empty()) return;
  const iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    errors.push_back(path + ": charset " + charset + " of its header is none that this system converts");
    return;
  }
  for (PoEntry& e : file.entries) {
    bool ok = ToUtf8(cd, e.context) && ToUtf8(cd, e.id) && ToUtf8(cd, e.idPlural);
    for (std::string& form : e.forms) ok = ok && ToUtf8(cd, form);
    if (!ok) {
      errors.push_back(path + ":" + std::to_string(e.line) + ": not " + charset +
                       " text, as its header says");
    }
  }
  iconv_close(cd);
}

}  // namespace

bool ReadPo(const std::string& path, PoFile& file, std::vector<std::string>& errors,
            std::vector<std::string>& warnings) {
  Sink s{path, &errors, &warnings, {}};
  sink = &s;
  const size_t before = errors.size();
  po_file_t volatile po = nullptr;
  volatile int readError = 0;
  if (setjmp(s.fatal) == 0) {
    errno = 0;
    po = po_file_read(path.c_str(), &kHandler);
    readError = errno;
    if (po) po_file_check_all(po, &kHandler);
  }
  sink = nullptr;
  if (!po && errors.size() == before) {
    errors.push_back(path + ": cannot read" +
                     (readError ? std::string(": ") + std::strerror(readError) : ""));
  }
  if (po && errors.size() == before) Collect(po, path, file, errors);
  if (po) po_file_free(po);
  return errors.size() == before;
}

}  // namespace pocompile
