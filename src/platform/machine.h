// The virtual PC-98: screen planes, keyboard buffer and traps, mouse, timer, sound, clock,
// random generator, and the virtual clock that paces them all.
//
// Virtual time. The machine makes kStepsPerSecond counting steps per virtual second; every
// counting step and every platform operation (a drawing, a print, a key read) costs one step.
// After each step the machine services what is pending (trapped keys, the timer event), never
// in the middle of an operation. A trap or timer procedure runs to its end before the
// interrupted step goes on; events arising while one runs wait until it has returned.
//
// 4000 steps per second is the emulated speed: it makes the fixed, uncalibrated counts of the
// program feel as on the original notebook (the 501/301-step pauses of the fanfare 0.13 s and
// 0.08 s, a 501-pass fall step 0.13 s, the 10001-step page pauses 2.5 s). One step is exactly
// 250 microseconds, so timing is an integer count of nanoseconds and every run is repeatable.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/frame.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/pc98.h"
#include "platform/state.h"
#include "platform/text.h"

namespace pc98 {

class FormsLayer;

class Machine {
 public:
  static constexpr int64_t kStepsPerSecond = 4000;
  static constexpr int64_t kNanosPerSecond = 1000000000;
  static constexpr int64_t kStepNanos = kNanosPerSecond / kStepsPerSecond;
  static constexpr int64_t kNever = INT64_MAX;
  static constexpr int64_t kDaySeconds = 24 * 60 * 60;

  explicit Machine(Host* host = nullptr);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  void SetHost(Host* host) { host_ = host; }
  Host* GetHost() const { return host_; }

  // --- Virtual time ---
  int64_t Now() const { return now_; }
  double Seconds() const { return static_cast<double>(now_) / kNanosPerSecond; }
  // One counting step: advance one step, then service pending events.
  void Step() { Advance(kStepNanos); Service(); }
  // `count` counting steps (none when count <= 0), with exactly the results of as many Step
  // calls, but in jumps: the steps in which nothing can happen pass at once.
  void CountSteps(int64_t count);
  // Passes at once the next steps (at most `max`) in which nothing can happen, and returns how
  // many passed; the step after them is the next one at which something can: the host's sync,
  // the timer event, a trap procedure queued by the host. Between syncs nothing else can come:
  // keys and clicks, and with them trap procedures, arrive only from the host. Inside a trap
  // or timer procedure events wait, so only the syncs count there. A loop that only counts, or
  // only polls an empty keyboard buffer, may take these steps as its own.
  int64_t SkipQuietSteps(int64_t max);
  // The most steps one skip or idle moment passes: a day, far beyond any wait of the program,
  // and small enough that virtual time never overflows.
  static constexpr int64_t kMaxQuietSteps = kDaySeconds * kStepsPerSecond;
  // For the tests that prove the jumps change nothing: every counted step one by one.
  void SetStepping(bool stepping) { stepping_ = stepping; }
  // An idle moment of an event loop: advance to the next sync point or timer event, at most
  // maxNanos (at least one step, at most kMaxQuietSteps steps), then service; one step when
  // the sync is already due. An event loop that only waits for input passes kNever: a host
  // that paces in real time then blocks until input comes or the timer is due.
  void Idle(int64_t maxNanos = kNanosPerSecond / 100);
  // The host is called back once virtual time reaches this point.
  void SetNextSync(int64_t nanos) { nextSync_ = nanos; }
  int64_t NextSync() const { return nextSync_; }
  // True once the program has waited for input at least once (its first screen is up).
  bool HasIdled() const { return idled_; }
  // True while the host is called from an idle moment: until input comes, nothing changes but
  // through the timer, whose next event is due at TimerDue(). A host may then wait for input
  // and let the idling catch up with the real time it waited.
  bool Idling() const { return idling_; }
  // Runs pending trap and timer procedures now (also done after every step).
  void Service();

