// The window program's command line: --help and --version, and nothing else.
#pragma once

namespace window {

// Answers --help (-h) or --version on standard output (exit code 0), or an argument it does
// not know with one line on standard error (exit code 2). Returns that exit code when the
// program should end at once, or -1 to run it (no arguments).
int AnswerCommandLine(int argc, const char* const* argv);

}  // namespace window
