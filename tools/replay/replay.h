// tile9-replay: runs the whole program headless from a script and writes what a person sees.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace replay {

class EventLog;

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

// Strict numbers: decimal digits with an optional fraction ("2", "0.5", ".25"), and whole
// numbers of decimal digits only; no sign, blank, exponent, base prefix or inf.
bool ParseDecimal(const std::string& text, double& value);
bool ParseWhole(const std::string& text, uint64_t& value);

// Parses "hh:mm:ss" into seconds of the day; -1 if malformed.
int ParseClock(const std::string& text);

struct Options {
  std::string outDir;             // shots, states and log.txt
  int clockStart = 10 * 3600;     // the clock at virtual time 0
  bool interactive = false;       // script lines arrive one by one; answer each on `answers`
  bool stepping = false;          // counted waits step by step, not in jumps (tests only)
  std::string recordPath;         // the practice record to append to; none when empty
  std::string child;              // the child its events name; none when empty
};

// Runs the program from start-up under the script. Returns the exit code: 0 when the script
// ends or the program ends itself, 2 for a bad script line or a failed write (an output file,
// an answer), with one line on `err` naming the script line, or a practice record that cannot
// be written (its line on stderr).
int Run(std::istream& script, const Options& options, std::ostream& answers, std::ostream& err);

// Where a run's script lines come from: asked for one line at a time, whenever the program is
// ready for the next (at the start and each time a wait is over), with the program's machine.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line; false when there is none left.
  virtual bool Next(pc98::Machine& machine, std::string& line) = 0;
};

// Runs the program from start-up under lines that come one by one (not checked ahead), with
// the event log in `log` when given. Exit codes as Run. Other exceptions thrown by `lines`
// leave through it, after the program has unwound.
int RunLines(LineSource& lines, const Options& options, std::ostream& answers, std::ostream& err,
             EventLog* log);

}  // namespace replay