  // --- Screen ---
  int Mode() const { return mode_; }
  // Modes 1 and 2 show the text plane over the graphics plane; 82 shows the forms layer.
  // Changing to another mode clears both planes.
  void SetMode(int mode);
  void Cls();
  GraphicsPlane& Graphics() { return graphics_; }
  const GraphicsPlane& Graphics() const { return graphics_; }
  TextPlane& Text() { return text_; }
  const TextPlane& Text() const { return text_; }
  // The forms layer draws its screen (mode 82) here, and a message box on the overlay, which
  // shows over any mode while visible.
  TextPlane& FormsScreen() { return formsScreen_; }
  const TextPlane& FormsScreen() const { return formsScreen_; }
  TextPlane& Overlay() { return overlay_; }
  const TextPlane& Overlay() const { return overlay_; }
  void SetOverlayVisible(bool visible);
  bool OverlayVisible() const { return overlayVisible_; }
  FormsLayer& Forms();
  // Composes the picture a person sees into `frame` (kFramePixels bytes, frame.h).
  void ComposeFrame(uint8_t* frame) const;
  // The text a person sees: the text plane, or the forms screen in mode 82, with the overlay.
  std::string DumpText() const;
  // Bumped by every change that can alter the picture; a front end presents when it moved.
  uint64_t FrameVersion() const { return frameVersion_; }
  void Touch() { ++frameVersion_; }

  // --- Keyboard and mouse ---
  // The keyboard buffer holds kKeyBufferSize keys, as the original machine's did; the mouse
  // keeps as many clicks.
  static constexpr size_t kKeyBufferSize = 16;
  static constexpr size_t kClickBufferSize = 16;

  // From the host: a key press at the current virtual time. A trapped key (trap armed and
  // on) queues its procedure; any other key goes to the buffer, or is dropped (and logged)
  // when the buffer is full.
  void PushKey(KeyEvent key);
  // From the host: a left click on a text cell (1-based). Clicks land on the forms only: one
  // made while no form is shown (an exercise's screen, the forms layer hidden) and no message
  // box is up is dropped, and so is one beyond kClickBufferSize (logged).
  void PushClick(int row, int col);
  // Clicks still waiting are dropped: the forms they were aimed at left the screen.
  void DropClicks() { clicks_.clear(); }
  // Keys and clicks are read in the order they came.
  struct Input {
    bool click = false;
    KeyEvent key;      // when not a click
    int row = 0, col = 0;  // when a click
  };
  // Reads the oldest buffered key or click without waiting; false when there is none.
  bool ReadInput(Input& input);
  // Reads the oldest buffered key (clicks stay); false when there is none. Constant time, as
  // are the other reads.
  bool ReadKey(KeyEvent& key);
  bool ReadClick(int& row, int& col);
  // The program's key read (InKey): the oldest buffered key, if any, then one step. A poll
  // that finds the buffer empty right after another that did (no step between) is a loop
  // waiting for a key: the quiet steps pass first, as that many polls finding nothing would.
  bool PollKey(KeyEvent& key);
  bool InputPending() const { return !keys_.empty() || !clicks_.empty(); }
  // The virtual time at which the key read last (ReadKey, ReadInput, PollKey) came into the
  // buffer; -1 before any was read.
  int64_t LastKeyArrival() const { return lastKeyArrival_; }
  size_t BufferedKeys() const { return keys_.size(); }
  // Key traps for f·1-f·10 and the four cursor keys: armed with a procedure, then switched on
  // and off separately. Arming again replaces the procedure and leaves the switch as it was.
  void ArmTrap(int key, std::function<void()> procedure);
  void TrapOn(int key);
  void TrapOff(int key);
  bool TrapIsOn(int key) const;
  bool AnyTrapOn() const;

