#include "replay/replay.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "kit/record.h"
#include "pngout/png_writer.h"
#include "practice/record_file.h"
#include "practice/wall_clock.h"
#include "shell/program.h"

namespace replay {

namespace {

// Thrown out of the program when the script has no more lines or says quit.
struct ScriptDone {};

// The headless front end: runs as fast as the CPU allows, never sleeping. Each time virtual
// time reaches the end of the current `wait`, it carries out script lines up to the next one.
class ScriptHost final : public pc98::Host {
 public:
  ScriptHost(LineSource& script, const Options& options, std::ostream& answers)
      : script_(script), options_(options), answers_(answers) {}

  void Sync(pc98::Machine& machine) override {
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
      if (Execute(machine, *cmd)) return;
    }
  }

 private:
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

  void Answer(const std::string& text, bool always = false) {
    if (!options_.interactive && !always) return;
    answers_ << text << '\n';
    answers_.flush();
  }

  std::string Path(const std::string& name, const char* ext) const {
    return (std::filesystem::path(options_.outDir) / (name + ext)).string();
  }

  static void WriteFile(const std::string& path, const void* data, size_t size) {
    if (!WriteWhole(path, data, size)) throw ScriptError{0, "cannot write " + path};
  }

  static bool WriteWhole(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    return static_cast<bool>(out);
  }

  // A shot's three files, all or none: each is written under a hidden name first (a name no
  // shot can have), and only when all three are written are they put in place.
  void WriteShot(pc98::Machine& machine, const Command& cmd) {
    std::vector<uint8_t> frame(pc98::GraphicsPlane::kWidth * pc98::GraphicsPlane::kHeight);
    machine.ComposeFrame(frame.data());
    const std::string text = machine.DumpText();
    const char* const kExts[] = {".png", ".gfx", ".txt"};
    std::vector<std::string> finals, parts;
    for (const char* ext : kExts) {
      finals.push_back(Path(cmd.text, ext));
      parts.push_back(Path("." + cmd.text, ext) + ".part");
    }
    bool ok = pngout::WriteScreenPng(parts[0], frame.data()) &&
              WriteWhole(parts[1], machine.Graphics().Pixels(), frame.size()) &&
              WriteWhole(parts[2], text.data(), text.size());
    size_t placed = 0;
    std::error_code ec;
    for (; ok && placed < parts.size(); ++placed) {
      std::filesystem::rename(parts[placed], finals[placed], ec);
      if (ec) ok = false;
    }
    if (ok) return;
    for (size_t i = 0; i < parts.size(); ++i) {
      std::filesystem::remove(parts[i], ec);
      if (i + 1 < placed) std::filesystem::remove(finals[i], ec);
    }
    throw ScriptError{cmd.line, "cannot write the shot " + Path(cmd.text, ".{png,gfx,txt}")};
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
        std::string json = out.Json() + "\n";
        WriteFile(Path(cmd.text, ".json"), json.data(), json.size());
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
  int lineNumber_ = 0;
  int64_t waitUntil_ = 0;
  bool waitPending_ = false;
};

// Checks every line of a whole script before anything runs, so a bad line costs no run.
bool CheckScript(std::istream& script, std::ostream& err) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    try {
      ParseLine(line, number);
    } catch (const ScriptError& e) {
      err << "tile9-replay: line " << e.line << ": " << e.message << '\n';
      return false;
    }
  }
  return true;
}

// Script lines read from a stream.
class StreamLines final : public LineSource {
 public:
  explicit StreamLines(std::istream& in) : in_(in) {}
  bool Next(pc98::Machine&, std::string& line) override {
    return static_cast<bool>(std::getline(in_, line));
  }

 private:
  std::istream& in_;
};

}  // namespace

int Run(std::istream& script, const Options& options, std::ostream& answers, std::ostream& err) {
  // A bad script creates nothing: it is checked before the output folder is made.
  std::istream* source = &script;
  std::stringstream whole;
  if (!options.interactive) {
    whole << script.rdbuf();
    if (!CheckScript(whole, err)) return 2;
    whole.clear();
    whole.seekg(0);
    source = &whole;
  }

  std::error_code ec;
  std::filesystem::create_directories(options.outDir, ec);
  std::ofstream log((std::filesystem::path(options.outDir) / "log.txt").string());
  if (!log) {
    err << "tile9-replay: cannot write to the output folder " << options.outDir << '\n';
    return 1;
  }
  StreamLines lines(*source);
  return RunLines(lines, options, answers, err, &log);
}

int RunLines(LineSource& lines, const Options& options, std::ostream& answers, std::ostream& err,
             std::ostream* log) {
  ScriptHost host(lines, options, answers);
  pc98::Machine machine(&host);
  machine.SetClockStart(options.clockStart);
  machine.SetStepping(options.stepping);
  machine.SetNextSync(0);
  if (log != nullptr) {
    machine.SetLogger([log](int64_t nanos, const std::string& line) {
      char stamp[32];
      std::snprintf(stamp, sizeof stamp, "%.3f ", static_cast<double>(nanos) / 1e9);
      *log << stamp << line << '\n';
    });
  }
  pc98::MachineScope scope(machine);
  // The record's wall clock: today at the virtual clock's start.
  practice::RecordFile record(options.recordPath, "tile9-replay");
  if (!options.recordPath.empty() && !record.Open()) return 2;
  const int64_t origin = practice::TodayAtMs(options.clockStart);
  tile9::RecordSinkScope recording(
      options.recordPath.empty() ? tile9::RecordSink()
                                 : [&record, origin](int64_t nanos, const std::string& json) {
                                     record.Append(practice::StampedLine(origin + nanos / 1000000, json));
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
  if (log != nullptr) log->flush();
  // A record asked for and not kept whole is a failed run (the line on stderr said why).
  if (record.Failed() && code == 0) code = 2;
  return code;
}

}  // namespace replay
