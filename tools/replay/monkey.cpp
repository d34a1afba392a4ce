#include "replay/monkey.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "fallgame/fall_delay.h"
#include "platform/forms.h"
#include "platform/machine.h"
#include "platform/state.h"
#include "replay/monkey_screens.h"
#include "replay/output_files.h"
#include "replay/replay.h"
#include "kit/timing.h"

#ifdef TILE9_SANITIZE
#include <sanitizer/common_interface_defs.h>
#endif

namespace replay {

namespace {

using Clock = std::chrono::steady_clock;

// Random inputs per program run before the driver ends it with ComEND: with the way back to
// the menu, a whole run stays within about 200 inputs, and its script is the failure's.
constexpr int kRunInputs = 150;
// Virtual seconds over which the real time per virtual hour is measured.
constexpr double kPaceWindow = 600;
// The longest single wait the driver writes; longer idle gaps are written in pieces, so that
// it sees the program, and the stall watch sees progress, at least this often.
constexpr double kLongestWait = 60;

// Virtual seconds the switch between the forms and an exercise may take.
constexpr double kLongestSwitch = 5;

// Thrown out of the program when a check fails; the run's script is kept.
struct Failure {
  std::string reason;
  std::string state;  // the state JSON at the failure, when there is a machine
};

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Bits() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Bits() % static_cast<uint64_t>(n)); }
  double Uniform() { return static_cast<double>(Bits() >> 11) / 9007199254740992.0; }
  bool Chance(double p) { return Uniform() < p; }
  template <typename T>
  const T& Pick(std::span<const T> items) {
    return items[Below(static_cast<int>(items.size()))];
  }

 private:
  uint64_t state_;
};

constexpr std::string_view kNamedKeys[] = {
    "Return", "Esc", "Space", "Tab", "BackSpace", "Up", "Down", "Left", "Right", "F1",
    "F2",     "F3",  "F4",    "F5",  "F6",        "F7", "F8",   "F9",   "F10",
};
// GRPH combinations: every access key of the three forms and the message box, and some others.
constexpr std::string_view kGrphChars = "12345678PS3ARIEabcxyz09-";

