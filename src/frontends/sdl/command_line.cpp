#include "frontends/sdl/command_line.h"

#include <cstdio>
#include <string_view>

#include "frontends/quoted.h"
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
    "Usage: tile9 [--help | --version]\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "The program takes no other command-line input and reads or writes no files.\n"
    "\n"
    "Menu: a mouse click, GRPH (Alt) with the button's digit or letter, or the arrow\n"
    "keys and Return. Exercises: Return goes on, Esc goes back to the menu, F1 and F6\n"
    "lengthen and shorten the pause. F11: full screen. F12: the 4:3 picture.\n"
    "More in the manual page tile9(6).\n";

}  // namespace

int AnswerCommandLine(int argc, const char* const* argv) {
  if (argc <= 1) return -1;
  const char* answer = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      if (answer == nullptr) answer = kHelp;
    } else if (arg == "--version") {
      if (answer == nullptr) answer = kVersion;
    } else {
      std::fprintf(stderr, "tile9: unknown argument '%s' (tile9 --help lists the options)\n",
                   frontends::Quoted(arg).c_str());
      return 2;
    }
  }
  std::fputs(answer, stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace window