  // --- Timer: a periodic event every `seconds` seconds after TimerOn ---
  void SetTimer(int seconds, std::function<void()> procedure);
  void TimerOn();
  void TimerOff();
  bool TimerIsOn() const { return timerOn_; }
  // The timer keeps its interval but runs nothing until SetTimer gives it a procedure again.
  void DropTimerProcedure() { timerProcedure_ = nullptr; }
  // When the timer's next event is due; kNever while it is off.
  int64_t TimerDue() const { return timerOn_ ? timerDue_ : kNever; }

  // --- Sound ---
  void Beep();
  // A tone of `hz` for `ticks` clock ticks of 1/18.2 s.
  void Tone(double hz, double ticks);

  // --- Clock: time of day following the virtual clock ---
  void SetClockStart(int secondsOfDay) { clockStart_ = secondsOfDay; }
  int ClockStart() const { return clockStart_; }
  int SecondsOfDay() const;
  std::string TimeOfDay() const;  // "hh:mm:ss"

  // --- Random generator: 24-bit linear congruential ---
  void Randomize(double seed);
  double Rnd();
  uint32_t RandomState() const { return rng_; }

  // --- Event log and state ---
  // Receives one line per platform event ("mode 2", "beep", "tone 98 7", ...).
  void SetLogger(std::function<void(int64_t nanos, const std::string& line)> logger) {
    logger_ = std::move(logger);
  }
  void Log(const std::string& line);
  // Named state providers, reported in registration order; re-registering a name replaces it.
  void SetStateProvider(const std::string& name, StateProvider provider);
  void RemoveStateProvider(const std::string& name);
  // The running exercise procedure ("" at the menu).
  void SetExercise(std::string name) { exercise_ = std::move(name); }
  const std::string& Exercise() const { return exercise_; }
  void WriteState(StateWriter& out) const;

  // Cost of one platform operation.
  void Operation() { Step(); }

 private:
  void Advance(int64_t nanos);
  // Steps that can pass before virtual time reaches `nanos` (0 when it has).
  int64_t StepsBefore(int64_t nanos) const;
  static int TrapIndex(int key);

  Host* host_ = nullptr;
  int64_t now_ = 0;
  int64_t nextSync_ = kNever;
  bool inService_ = false;
  bool idled_ = false;
  bool stepping_ = false;
  bool idling_ = false;

  int mode_ = kScreenForms;
  GraphicsPlane graphics_;
  TextPlane text_;
  TextPlane formsScreen_;
  TextPlane overlay_;
  bool overlayVisible_ = false;
  std::unique_ptr<FormsLayer> forms_;
  uint64_t frameVersion_ = 1;

  struct Trap {
    std::function<void()> procedure;
    bool on = false;
  };
  static constexpr int kTrapCount = 14;  // f·1-f·10, up, down, left, right
  Trap traps_[kTrapCount];
  std::deque<int> pendingTraps_;
  // Keys and clicks in two queues, each entry numbered by arrival across both.
  struct Buffered {
    uint64_t order;
    Input input;
    int64_t at = 0;  // virtual time it came at
  };
  std::deque<Buffered> keys_;
  std::deque<Buffered> clicks_;
  uint64_t arrivals_ = 0;
  int64_t lastKeyArrival_ = -1;
  int64_t emptyPollEnd_ = -1;  // when the latest poll that found nothing ended

  std::function<void()> timerProcedure_;
  int64_t timerInterval_ = 0;
  int64_t timerDue_ = kNever;
  bool timerOn_ = false;

  int clockStart_ = 10 * 3600;
  uint32_t rng_ = 327680;

  std::function<void(int64_t, const std::string&)> logger_;
  std::vector<std::pair<std::string, StateProvider>> providers_;
  std::string exercise_;
};

// The machine the program runs on; the calls of pc98.h act on it.
Machine& M();
// Makes `machine` current for the scope's lifetime (the previous one comes back after).
class MachineScope {
 public:
  explicit MachineScope(Machine& machine);
  ~MachineScope();
  MachineScope(const MachineScope&) = delete;
  MachineScope& operator=(const MachineScope&) = delete;

 private:
  Machine* previous_;
};

}  // namespace pc98
