#include "replay_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/frame.h"
#include "platform/palette.h"
#include "replay/replay.h"

namespace tile9test {

namespace {

// Removes the folders made for a test once it has passed.
class ScratchCleaner final : public testing::EmptyTestEventListener {
 public:
  static ScratchCleaner& Get() {
    // Owned by gtest's listener list once appended; it lives until the program ends.
    static ScratchCleaner* cleaner = [] {
      auto* c = new ScratchCleaner;
      testing::UnitTest::GetInstance()->listeners().Append(c);
      return c;
    }();
    return *cleaner;
  }
  void Add(const std::filesystem::path& dir) { dirs_.push_back(dir); }

  // The folders of a test that did not pass stay on disk for a look at them. The list is emptied
  // either way, or the next passing test would remove them after all.
  void OnTestEnd(const testing::TestInfo& info) override {
    if (info.result()->Passed()) {
      std::error_code ec;
      for (const auto& dir : dirs_) std::filesystem::remove_all(dir, ec);
    }
    dirs_.clear();
  }

 private:
  std::vector<std::filesystem::path> dirs_;
};

// Parameterised tests have slashes in their names, which would nest folders, so they become
// underscores. The process id keeps test programs running side by side apart, and the counter
// separates several runs within one test.
std::filesystem::path FreshDir() {
  static std::atomic<int> counter{0};
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "run";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "tile9-replay" /
                              (name + "-" + std::to_string(::getpid()) + "-" +
                               std::to_string(counter++));
  // A process id can come round again, so a folder of this name may be left from an earlier run.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ScratchCleaner::Get().Add(dir);
  return dir;
}

// Position just after `"key":` in a flat JSON object, or npos.
size_t ValueAt(const std::string& json, const std::string& key) {
  // The opening quote makes the whole key count: looking for "Pos" does not stop at "ChildPos".
  // The value has to follow the colon directly.
  std::string needle = "\"" + key + "\":";
  size_t at = json.find(needle);
  return at == std::string::npos ? at : at + needle.size();
}

// Expects `at` on the opening quote and leaves it just past the closing one, so a caller can go on
// from there; on anything else it returns an empty string and does not move. The character after a
// backslash is taken as it is, so an escaped quote does not end the string.
std::string ParseString(const std::string& json, size_t& at) {
  std::string out;
  if (at >= json.size() || json[at] != '"') return out;
  for (++at; at < json.size() && json[at] != '"'; ++at) {
    if (json[at] == '\\' && at + 1 < json.size()) ++at;
    out += json[at];
  }
  ++at;
  return out;
}

}  // namespace

std::filesystem::path ScratchDir() { return FreshDir(); }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "missing file " << path;
    return {};
  }
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string ReplayRun::Text(const std::string& shot) const { return ReadFile(dir / (shot + ".txt")); }

std::string ReplayRun::Row(const std::string& shot, int row) const {
  std::istringstream in(Text(shot));
  std::string line;
  // Rows count from 1, so row 0 fails just as one past the end does.
  for (int r = 1; std::getline(in, line); ++r) {
    if (r == row) return line;
  }
  ADD_FAILURE() << "shot " << shot << " has no row " << row;
  return {};
}

std::vector<uint8_t> ReplayRun::Gfx(const std::string& shot) const {
  std::string bytes = ReadFile(dir / (shot + ".gfx"));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Turns the picture back into colour numbers by matching each pixel with the 16 palette colours. A
// pixel that matches none becomes 255. An unreadable picture, or one of the wrong size, gives a
// full frame of 255, so callers can still index it.
std::vector<uint8_t> ReplayRun::Screen(const std::string& shot) const {
  const std::string path = (dir / (shot + ".png")).string();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgb;
  if (png_image_begin_read_from_file(&image, path.c_str())) {
    // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
  }
  if (rgb.empty() || image.width != pc98::kFrameWidth || image.height != pc98::kFrameHeight) {
    ADD_FAILURE() << "cannot read a 640x400 picture from " << path << ": " << image.message;
    png_image_free(&image);
    return std::vector<uint8_t>(pc98::kFramePixels, 255);
  }
  std::vector<uint8_t> colours(pc98::kFramePixels, 255);
  for (size_t i = 0; i < colours.size(); ++i) {
    for (int c = 0; c < 16; ++c) {
      const pc98::Rgb p = pc98::ColourRgb(c);
      if (rgb[3 * i] == p.r && rgb[3 * i + 1] == p.g && rgb[3 * i + 2] == p.b) {
        colours[i] = static_cast<uint8_t>(c);
        break;
      }
    }
  }
  return colours;
}

std::string ReplayRun::State(const std::string& name) const {
  return ReadFile(dir / (name + ".json"));
}

std::string ReplayRun::Log() const { return ReadFile(dir / "log.txt"); }

// Splits each line at its first space: "3.25 key Tab" gives the time 3.25 and the event "key Tab".
// A line that does not fit fails the test and is left out.
std::vector<LogEntry> ReplayRun::LogEntries() const {
  std::vector<LogEntry> entries;
  std::istringstream in(Log());
  std::string line;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    char* end = nullptr;
    const double time = std::strtod(line.c_str(), &end);
    // The number must fill the whole first word, so "3x key" is refused. A leading space needs its
    // own check: strtod may read nothing there and leave `end` at the start, which would pass the
    // last comparison.
    if (space == std::string::npos || space == 0 || end != line.c_str() + space) {
      ADD_FAILURE() << "log line without a time stamp: '" << line << "'";
      continue;
    }
    entries.push_back({time, line.substr(space + 1)});
  }
  return entries;
}

