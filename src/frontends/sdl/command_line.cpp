#include "frontends/sdl/command_line.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "frontends/quoted.h"
#include "frontends/sdl/command_texts.h"
#include "i18n/translate.h"
#include "practice/record_events.h"
#include "shell/program.h"

namespace window {

namespace {

constexpr char kVersion[] = "tile9 " TILE9_VERSION "\n";

// The help in the current language: its first line names the version and the window's title.
std::string Help() {
  return "tile9 " TILE9_VERSION ": " +
         std::string(i18n::Translate(tile9::kWindowContext, TILE9_PROGRAM_TITLE)) + "\n" +
         Said(kHelpAbout) + "\n" + Said(kHelpOptions) + "\n" + Said(kHelpKeys);
}

// One line on stderr with the argument quoted safely in it; exit code 2.
int Refuse(const char* text, std::string_view arg) {
  std::fprintf(stderr, "tile9: %s\n", Said(text, {frontends::Quoted(arg)}).c_str());
  return 2;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

int AnswerCommandLine(int argc, const char* const* argv, CommandLine& line) {
  std::string answer;
  bool actionGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0';
    if (arg == "--help" || arg == "-h") {
      if (answer.empty()) answer = Help();
    } else if (arg == "--version") {
      if (answer.empty()) answer = kVersion;
    } else if (arg == "--record") {
      if (!hasValue) return Refuse(kNeedsRecordFile, arg);
      line.recordPath = argv[++i];
    } else if (arg == "--child") {
      if (i + 1 >= argc) return Refuse(kNeedsChildName, arg);
      line.child = argv[++i];
      if (!practice::ValidChildName(line.child)) {
        return Refuse(kBadChildName, line.child);
      }
    } else if (line.action == CommandLine::kReport && !line.file.empty() && arg[0] != '-') {
      line.records.emplace_back(arg);
    } else if (arg == "--report" || arg == "--export" || arg == "--forget") {
      if (actionGiven) {
        return Refuse(kSecondAction, arg);
      }
      actionGiven = true;
      line.action = arg == "--report"   ? CommandLine::kReport
                    : arg == "--export" ? CommandLine::kExport
                                        : CommandLine::kForget;
      if (arg == "--export" && !hasValue) {
        return Refuse(kNeedsExportFile, arg);
      }
      if (arg != "--forget" && hasValue) line.file = argv[++i];
      // A record named first, as a class's records are named after the page, is not overwritten.
      if (arg == "--report" && EndsWith(line.file, ".jsonl")) {
        return Refuse(kReportOverRecord, line.file);
      }
      if (arg == "--export" && !EndsWith(line.file, ".csv") && !EndsWith(line.file, ".jsonl")) {
        return Refuse(kExportEnding, line.file);
      }
    } else {
      return Refuse(kUnknownArgument, arg);
    }
  }
  if (answer.empty() && !line.records.empty()) {
    if (!line.recordPath.empty()) {
      return Refuse(kClassRecordOption, "--record");
    }
    if (!line.child.empty()) {
      return Refuse(kClassChildOption, "--child");
    }
  }
  if (answer.empty()) return -1;
  std::fputs(answer.c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace window
