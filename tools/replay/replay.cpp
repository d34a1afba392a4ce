#include "replay/replay.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "frontends/quoted.h"
#include "kit/record.h"
#include "pngout/png_writer.h"
#include "practice/record_file.h"
#include "practice/wall_clock.h"
#include "replay/line_reader.h"
#include "replay/output_files.h"
#include "shell/program.h"

namespace replay {

namespace {

// Thrown out of the program when the script has no more lines or says quit.
struct ScriptDone {};

// The headless front end: runs as fast as the CPU allows, never sleeping. Each time virtual
// time reaches the end of the current `wait`, it carries out script lines up to the next one.
class ScriptHost final : public pc98::Host {
 public:
  ScriptHost(LineSource& script, const Options& options, std::ostream& answers, EventLog* log)
      : script_(script), options_(options), answers_(answers), folder_(options.outDir),
        log_(log) {}

  int LineNumber() const { return lineNumber_; }

  void Sync(pc98::Machine& machine) override {
    try {
      Carry(machine);
    } catch (const OutputError& e) {
      throw ScriptError{lineNumber_, e.Message()};
    }
  }

 private:
  // Carries out the script's lines that are due.
  void Carry(pc98::Machine& machine) {
    CheckLog();
    // Script lines start once the program's first screen is up and waiting for input.
    if (!machine.HasIdled()) {
      machine.SetNextSync(machine.Now() + pc98::Machine::kStepNanos);
      return;
    }
    if (waitUntil_ > machine.Now()) {
      machine.SetNextSync(waitUntil_);
      return;
    }
    if (waitPending_) {
      waitPending_ = false;
      Answer("ok");
    }
    for (;;) {
      std::optional<Command> cmd = Next(machine);
      if (!cmd) throw ScriptDone{};
      const bool waits = Execute(machine, *cmd);
      CheckLog();
      if (waits) return;
    }
  }

  // A failed write of the log stops the run (at the line that was being carried out).
  void CheckLog() {
    if (log_ != nullptr && log_->Failed()) log_->Finish();
  }

  std::optional<Command> Next(pc98::Machine& machine) {
    std::string line;
    while (script_.Next(machine, line)) {
      ++lineNumber_;
      std::optional<Command> cmd = ParseLine(line, lineNumber_);
      if (cmd) return cmd;
      Answer("ok");  // a comment or blank line is answered too: one answer per line
    }
    return std::nullopt;
  }

  // An answer on standard output (or on `answers`); a lost one (output closed, full, a broken
  // pipe) stops the run.
  void Answer(const std::string& text, bool always = false) {
    if (!options_.interactive && !always) return;
    errno = 0;
    answers_ << text << '\n';
    answers_.flush();
    if (!answers_) {
      const int error = errno;
      throw ScriptError{lineNumber_, std::string("cannot write the answer on standard output") +
                                         (error != 0 ? std::string(": ") + std::strerror(error)
                                                     : "")};
    }
  }

  // A shot's three files, all or none.
  void WriteShot(pc98::Machine& machine, const Command& cmd) {
    std::vector<uint8_t> frame(pc98::GraphicsPlane::kWidth * pc98::GraphicsPlane::kHeight);
    machine.ComposeFrame(frame.data());
    const std::string text = machine.DumpText();
    std::vector<uint8_t> png;
    if (!pngout::EncodeScreenPng(png, frame.data())) {
      throw ScriptError{cmd.line, "cannot make the picture of the shot " + cmd.text};
    }
    const auto* gfx = reinterpret_cast<const char*>(machine.Graphics().Pixels());
    try {
      folder_.WriteAll({{cmd.text + ".png", {reinterpret_cast<const char*>(png.data()), png.size()}},
                        {cmd.text + ".gfx", {gfx, frame.size()}},
                        {cmd.text + ".txt", text}});
    } catch (const OutputError& e) {
      throw ScriptError{cmd.line, "cannot write the shot " + folder_.PathOf(cmd.text) +
                                      ".{png,gfx,txt}: " + e.path + ": " + e.reason};
    }
  }

  // Carries out one command; true when it lets virtual time run (a wait).
  bool Execute(pc98::Machine& machine, const Command& cmd) {
    switch (cmd.kind) {
      case Command::kWait:
        waitUntil_ = machine.Now() + cmd.nanos;
        if (cmd.nanos == 0) {
          Answer("ok");
          return false;
        }
        waitPending_ = true;
        machine.SetNextSync(waitUntil_);
        return true;
      case Command::kKey:
        machine.PushKey({cmd.key, false});
        break;
      case Command::kGrph:
        machine.PushKey({cmd.key, true});
        break;
      case Command::kType:
        for (char c : cmd.text) machine.PushKey({static_cast<unsigned char>(c), false});
        break;
      case Command::kClick:
        machine.PushClick(cmd.row, cmd.col);
        break;
      case Command::kShot:
        WriteShot(machine, cmd);
        break;
      case Command::kState: {
        pc98::StateWriter out;
        machine.WriteState(out);
        if (cmd.text == "-") {  // on standard output, also from a script file
          Answer(out.Json(), true);
          return false;
        }
        const std::string json = out.Json() + "\n";
        folder_.WriteAll({{cmd.text + ".json", json}});
        break;
      }
      case Command::kQuit:
        Answer("ok");
        throw ScriptDone{};
    }
    Answer("ok");
    return false;
  }

