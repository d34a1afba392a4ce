#include "frontends/sdl/command_line.h"

#include <cstdio>
#include <string_view>

#include "frontends/quoted.h"
#include "practice/record_events.h"
#include "shell/program.h"

namespace window {

namespace {

constexpr char kVersion[] = "tile9 " TILE9_VERSION "\n";

constexpr char kHelp[] =
    "tile9 " TILE9_VERSION ": " TILE9_PROGRAM_TITLE "\n"
    "Subtraction up to 9 with tiles and the can of five, for young children: five\n"
    "drills, two complement-of-five exercises, two games and pages for parents, on a\n"
    "small virtual NEC PC-9800. The screens are in Japanese.\n"
    "\n"
    "Usage: tile9 [--record F] [--child N] [--report [F.html]|--export F|--forget]\n"
    "       tile9 --report F.html RECORD...   (a class's report of several records)\n"
    "  -h, --help       show this help and exit\n"
    "      --version    show the version and exit\n"
    "      --record F   keep the practice record in F, not in\n"
    "                   $XDG_DATA_HOME/tile9/record.jsonl (~/.local/share/tile9/)\n"
    "      --child N    the child practising; with the options below, only that child\n"
    "      --report [F] write the report page on the record to F, or open it\n"
    "      --export F   write the record to F.csv as CSV, to F.jsonl as it is kept\n"
    "      --forget     remove the record and its report pages (asks first)\n"
    "The record stays on this computer; nothing is ever sent anywhere.\n"
    "\n"
    "Menu: a mouse click, GRPH (Alt) with the button's digit or letter, or the arrow\n"
    "keys and Return. Exercises: Return goes on, Esc goes back to the menu, F1 and F6\n"
    "lengthen and shorten the pause. F11: full screen. F12: the 4:3 picture. More in\n"
    "the manual page tile9(6).\n";

// One line on stderr with the argument quoted safely in it; exit code 2.
int Refuse(const char* format, std::string_view arg) {
  std::fprintf(stderr, format, frontends::Quoted(arg).c_str());
  return 2;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

int AnswerCommandLine(int argc, const char* const* argv, CommandLine& line) {
  const char* answer = nullptr;
  bool actionGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0';
    if (arg == "--help" || arg == "-h") {
      if (answer == nullptr) answer = kHelp;
    } else if (arg == "--version") {
      if (answer == nullptr) answer = kVersion;
    } else if (arg == "--record") {
      if (!hasValue) return Refuse("tile9: '%s' needs the record's file after it\n", arg);
      line.recordPath = argv[++i];
    } else if (arg == "--child") {
      if (i + 1 >= argc) return Refuse("tile9: '%s' needs the child's name after it\n", arg);
      line.child = argv[++i];
      if (!practice::ValidChildName(line.child)) {
        return Refuse("tile9: a child's name is 1 to 40 bytes of text without control "
                      "characters or blanks at either end, not '%s'\n",
                      line.child);
      }
    } else if (line.action == CommandLine::kReport && !line.file.empty() && arg[0] != '-') {
      line.records.emplace_back(arg);
    } else if (arg == "--report" || arg == "--export" || arg == "--forget") {
      if (actionGiven) {
        return Refuse("tile9: '%s' comes after another of --report, --export and --forget\n", arg);
      }
      actionGiven = true;
      line.action = arg == "--report"   ? CommandLine::kReport
                    : arg == "--export" ? CommandLine::kExport
                                        : CommandLine::kForget;
      if (arg == "--export" && !hasValue) {
        return Refuse("tile9: '%s' needs the CSV file after it\n", arg);
      }
      if (arg != "--forget" && hasValue) line.file = argv[++i];
      // A record named first, as a class's records are named after the page, is not overwritten.
      if (arg == "--report" && EndsWith(line.file, ".jsonl")) {
        return Refuse("tile9: the report's page goes to an .html file, not to a record: '%s'\n",
                      line.file);
      }
      if (arg == "--export" && !EndsWith(line.file, ".csv") && !EndsWith(line.file, ".jsonl")) {
        return Refuse("tile9: the export's file ends in .csv or .jsonl, not '%s'\n", line.file);
      }
    } else {
      return Refuse("tile9: unknown argument '%s' (tile9 --help lists the options)\n", arg);
    }
  }
  if (answer == nullptr && !line.records.empty()) {
    if (!line.recordPath.empty()) {
      return Refuse("tile9: a class's report takes its records after the page, not '%s'\n",
                    "--record");
    }
    if (!line.child.empty()) {
      return Refuse("tile9: a class's report is of every child, without '%s'\n", "--child");
    }
  }
  if (answer == nullptr) return -1;
  std::fputs(answer, stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace window