std::vector<std::string> ReplayRun::LogEvents() const {
  std::vector<std::string> events;
  for (LogEntry& entry : LogEntries()) events.push_back(std::move(entry.event));
  return events;
}

std::vector<double> ReplayRun::EventTimes(const std::string& event) const {
  std::vector<double> times;
  for (const LogEntry& entry : LogEntries()) {
    // Matches the event alone or with arguments after it: "randomize" finds "randomize 5" but not
    // "randomized".
    if (entry.event == event || entry.event.starts_with(event + " ")) times.push_back(entry.time);
  }
  return times;
}

// Calls the harness's Run directly, without a child process. Only its exit code and errors are
// kept; answers to the script's lines are dropped.
ReplayRun RunReplay(const std::string& script, const std::string& clock, Waits waits) {
  ReplayRun run;
  run.dir = FreshDir();
  replay::Options options;
  options.outDir = run.dir.string();
  options.stepping = waits == Waits::kStepByStep;
  options.clockStart = replay::ParseClock(clock);
  EXPECT_GE(options.clockStart, 0) << "bad clock " << clock;
  std::istringstream in(script);
  std::ostringstream answers, errors;
  run.exitCode = replay::Run(in, options, answers, errors);
  run.errors = errors.str();
  return run;
}

// The returned `dir` holds the script and the captured output, not the folder of an `--out`
// argument; a caller who wants to read shots from there has to set it. Arguments go to the shell
// in single quotes, so they may contain blanks but no single quote.
ReplayRun RunReplayBinary(const std::string& script, const std::vector<std::string>& extraArgs,
                          bool scriptFromFile) {
  ReplayRun run;
  run.dir = FreshDir();
  std::filesystem::path scriptPath = run.dir / "script.txt";
  std::ofstream(scriptPath) << script;
  std::string command = std::string(TILE9_REPLAY_BIN);
  if (scriptFromFile) command += " '" + scriptPath.string() + "'";
  for (const std::string& arg : extraArgs) command += " '" + arg + "'";
  command += " 2>'" + (run.dir / "stderr.txt").string() + "'";
  if (!scriptFromFile) command += " <'" + scriptPath.string() + "'";
  command += " >'" + (run.dir / "stdout.txt").string() + "'";
  int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.errors = ReadFile(run.dir / "stderr.txt");
  return run;
}