std::string Printable(Random& random) {
  return std::string(1, static_cast<char>(33 + random.Below(94)));
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

// What a crash handler needs, set up before the first run: plain paths and the run file's
// descriptor, as a signal handler can use nothing else.
struct CrashNote {
  char runPath[4096] = {};
  char failurePath[4096] = {};
  int runFd = -1;
};
CrashNote g_crash;

void WriteAll(int fd, const char* text) {
  size_t left = 0;
  while (text[left] != '\0') ++left;
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

// Keeps the failed run's script: async-signal-safe.
void KeepCrashedRun(const char* what) {
  if (g_crash.runFd >= 0) {
    WriteAll(g_crash.runFd, "# FAILED: ");
    WriteAll(g_crash.runFd, what);
    WriteAll(g_crash.runFd, "\n");
    ::rename(g_crash.runPath, g_crash.failurePath);
  } else {
    // Between two program runs: no inputs to keep, only the reason.
    const int fd = ::open(g_crash.failurePath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      WriteAll(fd, "# FAILED: ");
      WriteAll(fd, what);
      WriteAll(fd, " (between two program runs)\n");
      ::close(fd);
    }
  }
  WriteAll(2, "tile9-replay: the program ");
  WriteAll(2, what);
  WriteAll(2, "; the run's inputs are in ");
  WriteAll(2, g_crash.failurePath);
  WriteAll(2, "\n");
}

void OnCrashSignal(int sig) {
  KeepCrashedRun(sig == SIGABRT ? "aborted (a failed check)" : "crashed");
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

#ifdef TILE9_SANITIZE
void OnSanitizerDeath() { KeepCrashedRun("stopped with a sanitizer report"); }
#endif

// The crash signals held back while a run file is made or ended and the crash note changed
// with it, so that a crash at that moment finds the note and the file in step.
class CrashSignalsHeld {
 public:
  CrashSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaddset(&held, sig);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~CrashSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  CrashSignalsHeld(const CrashSignalsHeld&) = delete;
  CrashSignalsHeld& operator=(const CrashSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

void WatchCrashes() {
  struct sigaction action {};
  action.sa_handler = OnCrashSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
#ifdef TILE9_SANITIZE
  // The sanitizers report faults themselves and call back before they end the process.
  __sanitizer_set_death_callback(OnSanitizerDeath);
  const int signals[] = {SIGABRT};
#else
  const int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif
  for (int sig : signals) sigaction(sig, &action, nullptr);
}

// The random input, run by run: the script lines it hands the program are written to run.txt
// as they go, so that the run's whole script is there whatever happens.
class Monkey final : public LineSource {
 public:
  explicit Monkey(const MonkeyOptions& options) : options_(options), random_(options.seed) {
    const std::filesystem::path dir(options.outDir);
    runPath_ = (dir / "run.txt").string();
    failurePath_ = (dir / "failure.txt").string();
    seenPath_ = (dir / "failure-seen.json").string();
    std::snprintf(g_crash.runPath, sizeof g_crash.runPath, "%s", runPath_.c_str());
    std::snprintf(g_crash.failurePath, sizeof g_crash.failurePath, "%s", failurePath_.c_str());
    Touch();
  }
  ~Monkey() override {
    if (run_ != nullptr) std::fclose(run_);
  }

  bool Done() const { return done_; }
  int Runs() const { return runs_; }
  long Inputs() const { return inputs_; }
  int MostRunInputs() const { return mostRunInputs_; }
  long ReturnsChecked() const { return returnsChecked_; }
  double VirtualHours() const { return (virtualBase_ + lastNow_) / 3600; }
  double WorstPace() const { return worstPace_; }
  const std::map<std::string, long>& Entries() const { return entries_; }
  std::mutex& Lock() { return lock_; }
  int64_t SinceProgressNanos() const {
    return Clock::now().time_since_epoch().count() - progress_.load();
  }

  // A new program run: an empty script with a header. Under the lock, like EndRun, so that the
  // stall watch never sees a run file half opened or half removed.
  bool StartRun() {
    std::lock_guard<std::mutex> hold(lock_);
    {
      CrashSignalsHeld held;
      if (run_ != nullptr) std::fclose(run_);
      g_crash.runFd = -1;
      try {  // a fresh file, never one written through a link
        run_ = fdopen(OutputFolder(options_.outDir).CreateOpen("run.txt"), "w");
      } catch (const OutputError&) {
        run_ = nullptr;
      }
      if (run_ == nullptr) return false;
      std::setvbuf(run_, nullptr, _IOLBF, 0);
      g_crash.runFd = fileno(run_);
    }
    ++runs_;
    std::fprintf(run_,
                 "# tile9-replay --monkey %" PRIu64
                 ", run %d; replay it with: tile9-replay THIS_FILE --out DIR\n",
                 options_.seed, runs_);
    virtualBase_ += lastNow_;
    lastNow_ = 0;
    runInputs_ = 0;
    switchingSince_ = -1;
    phase_ = Phase::kFree;
    pending_.clear();
    screen_ = "menu";
    Touch();
    return true;
  }

  // The run ended by the program itself (ComEND) or because the hours are over.
  void EndRun() {
    std::lock_guard<std::mutex> hold(lock_);
    CrashSignalsHeld held;
    std::fclose(run_);
    run_ = nullptr;
    g_crash.runFd = -1;
    std::remove(runPath_.c_str());
  }

  // Keeps the failed run's script with the reason, and a state and a shot of the moment.
  void KeepFailedRun(const Failure& failure) {
    std::fprintf(run_, "# FAILED: %s\nstate failure\nshot failure\n", failure.reason.c_str());
    {
      CrashSignalsHeld held;
      std::fclose(run_);
      run_ = nullptr;
      g_crash.runFd = -1;
      std::rename(runPath_.c_str(), failurePath_.c_str());
    }
    if (!failure.state.empty()) {
      const std::string seen = failure.state + "\n";
      try {
        OutputFolder(options_.outDir).WriteAll({{"failure-seen.json", seen}});
      } catch (const OutputError&) {  // the failure is reported all the same
      }
    }
  }
  const std::string& FailurePath() const { return failurePath_; }
  // Takes away what an earlier failure in the same folder left.
  void ForgetEarlierFailure() {
    std::error_code ec;
    std::filesystem::remove(failurePath_, ec);
    std::filesystem::remove(seenPath_, ec);
  }

  bool Next(pc98::Machine& machine, std::string& line) override {
    std::lock_guard<std::mutex> hold(lock_);
    Touch();
    lastNow_ = machine.Seconds();
    if (virtualBase_ + lastNow_ >= options_.hours * 3600) done_ = true;
    if (!done_ && pending_.empty()) Decide(machine);
    if (done_) return false;
    line = pending_.front();
    pending_.pop_front();
    std::fprintf(run_, "%s\n", line.c_str());
    if (IsInput(line)) {
      ++inputs_;
      mostRunInputs_ = std::max(mostRunInputs_, ++runInputs_);
    }
    return true;
  }

 private:
  enum class Phase { kFree, kHome, kEnding };

  static bool IsInput(const std::string& line) {
    return line.rfind("key ", 0) == 0 || line.rfind("grph ", 0) == 0 ||
           line.rfind("click ", 0) == 0 || line.rfind("type ", 0) == 0;
  }

  void Touch() { progress_ = Clock::now().time_since_epoch().count(); }

  void Emit(std::string line) { pending_.push_back(std::move(line)); }
  void Wait(double seconds) {
    while (seconds > kLongestWait) {
      Emit("wait " + Seconds(kLongestWait));
      seconds -= kLongestWait;
    }
    Emit("wait " + Seconds(std::max(seconds, 0.001)));
  }

  // Stops the run; the state as the driver saw it goes with the reason, for comparing with the
  // state that the failure's script reaches.
  [[noreturn]] void Fail(const std::string& reason) {
    pc98::StateWriter state;
    pc98::M().WriteState(state);
    throw Failure{reason, state.Json()};
  }

  void Decide(pc98::Machine& m) {
    if (!Observe(m)) {
      // In the middle of the switch to or from an exercise, which takes a few steps: look
      // again soon.
      if (switchingSince_ < 0) switchingSince_ = lastNow_;
      if (lastNow_ - switchingSince_ > kLongestSwitch) {
        Fail("stuck between the forms and an exercise: no form shown and no exercise running");
      }
      Wait(0.05);
      return;
    }
    switchingSince_ = -1;
    CheckPace();
    // Back at the menu by its way home, with no key left for the menu: a moment later (the
    // switch back takes a few steps), the forms must be as they were.
    if (!returnedFrom_.empty()) {
      if (screen_ != "menu") {
        returnedFrom_.clear();
      } else if (!settled_) {
        settled_ = true;
        Wait(0.2);
        return;
      } else {
        CheckBackAtTheMenu(m, returnedFrom_);
        ++returnsChecked_;
        returnedFrom_.clear();
      }
    }
    if (virtualBase_ + lastNow_ >= options_.hours * 3600) {
      done_ = true;
      return;
    }
    const bool atMenu = screen_ == "menu";
    if (phase_ == Phase::kHome || (phase_ == Phase::kEnding && !atMenu)) {
      HomeStep(m);
    } else if (atMenu) {
      if (runInputs_ >= kRunInputs) phase_ = Phase::kEnding;
      if (phase_ == Phase::kEnding) {
        SteerToEnd(m);
      } else if (formDwell_ > 0) {
        --formDwell_;
        RandomInput(FormKeysOf(TopForm(m)));
      } else if (random_.Chance(0.7)) {
        SteerTo(m, LeastTried());
      } else {
        RandomInput({});
      }
    } else if (lastNow_ >= dwellEnd_ || runInputs_ >= kRunInputs) {
      StartHome();
      HomeStep(m);
    } else if (winning_ && PlayToWin(m)) {
    } else {
      const WayHome* way = WayHomeOf(screen_);
      RandomInput(way != nullptr ? way->favourites : std::span<const std::string_view>());
    }
  }

  // --- What is on the screen, and the checks made when it changes ---

  // Notes the screen now up and what changed; false in the middle of a switch.
  bool Observe(pc98::Machine& m) {
    CheckGlobals();
    const std::string screen = ScreenOf(m);
    if (screen == kSwitching) return false;
    const std::vector<std::string> forms = m.Forms().VisibleForms();
    // While an exercise runs the forms get no input: those the layer will show again are the
    // ones it showed when the exercise began.
    if (screen != "menu") formsBefore_ = m.Forms().LayerForms();
    if (screen != screen_) {
      if (screen_ == "menu") {
        dwellEnd_ = lastNow_ + 20 + 600 * random_.Uniform() * random_.Uniform();
        // Now and then a game is played to be won, for the way through its fireworks.
        // (Early in a run, so that the moves fit in its budget of inputs.)
        winning_ = (screen == "RunRaceGame" || screen == "FallingTileGame") &&
                   runInputs_ < kRunInputs / 3 && random_.Chance(0.5);
        if (winning_) dwellEnd_ = lastNow_ + 900;
      }
      // Only a return by the leaving key, sent into an empty buffer with nothing after it,
      // leaves the menu no key of its own that could change the forms before the check.
      if (screen == "menu" && phase_ != Phase::kFree && homeKeySent_) {
        returnedFrom_ = screen_;
        settled_ = false;
      }
      if (screen_ == "menu" || screen == "MsgBox" || screen.ends_with("/won")) ++entries_[screen];
      screen_ = screen;
    }
    if (screen == "menu") {
      for (const std::string& f : forms) {
        if (f != kMainForm &&
            std::find(menuForms_.begin(), menuForms_.end(), f) == menuForms_.end()) {
          ++entries_[f];
        }
      }
      menuForms_ = forms;
    }
    return true;
  }

  void CheckGlobals() {
    if (tile9::SpeedOffset < -5 || tile9::SpeedOffset > std::numeric_limits<int32_t>::max() - 5) {
      Fail("SpeedOffset left its range: " + std::to_string(tile9::SpeedOffset));
    }
    if (tile9::LoopsPerSecond < 0) {
      Fail("LoopsPerSecond is negative: " + std::to_string(tile9::LoopsPerSecond));
    }
  }

  void CheckBackAtTheMenu(pc98::Machine& m, const std::string& from) {
    const std::string after = " after " + from;
    if (m.Mode() != pc98::kScreenForms) Fail("screen mode " + std::to_string(m.Mode()) + after);
    if (m.AnyTrapOn()) Fail("a key trap is still on" + after);
    if (m.TimerIsOn()) Fail("the timer is still on" + after);
    if (m.Forms().VisibleForms() != formsBefore_) Fail("other forms are shown than before" + after);
  }

  void CheckPace() {
    const double now = virtualBase_ + lastNow_;
    const auto real = Clock::now();
    if (!paceStarted_) {
      paceStarted_ = true;
      paceVirtual_ = now;
      paceReal_ = real;
      return;
    }
    const double virtualSpan = now - paceVirtual_;
    if (virtualSpan < kPaceWindow) return;
    const double realSpan = std::chrono::duration<double>(real - paceReal_).count();
    const double perHour = realSpan * 3600 / virtualSpan;
    worstPace_ = std::max(worstPace_, perHour);
    paceVirtual_ = now;
    paceReal_ = real;
    if (perHour > options_.maxRealPerHour) {
      Fail("the program ran slow: " + Seconds(perHour) + " s of real time per virtual hour over " +
           Seconds(virtualSpan) + " virtual seconds (bound " + Seconds(options_.maxRealPerHour) +
           " s)");
    }
  }

  // --- The way back to the menu ---

  double BoundOf(const WayHome& way) const {
    const double interval = static_cast<double>(tile9::SpeedOffset) + 5;
    const double fallPause =
        std::max(0.0, static_cast<double>(tile9::FallDelay) + 501) / pc98::Machine::kStepsPerSecond;
    return options_.boundScale *
           (way.fixed + way.perInterval * interval + way.perFallPause * fallPause);
  }

  void StartHome() {
    if (phase_ != Phase::kEnding) phase_ = Phase::kHome;
    homeScreen_.clear();
    homeChanges_ = 0;
    homeKeySent_ = false;
  }

  void HomeStep(pc98::Machine& m) {
    if (screen_ == "menu") {
      if (phase_ == Phase::kHome) phase_ = Phase::kFree;
      Wait(0.2);
      return;
    }
    const WayHome* way = WayHomeOf(screen_);
    if (way == nullptr) Fail("no way back to the menu is known from " + screen_);
    if (screen_ != homeScreen_) {
      // Progress: a new screen on the way (the race game's end box) starts its own bound.
      if (++homeChanges_ > 4) Fail("the way back to the menu goes round in circles at " + screen_);
      homeScreen_ = screen_;
      homeStart_ = lastNow_;
      homeBound_ = BoundOf(*way);
      lastHomeKey_ = -1e9;
      homeGap_ = 0;
    }
    if (lastNow_ - homeStart_ > homeBound_) {
      Fail("stopped responding: still at " + screen_ + " " + Seconds(lastNow_ - homeStart_) +
           " virtual seconds after its way back to the menu (" + LeaveLine(*way) +
           ") began, bound " + Seconds(homeBound_) + " s");
    }
    // The leaving key again only when every key sent before has been read, and at growing
    // gaps, so that a screen that ignores it does not fill its run's script.
    if (m.BufferedKeys() == 0 && lastNow_ - lastHomeKey_ >= homeGap_) {
      Emit(LeaveLine(*way));
      homeKeySent_ = true;
      homeGap_ = lastHomeKey_ < -1e8 ? way->gap : homeGap_ * way->growth;
      lastHomeKey_ = lastNow_;
    }
    Wait(0.5);
  }

  // --- Steering through the menus ---

  // The target steered to least often (ties at random): steering counts, not entries, so that
  // an exercise that leaves at once (keys waiting for it) cannot draw every turn to itself.
  const Target& LeastTried() {
    std::vector<const Target*> least;
    long fewest = std::numeric_limits<long>::max();
    for (const Target& t : Targets()) {
      const long n = tries_[t.screen];
      if (n < fewest) least.clear();
      if (n <= fewest) {
        fewest = n;
        least.push_back(&t);
      }
    }
    return *least[random_.Below(static_cast<int>(least.size()))];
  }

  // One step towards the form of `form` being on top; false when it already is.
  bool BringUp(pc98::Machine& m, std::string_view form) {
    const std::vector<std::string> forms = m.Forms().VisibleForms();
    const std::string top = forms.empty() ? "" : forms.back();
    if (top == form) return false;
    for (const SubForm& sub : SubForms()) {
      if (top == sub.form) {
        Emit(std::string("grph ") + sub.backKey);
        return true;
      }
    }
    for (const SubForm& sub : SubForms()) {
      if (form == sub.form) {
        Emit(std::string("grph ") + sub.openKey);
        return true;
      }
    }
    Fail("the menu shows no form the driver knows: " + top);
  }

  static std::string TopForm(pc98::Machine& m) {
    const std::vector<std::string> forms = m.Forms().VisibleForms();
    return forms.empty() ? "" : forms.back();
  }

  void SteerTo(pc98::Machine& m, const Target& target) {
    if (!BringUp(m, target.form)) {
      Emit(std::string("grph ") + target.accessKey);
      ++tries_[target.screen];
      // A form, not an exercise: stay on it for a while, typing and pressing its buttons.
      if (target.isForm) formDwell_ = 5 + random_.Below(40);
    }
    Wait(0.2 + random_.Uniform());
  }

  void SteerToEnd(pc98::Machine& m) {
    if (!BringUp(m, kMainForm)) Emit(std::string("grph ") + kEndKey);
    Wait(0.5);
  }

  // --- Playing to win, from the game's state ---

  // One winning move, or false when the screen is no game the driver can win.
  bool PlayToWin(pc98::Machine& m) {
    const std::string state = StateJson(m);
    if (screen_ == "RunRaceGame") {
      // The answer once every key sent before has been read, then time for the praise.
      if (m.BufferedKeys() == 0) {
        const long answer = StateInt(state, "ChildMinuend") - StateInt(state, "ChildSubtrahend");
        Emit("key " + std::to_string(std::clamp(answer, 0L, 9L)));
        Wait(2.5);
      } else {
        Wait(0.3);
      }
      return true;
    }
    if (screen_ == "FallingTileGame") {
      // A key for the start prompt (no bar falling yet), then each bar to its friend's column.
      const long bar = StateInt(state, "BarColumn"), friendColumn = StateInt(state, "FriendColumn");
      if (StateInt(state, "FallStep") == 0) {
        if (m.BufferedKeys() == 0) Emit("key Space");
      } else if (bar != friendColumn) {
        Emit(bar < friendColumn ? "key Right" : "key Left");
      }
      Wait(0.1);
      return true;
    }
    return false;
  }

  // --- Random input ---

  std::string AnyKey() {
    if (random_.Chance(0.6))
      return "key " + std::string(random_.Pick(std::span<const std::string_view>(kNamedKeys)));
    return "key " + Printable(random_);
  }

  // One random input, a favourite of the screen (its keys: script lines) about half the time.
  void RandomInput(std::span<const std::string_view> favourites) {
    const double r = random_.Uniform();
    if (!favourites.empty() && r < 0.45) {
      const std::string line(random_.Pick(favourites));
      if (random_.Chance(0.1)) {
        Held(line);
      } else {
        Emit(line);
      }
    } else if (r < 0.65) {
      Emit(AnyKey());
    } else if (r < 0.70) {
      Held(AnyKey());
    } else if (r < 0.80) {
      char c = kGrphChars[random_.Below(static_cast<int>(kGrphChars.size()))];
      // GRPH+E ends the run at the menu: now and then, as a child would.
      if (c == kEndKey && !random_.Chance(0.05)) c = '1';
      Emit(std::string("grph ") + c);
    } else if (r < 0.92) {
      Emit("click " + std::to_string(1 + random_.Below(25)) + " " +
           std::to_string(1 + random_.Below(80)));
    } else if (r < 0.96) {
      std::string text;
      for (int i = 1 + random_.Below(40); i > 0; --i) text += Printable(random_);
      Emit("type " + text);
    } else {
      // A long idle gap, now and then a very long one.
      Wait(random_.Chance(0.1) ? 600 + 1200 * random_.Uniform() : 10 + 290 * random_.Uniform());
      return;
    }
    const double u = random_.Uniform();
    Wait(0.05 + 2 * u * u);
  }

  // A held key: the keyboard repeats it 20 times a second.
  void Held(const std::string& line) {
    // Within the run's budget of inputs, so that its script stays short.
    const int count = std::min(5 + random_.Below(36), std::max(1, kRunInputs - runInputs_));
    for (int i = count; i > 0; --i) {
      Emit(line);
      Wait(0.05);
    }
  }

  const MonkeyOptions& options_;
  Random random_;
  std::string runPath_, failurePath_, seenPath_;
  std::FILE* run_ = nullptr;
  std::mutex lock_;
  std::atomic<int64_t> progress_{0};
  bool done_ = false;
  int runs_ = 0;
  long inputs_ = 0;
  int runInputs_ = 0;
  int mostRunInputs_ = 0;
  long returnsChecked_ = 0;
  double virtualBase_ = 0;
  double lastNow_ = 0;
  std::deque<std::string> pending_;
  std::map<std::string, long> entries_;
  std::map<std::string_view, long> tries_;
  int formDwell_ = 0;

  Phase phase_ = Phase::kFree;
  std::string screen_ = "menu";
  std::vector<std::string> menuForms_;
  std::vector<std::string> formsBefore_;
  std::string returnedFrom_;  // the screen left by its way home, until checked
  bool settled_ = false;
  double dwellEnd_ = 0;
  bool winning_ = false;  // playing the game now up to win it
  double switchingSince_ = -1;

  std::string homeScreen_;
  double homeStart_ = 0;
  double homeBound_ = 0;
  double lastHomeKey_ = 0;
  double homeGap_ = 0;
  int homeChanges_ = 0;
  bool homeKeySent_ = false;

  bool paceStarted_ = false;
  double paceVirtual_ = 0;
  Clock::time_point paceReal_;
  double worstPace_ = 0;
};

void PrintSummary(const Monkey& monkey, double realSeconds, std::ostream& out) {
  char line[256];
  std::snprintf(line, sizeof line,
                "%.2f virtual hours in %.1f s, %d program runs, %ld inputs (at most %d in a "
                "run); at most %.1f s of real time per virtual hour\n",
                monkey.VirtualHours(), realSeconds, monkey.Runs(), monkey.Inputs(),
                monkey.MostRunInputs(), monkey.WorstPace());
  out << line << monkey.ReturnsChecked() << " returns to the menu checked\n"
      << "screens reached (times entered):\n";
  for (const auto& [screen, count] : monkey.Entries()) {
    out << "  " << screen << " " << count << '\n';
  }
  std::string missing;
  for (const Target& t : Targets()) {
    if (monkey.Entries().count(std::string(t.screen)) == 0) {
      missing += ' ';
      missing += t.screen;
    }
  }
  if (!missing.empty()) out << "not reached:" << missing << '\n';
  out.flush();
}

}  // namespace

int RunMonkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(options.outDir, ec);
  out << "tile9-replay --monkey " << options.seed << " --hours " << options.hours << '\n';
  out.flush();
  Monkey monkey(options);
  monkey.ForgetEarlierFailure();
  WatchCrashes();

  // The stall watch: a program that stops making virtual time pass gets no more lines asked.
  std::atomic<bool> finished{false};
  std::thread watch([&] {
    const int64_t limit = static_cast<int64_t>(options.stallSeconds * 1e9);
    while (!finished) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (monkey.SinceProgressNanos() > limit) {
        std::lock_guard<std::mutex> hold(monkey.Lock());
        // Between two runs (or after a failed one was kept) there is no run to blame: look again.
        if (g_crash.runFd < 0) continue;
        KeepCrashedRun("stopped: no virtual time passed for the stall limit");
        std::_Exit(1);
      }
    }
  });

  const auto start = Clock::now();
  int code = 0;
  Options run;
  run.outDir = options.outDir;
  std::ostringstream answers;
  while (!monkey.Done()) {
    if (!monkey.StartRun()) {
      err << "tile9-replay: cannot write to the output folder " << options.outDir << '\n';
      code = 1;
      break;
    }
    try {
      std::ostringstream errors;
      const int result = RunLines(monkey, run, answers, errors, nullptr);
      if (result != 0) throw Failure{"the harness stopped: " + errors.str(), ""};
      monkey.EndRun();
    } catch (const Failure& failure) {
      std::lock_guard<std::mutex> hold(monkey.Lock());
      monkey.KeepFailedRun(failure);
      err << "tile9-replay: monkey " << options.seed << ", run " << monkey.Runs() << ": "
          << failure.reason << "\n  the run's inputs: " << monkey.FailurePath() << '\n';
      code = 1;
      break;
    }
  }
  finished = true;
  watch.join();
  PrintSummary(monkey, std::chrono::duration<double>(Clock::now() - start).count(), out);
  return code;
}

}  // namespace replay
