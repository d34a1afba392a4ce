// tile9-replay: runs the whole program headless from a script and writes what a person sees.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace replay {

// One script line, parsed.
struct Command {
  enum Kind { kWait, kKey, kType, kGrph, kClick, kShot, kState, kQuit } kind;
  int line = 0;
  int64_t nanos = 0;     // wait
  int key = 0;           // key, grph
  std::string text;      // type (UTF-8), shot/state name
  int row = 0, col = 0;  // click
};

// Parses one line; std::nullopt for a blank or comment line. Throws ScriptError.
std::optional<Command> ParseLine(const std::string& line, int number);

struct ScriptError {
  int line;
  std::string message;
};

// Parses "hh:mm:ss" into seconds of the day; -1 if malformed.
int ParseClock(const std::string& text);

struct Options {
  std::string outDir;             // shots, states and log.txt
  int clockStart = 10 * 3600;     // the clock at virtual time 0
  bool interactive = false;       // script lines arrive one by one; answer each on `answers`
};

// Runs the program from start-up under the script. Returns the exit code: 0 when the script
// ends or the program ends itself, 2 for a bad script line (message on `err`).
int Run(std::istream& script, const Options& options, std::ostream& answers, std::ostream& err);

}  // namespace replay