// Starts the program without a shell, so the arguments arrive exactly as given and standard output
// can be put in the state `how` asks for.
ReplayRun RunReplayProcess(const std::vector<std::string>& args, const std::string& stdinPath,
                           Stdout how) {
  ReplayRun run;
  run.dir = FreshDir();
  const std::string stdoutPath = (run.dir / "stdout.txt").string();
  const std::string stderrPath = (run.dir / "stderr.txt").string();
  // Built before the fork, which leaves the child only system calls to make before execv.
  std::vector<const char*> argv{TILE9_REPLAY_BIN};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  int pipeEnds[2] = {-1, -1};
  if (how == Stdout::kBrokenPipe) {
    if (::pipe(pipeEnds) != 0) {
      ADD_FAILURE() << "no pipe";
      return run;
    }
    ::close(pipeEnds[0]);  // before the fork: no process can ever read the pipe
  }
  const int pid = ::fork();
  if (pid == 0) {
    const int in = ::open(stdinPath.c_str(), O_RDONLY);
    const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // 126 means a file could not be opened and 127 below that the program could not be started, as
    // in a shell.
    if (in < 0 || err < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(err, 2);
    switch (how) {
      case Stdout::kFile:
        ::dup2(::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        break;
      case Stdout::kClosed:
        ::close(1);
        break;
      // /dev/full opens normally, but each write to it fails for lack of space.
      case Stdout::kFull:
        ::dup2(::open("/dev/full", O_WRONLY), 1);
        break;
      case Stdout::kBrokenPipe:
        ::dup2(pipeEnds[1], 1);
        break;
    }
    ::execv(TILE9_REPLAY_BIN, const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  if (how == Stdout::kBrokenPipe) ::close(pipeEnds[1]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) ADD_FAILURE() << "cannot run tile9-replay";
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.errors = ReadFile(stderrPath);
  return run;
}

ReplaySession::ReplaySession(const std::string& clock, const std::vector<std::string>& extraArgs) {
  // A harness that has ended must not take the test down with a broken pipe.
  std::signal(SIGPIPE, SIG_IGN);
  run_.dir = FreshDir();
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) {
    ADD_FAILURE() << "no pipes for tile9-replay";
    return;
  }
  const std::string dir = run_.dir.string();
  const std::string stderrPath = (run_.dir / "stderr.txt").string();
  std::vector<std::string> args = {TILE9_REPLAY_BIN, "-", "--out", dir, "--clock", clock};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  // The pointers are taken once `args` is complete, as adding to it could move the strings.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    std::freopen(stderrPath.c_str(), "w", stderr);
    ::close(in[0]);
    ::close(in[1]);
    ::close(out[0]);
    ::close(out[1]);
    ::execv(TILE9_REPLAY_BIN, argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  // The parent has closed the child's ends by now. With out[1] still open here, `from_` would
  // never reach its end after the harness stops.
  to_ = ::fdopen(in[1], "w");
  from_ = ::fdopen(out[0], "r");
  if (pid_ < 0) ADD_FAILURE() << "cannot start tile9-replay";
}

ReplaySession::~ReplaySession() {
  if (pid_ > 0) Finish();
}

// Each line must bring exactly one line of answer, or later answers would be paired with the wrong
// lines. An empty answer, which is also what an ended harness gives, fails the test and shows the
// harness's errors.
std::string ReplaySession::Send(const std::string& line) {
  if (to_ == nullptr || from_ == nullptr) return {};
  std::fputs((line + "\n").c_str(), to_);
  // Without the flush the line could stay in the buffer, with both sides waiting for each other.
  std::fflush(to_);
  std::string answer;
  for (int c; (c = std::fgetc(from_)) != EOF && c != '\n';) {
    answer += static_cast<char>(c);
  }
  if (answer.empty()) {
    ADD_FAILURE() << "tile9-replay gave no answer to '" << line
                  << "': " << ReadFile(run_.dir / "stderr.txt");
  }
  return answer;
}

void ReplaySession::Wait(double seconds) {
  char line[64];
  std::snprintf(line, sizeof line, "wait %.6f", seconds);
  const std::string answer = Send(line);
  EXPECT_EQ(answer, "ok") << line;
}

std::string ReplaySession::StateAfter(double seconds) {
  Wait(seconds);
  return State();
}

// May be called again: once the child has been waited for, it only returns the stored exit code.
// The destructor relies on this after an explicit Finish.
int ReplaySession::Finish() {
  if (pid_ <= 0) return run_.exitCode;
  if (to_ != nullptr) {
    std::fputs("quit\n", to_);
    std::fclose(to_);
    to_ = nullptr;
  }
  if (from_ != nullptr) {
    // Reads away what is left before waiting, since a child blocked on a full pipe would never
    // exit.
    while (std::fgetc(from_) != EOF) {
    }
    std::fclose(from_);
    from_ = nullptr;
  }
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // -1 stands for a child ended by a signal, as after Kill.
  run_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run_.errors = ReadFile(run_.dir / "stderr.txt");
  return run_.exitCode;
}

void ReplaySession::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  // Closes the pipes and collects the child; the "quit" it writes may find no reader, which is
  // harmless with SIGPIPE ignored.
  Finish();
}

// A value of null reads as 0 without a failure, so use JsonIsNull where the difference matters.
double JsonNumber(const std::string& json, const std::string& key) {
  size_t at = ValueAt(json, key);
  if (at == std::string::npos) {
    ADD_FAILURE() << "state has no " << key << ": " << json;
    return 0;
  }
  return std::strtod(json.c_str() + at, nullptr);
}

std::string JsonString(const std::string& json, const std::string& key) {
  size_t at = ValueAt(json, key);
  if (at == std::string::npos || json[at] != '"') {
    ADD_FAILURE() << "state has no string " << key << ": " << json;
    return {};
  }
  return ParseString(json, at);
}

bool JsonIsNull(const std::string& json, const std::string& key) {
  size_t at = ValueAt(json, key);
  if (at == std::string::npos) {
    ADD_FAILURE() << "state has no " << key << ": " << json;
    return false;
  }
  return json.compare(at, 4, "null") == 0;
}

// Collects the strings of the list and steps over everything else. ParseString moves past each
// string whole, so a bracket inside one does not end the list: ["a","b]"] gives "a" and "b]".
std::vector<std::string> JsonStringList(const std::string& json, const std::string& key) {
  std::vector<std::string> out;
  size_t at = ValueAt(json, key);
  if (at == std::string::npos || json[at] != '[') {
    ADD_FAILURE() << "state has no list " << key << ": " << json;
    return out;
  }
  ++at;
  while (at < json.size() && json[at] != ']') {
    if (json[at] == '"') {
      out.push_back(ParseString(json, at));
    } else {
      ++at;
    }
  }
  return out;
}

}  // namespace tile9test
