// The window program's command line: --help and --version; the practice record's file
// (--record FILE), the child practising (--child NAME) and what is done with the record
// instead of running (--report [FILE.html [RECORD...]], --export FILE.csv|FILE.jsonl,
// --forget), for one child with --child or for all.
#pragma once

#include <string>
#include <vector>

namespace window {

struct CommandLine {
  enum Action { kRun, kReport, kExport, kForget } action = kRun;
  std::string recordPath;  // --record FILE; empty for the default place
  std::string file;        // the report's or the export's file; empty for a report to open
  std::string child;       // --child NAME; empty for no child named (every child's events)
  std::vector<std::string> records;  // --report FILE RECORD...: the class's records
};

// Answers --help (-h) or --version on standard output (exit code 0), or an argument it does
// not know or misses with one line on standard error (exit code 2), in the current language
// (i18n::UseLanguage). Returns that exit code when the program should end at once, or -1 to
// go on with `line` filled in.
int AnswerCommandLine(int argc, const char* const* argv, CommandLine& line);

}  // namespace window
