// tile9-replay SCRIPT --out DIR [--clock HH:MM:SS] [--record FILE [--child NAME]]
// tile9-replay --monkey SEED --hours H --out DIR [--max-real-per-hour S] [--stall S]
//              [--bound-scale F]
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <fcntl.h>

#include "frontends/quoted.h"
#include "i18n/translate.h"
#include "practice/record_events.h"
#include "replay/monkey.h"
#include "replay/replay.h"

namespace {

// Usage sends this to standard error; --help puts it on standard output, ahead of kHelp.
constexpr char kUsage[] =
    "usage: tile9-replay SCRIPT --out DIR [--clock HH:MM:SS] [--record FILE [--child NAME]]\n"
    "       (SCRIPT '-' reads standard input line by line)\n"
    "       tile9-replay --monkey SEED --hours H --out DIR [--max-real-per-hour S] "
    "[--stall S] [--bound-scale F]\n";

constexpr char kHelp[] =
    "Runs tile9 without a window from a script of keys, clicks and waits in virtual time,\n"
    "and writes what a person would see into DIR: shots (PNG, graphics plane, text), states\n"
    "(JSON) and log.txt, one line per platform event. The clock starts at 10:00:00 unless\n"
    "--clock says otherwise. The script language is described in tile9's README.\n"
    "With --record it appends what the child did to the practice record FILE (JSON Lines,\n"
    "times on today's date at the virtual clock), each event naming the child of --child;\n"
    "without it nothing is recorded. Only a regular file is a record, never a link.\n"
    "With --monkey it drives the program with random input for H virtual hours instead, and\n"
    "on a failure keeps the failed run's script as DIR/failure.txt (README).\n";

// Returns the exit code 2 so that main can end with "return Usage()"; 1 is kept for an answer that
// could not be written.
int Usage() {
  std::cerr << kUsage;
  return 2;
}

// `value` is the argument as typed, so it goes through Quoted before it reaches the terminal.
// Returns 2, like Usage.
int BadValue(const std::string& option, const char* value, const char* what) {
  std::cerr << "tile9-replay: " << option << " takes " << what << ", got '"
            << frontends::Quoted(value) << "'\n";
  return 2;
}

// --help and --version: 0 when the answer was written whole.
int Answer(const std::string& text) {
  // The flush comes before the test because a buffered write reports its failure only when it is
  // pushed out. With SIGPIPE ignored in main, a closed pipe shows up here as a failed stream too.
  std::cout << text << std::flush;
  if (std::cout) return 0;
  std::cerr << "tile9-replay: cannot write on standard output\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that went away is a write error that stops the run with a message, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  // A standard stream started closed is held by /dev/null, opened so that writing to standard
  // output still fails: else the first file opened (log.txt) would take its number and get the
  // answers.
  for (int fd : {0, 1, 2}) {
    // open takes the lowest free number, and the loop goes upwards, so each call fills just the
    // descriptor found closed. With 0 and 1 both closed, the first open becomes 0 and the second
    // 1.
    if (::fcntl(fd, F_GETFD) == -1) ::open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
  }
  // The program's language follows the locale variables, as the window's does.
  i18n::UseLanguages(i18n::ChooseLanguagesFromEnvironment());
  std::string scriptPath;
  replay::Options options;
  replay::MonkeyOptions monkey;
  // Seen-flags for the checks after the loop: neither a seed nor a number of hours tells by its
  // value whether its option was given.
  bool monkeyRun = false, hoursGiven = false;
  // An option that lacks its value fails its "i + 1 < argc" test and falls through to Usage. A
  // value is taken as it stands, even with a leading dash, and a repeated option overwrites the
  // earlier one.
  for (int i = 1; i < argc; ++i) {
    // A copy, so that after ++i `arg` still names the option while argv[i] is its value, as
    // BadValue needs them.
    std::string arg = argv[i];
    double number = 0;
    if (arg == "--help" || arg == "-h") {
      return Answer(std::string(kUsage) + kHelp);
    }
    if (arg == "--version") {
      return Answer("tile9-replay " TILE9_VERSION "\n");
    }
    if (arg == "--out" && i + 1 < argc) {
      options.outDir = argv[++i];
    } else if (arg == "--monkey" && i + 1 < argc) {
      if (!replay::ParseWhole(argv[++i], monkey.seed)) {
        return BadValue(arg, argv[i], "a whole number as the seed");
      }
      monkeyRun = true;
    } else if (arg == "--hours" && i + 1 < argc) {
      // Above 0 and up to 10000 passes: 0.5 is half a virtual hour, 10001 is refused.
      if (!replay::ParseDecimal(argv[++i], monkey.hours) || monkey.hours <= 0 ||
          monkey.hours > 1e4) {
        return BadValue(arg, argv[i], "a number of virtual hours above 0");
      }
      hoursGiven = true;
    } else if ((arg == "--max-real-per-hour" || arg == "--stall" || arg == "--bound-scale") &&
               i + 1 < argc) {
      // Three options share this parse; the conditional below then picks the field that gets the
      // number.
      if (!replay::ParseDecimal(argv[++i], number) || number <= 0) {
        return BadValue(arg, argv[i], "a number above 0");
      }
      (arg == "--stall"         ? monkey.stallSeconds
       : arg == "--bound-scale" ? monkey.boundScale
                                : monkey.maxRealPerHour) = number;
    } else if (arg == "--record" && i + 1 < argc) {
      options.recordPath = argv[++i];
    } else if (arg == "--child" && i + 1 < argc) {
      options.child = argv[++i];
      // Only the name is judged here. Whether --record came with it is asked after the loop, so
      // the two may stand in either order.
      if (!practice::ValidChildName(options.child)) {
        const std::string what = "a child's name (text of 1 to " +
                                 std::to_string(practice::format::kMaxChildBytes) +
                                 " bytes, no control character, no blank at either end)";
        return BadValue(arg, argv[i], what.c_str());
      }
    } else if (arg == "--clock" && i + 1 < argc) {
      options.clockStart = replay::ParseClock(argv[++i]);
      // A negative result stands for a refused text, so 0 is a valid start.
      if (options.clockStart < 0) {
        return BadValue(arg, argv[i], "HH:MM:SS");
      }
    } else if (scriptPath.empty() && (arg == "-" || arg[0] != '-')) {
      // An empty argument also lands here, as arg[0] is then '\0', and leaves scriptPath empty:
      // the checks below still see no script.
      scriptPath = arg;
    } else {
      return Usage();
    }
  }
  if (monkeyRun) {
    // A monkey run makes its own input, so a script beside it is refused, and --hours must be
    // given outright.
    if (!scriptPath.empty() || !hoursGiven || options.outDir.empty()) return Usage();
    monkey.outDir = options.outDir;
    return replay::RunMonkey(monkey, std::cout, std::cerr);
  }
  // --hours without --monkey is a mistake in the command, not something to ignore.
  if (scriptPath.empty() || options.outDir.empty() || hoursGiven) return Usage();
  if (!options.child.empty() && options.recordPath.empty()) return Usage();

  if (scriptPath == "-") {
    options.interactive = true;
    return replay::Run(std::cin, options, std::cout, std::cerr);
  }
  std::error_code ec;
  // Asked first because opening a folder for reading can succeed on Linux and fail only at the
  // first read. With `ec` nothing is thrown; a path that does not exist gives false and is
  // reported by the open below.
  if (std::filesystem::is_directory(scriptPath, ec)) {
    std::cerr << "tile9-replay: the script " << frontends::Quoted(scriptPath)
              << " is a folder, not a file\n";
    return 2;
  }
  std::ifstream script(scriptPath);
  if (!script) {
    std::cerr << "tile9-replay: cannot read the script " << frontends::Quoted(scriptPath) << '\n';
    return 2;
  }
  return replay::Run(script, options, std::cout, std::cerr);
}
