// tile9-replay SCRIPT --out DIR [--clock HH:MM:SS]
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "replay/replay.h"

namespace {

constexpr char kUsage[] =
    "usage: tile9-replay SCRIPT --out DIR [--clock HH:MM:SS]   (SCRIPT '-' reads "
    "standard input line by line)\n";

constexpr char kHelp[] =
    "Runs tile9 without a window from a script of keys, clicks and waits in virtual time,\n"
    "and writes what a person would see into DIR: shots (PNG, graphics plane, text), states\n"
    "(JSON) and log.txt, one line per platform event. The clock starts at 10:00:00 unless\n"
    "--clock says otherwise. The script language is described in tile9's README.\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scriptPath;
  replay::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << kHelp;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "tile9-replay " TILE9_VERSION "\n";
      return 0;
    }
    if (arg == "--out" && i + 1 < argc) {
      options.outDir = argv[++i];
    } else if (arg == "--clock" && i + 1 < argc) {
      options.clockStart = replay::ParseClock(argv[++i]);
      if (options.clockStart < 0) {
        std::cerr << "tile9-replay: --clock takes HH:MM:SS, got '" << argv[i] << "'\n";
        return 2;
      }
    } else if (scriptPath.empty() && (arg == "-" || arg[0] != '-')) {
      scriptPath = arg;
    } else {
      return Usage();
    }
  }
  if (scriptPath.empty() || options.outDir.empty()) return Usage();

  if (scriptPath == "-") {
    options.interactive = true;
    return replay::Run(std::cin, options, std::cout, std::cerr);
  }
  std::error_code ec;
  if (std::filesystem::is_directory(scriptPath, ec)) {
    std::cerr << "tile9-replay: the script " << scriptPath << " is a folder, not a file\n";
    return 2;
  }
  std::ifstream script(scriptPath);
  if (!script) {
    std::cerr << "tile9-replay: cannot read the script " << scriptPath << '\n';
    return 2;
  }
  return replay::Run(script, options, std::cout, std::cerr);
}
