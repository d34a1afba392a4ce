// End-to-end test support: runs the whole program headless under a script (in process, through
// the same engine as tile9-replay) and reads back what it wrote.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tile9test {

// One line of log.txt: its virtual time in seconds and the event after it ("beep", "mode 2").
struct LogEntry {
  double time = 0;
  std::string event;
};

struct ReplayRun {
  std::filesystem::path dir;
  int exitCode = 0;
  std::string errors;  // what the harness printed on stderr

  // NAME.txt of a shot: the 25 lines of visible text.
  std::string Text(const std::string& shot) const;
  // One row (1-25) of a shot's text, without its newline.
  std::string Row(const std::string& shot, int row) const;
  // NAME.gfx of a shot: 640x400 colour numbers.
  std::vector<uint8_t> Gfx(const std::string& shot) const;
  // NAME.png of a shot, the screen as seen, read back as 640x400 colour numbers (255 for a
  // pixel of no screen colour).
  std::vector<uint8_t> Screen(const std::string& shot) const;
  // NAME.json of a state.
  std::string State(const std::string& name) const;
  // log.txt.
  std::string Log() const;
  // log.txt line by line, in order. A line without a time stamp fails the test.
  std::vector<LogEntry> LogEntries() const;
  // The events of log.txt without their times, in order.
  std::vector<std::string> LogEvents() const;
  // The times in seconds of the log's events that are `event` or start with `event` and a
  // blank ("mode" finds "mode 2"; "mode 8" finds nothing).
  std::vector<double> EventTimes(const std::string& event) const;
};

// A fresh empty folder for the running test, under the test temporary directory. Every folder
// made for a test (these and the runs' folders) is removed when the test passes and kept for
// a look when it fails.
std::filesystem::path ScratchDir();

// How the machine passes counted waits: in jumps over the quiet steps (as always outside the
// tests), or every step one by one (to prove that the jumps change nothing).
enum class Waits { kJumps, kStepByStep };

// Runs `script` (lines separated by '\n') with the clock starting at `clock`.
ReplayRun RunReplay(const std::string& script, const std::string& clock = "10:00:00",
                    Waits waits = Waits::kJumps);

// Runs the tile9-replay binary itself with the given arguments (for command-line cases).
ReplayRun RunReplayBinary(const std::string& script, const std::vector<std::string>& extraArgs = {},
                          bool scriptFromFile = true);

// Where tile9-replay's standard output goes in RunReplayProcess.
enum class Stdout { kFile, kClosed, kFull, kBrokenPipe };

// Runs the tile9-replay binary with `args`, standard input read from `stdinPath` and standard
// output as `how` says (kFile: run.dir/stdout.txt; kFull: /dev/full; kBrokenPipe: a pipe whose
// reading end is closed).
ReplayRun RunReplayProcess(const std::vector<std::string>& args, const std::string& stdinPath,
                           Stdout how = Stdout::kFile);

// tile9-replay run with '-' as its script, driven line by line for closed-loop tests: every
// line sent is answered before the next one goes, so a test can read the state and react.
// Shots, states and the log land in run().dir; the log is complete once Finish has returned.
class ReplaySession {
 public:
  // `extraArgs` go on the harness's command line after the clock.
  explicit ReplaySession(const std::string& clock = "10:00:00",
                         const std::vector<std::string>& extraArgs = {});
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  // Sends one script line; the harness's answer ("ok", or the JSON object of `state -`).
  std::string Send(const std::string& line);
  // The state now.
  std::string State() { return Send("state -"); }
  // Lets `seconds` of virtual time pass.
  void Wait(double seconds);
  // The state after `seconds` more of virtual time.
  std::string StateAfter(double seconds);
  // Sends quit, waits for the harness to end and returns its exit code.
  int Finish();
  // Kills the harness with SIGKILL, as a crash or a power cut would end it, and reaps it.
  void Kill();

  const ReplayRun& run() const { return run_; }

 private:
  ReplayRun run_;
  int pid_ = -1;
  std::FILE* to_ = nullptr;    // the harness's standard input
  std::FILE* from_ = nullptr;  // its standard output
};

// Minimal JSON readers for the flat state objects: a member's number, string or string list.
// Fail the test (ADD_FAILURE) and return a neutral value when the member is missing.
double JsonNumber(const std::string& json, const std::string& key);
std::string JsonString(const std::string& json, const std::string& key);
bool JsonIsNull(const std::string& json, const std::string& key);
std::vector<std::string> JsonStringList(const std::string& json, const std::string& key);

std::string ReadFile(const std::filesystem::path& path);

}  // namespace tile9test