  LineSource& script_;
  const Options& options_;
  std::ostream& answers_;
  OutputFolder folder_;
  EventLog* log_;
  int lineNumber_ = 0;
  int64_t waitUntil_ = 0;
  bool waitPending_ = false;
};

// The error for a line longer than a script line may be.
ScriptError LineTooLong(const std::string& start, int number) {
  return {number, "the line is longer than 64 KiB (" + std::to_string(kMaxLineBytes) +
                      " bytes), the most a line may hold: '" + frontends::Quoted(start) + "'"};
}

// Reads and checks every line of a whole script before anything runs, so a bad line costs no
// run; the lines go into `checked`.
bool CheckScript(std::istream& script, std::ostream& checked, std::ostream& err) {
  std::string line;
  int number = 0;
  for (;;) {
    const LineRead read = ReadLine(script, line);
    if (read == LineRead::kEnd) return true;
    ++number;
    try {
      if (read == LineRead::kTooLong) throw LineTooLong(line, number);
      ParseLine(line, number);
    } catch (const ScriptError& e) {
      err << "tile9-replay: line " << e.line << ": " << e.message << '\n';
      return false;
    }
    checked << line << '\n';
  }
}

// Script lines read from a stream.
class StreamLines final : public LineSource {
 public:
  explicit StreamLines(std::istream& in) : in_(in) {}
  bool Next(pc98::Machine&, std::string& line) override {
    const LineRead read = ReadLine(in_, line);
    if (read == LineRead::kEnd) return false;
    ++number_;
    if (read == LineRead::kTooLong) throw LineTooLong(line, number_);
    return true;
  }

 private:
  std::istream& in_;
  int number_ = 0;
};

}  // namespace

int Run(std::istream& script, const Options& options, std::ostream& answers, std::ostream& err) {
  // A bad script creates nothing: it is checked before the output folder is made.
  std::istream* source = &script;
  std::stringstream whole;
  if (!options.interactive) {
    if (!CheckScript(script, whole, err)) return 2;
    source = &whole;
  }

  const OutputFolder folder(options.outDir);
  EventLog log;
  try {
    folder.Create();
    log.Open(folder);
  } catch (const OutputError& e) {
    err << "tile9-replay: " << e.Message() << '\n';
    return 2;
  }
  StreamLines lines(*source);
  return RunLines(lines, options, answers, err, &log);
}

int RunLines(LineSource& lines, const Options& options, std::ostream& answers, std::ostream& err,
             EventLog* log) {
  ScriptHost host(lines, options, answers, log);
  pc98::Machine machine(&host);
  machine.SetClockStart(options.clockStart);
  machine.SetStepping(options.stepping);
  machine.SetNextSync(0);
  if (log != nullptr) {
    machine.SetLogger([log](int64_t nanos, const std::string& line) { log->Add(nanos, line); });
  }
  pc98::MachineScope scope(machine);
  // The record's wall clock: today at the virtual clock's start.
  practice::RecordFile record(options.recordPath, "tile9-replay");
  if (!options.recordPath.empty() && !record.Open()) return 2;
  const int64_t origin = practice::TodayAtMs(options.clockStart);
  const practice::RecordStamp stamp{practice::NewSessionId(), options.child};
  tile9::RecordSinkScope recording(
      options.recordPath.empty() ? tile9::RecordSink()
                                 : [&record, origin, &stamp](int64_t nanos, const std::string& json) {
                                     record.Append(
                                         practice::StampedLine(origin + nanos / 1000000, stamp, json));
                                   });
  int code = 0;
  try {
    tile9::RunProgram();
    machine.Log("end");
  } catch (const pc98::ProgramEnd&) {
  } catch (const ScriptDone&) {
  } catch (const ScriptError& e) {
    if (e.line > 0) {
      err << "tile9-replay: line " << e.line << ": " << e.message << '\n';
    } else {
      err << "tile9-replay: " << e.message << '\n';
    }
    code = 2;
  }
  if (log != nullptr && !log->Finished()) {
    try {
      log->Finish();
    } catch (const OutputError& e) {
      // Only the first error is reported: a full disk that stopped the run fails the log too.
      if (code == 0) err << "tile9-replay: line " << host.LineNumber() << ": " << e.Message() << '\n';
      code = 2;
    }
  }
  // A record asked for and not kept whole is a failed run (the line on stderr said why).
  if (record.Failed() && code == 0) code = 2;
  return code;
}

}  // namespace replay
