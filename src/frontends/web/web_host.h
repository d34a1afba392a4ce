// The browser front end's side of the virtual machine: at every sync it delivers the page's
// keys, clicks and touches, presents the picture when it changed, and keeps virtual time in
// step with real time by handing the page back to the browser (Asyncify keeps the program's
// stack meanwhile), waking early for input. A wait costs no CPU: the page sleeps in the
// browser's own timers, and while the program only counts or waits for input it sleeps
// through the whole quiet stretch, until input comes or anything else is due.
//
// It also keeps a record for the page's tests: the virtual time at which the first screen was
// up (the harness's scripts start there too), each input with the virtual time it was
// delivered at, the machine's event log, and the virtual time of the picture on the canvas.
// With these a test replays the same input through the harness at the same virtual times and
// compares the pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "frontends/pacing.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/sound.h"

namespace webfront {

class WebHost final : public pc98::Host {
 public:
  static constexpr int64_t kSyncNanos = frontends::kSyncNanos;
  static constexpr int64_t kMaxLagNanos = frontends::kMaxLagNanos;
  // While the program computes without a pause, the browser gets the page back this often, so
  // that pictures are drawn and input is taken.
  static constexpr int64_t kYieldNanos = 16'000'000;
  // Presents at most once in this much real time (a display refresh).
  static constexpr int64_t kRefreshNanos = 16'666'667;
  // The longest sleep through a quiet stretch: a program that waits for input wakes the page
  // twice a second.
  static constexpr int64_t kQuietNanos = 500'000'000;
  // Entries kept of the input record and of the event log.
  static constexpr size_t kRecordSize = 4096;

  WebHost();

  void Sync(pc98::Machine& machine) override;
  // Sleeps until input comes or real time reaches `until` (sooner for a picture held back by
  // the refresh limit, and at most kQuietNanos), in the one wait that input cuts short; the
  // next sync goes where it woke.
  void Quiet(pc98::Machine& machine, int64_t until) override;
  void Beep(pc98::Machine& machine) override;
  void Tone(pc98::Machine& machine, double hz, double ticks) override;

  // From the page's input handlers, which run only while the program waits: taken at the next
  // sync.
  void QueueKey(pc98::KeyEvent key);
  void QueueClick(int row, int col);

  // The machine's event log, one line per event (Machine::SetLogger).
  void Log(int64_t nanos, const std::string& line);

  // The record as JSON: {"origin":…,"shownAt":…,"now":…,"clockStart":…,"framePending":…,
  // "inputs":[…]} and the log as [[nanos,"line"],…]. Times in virtual nanoseconds (origin and
  // shownAt -1 until the first screen is up), the clock's start in seconds of the day;
  // framePending while the machine has a picture the canvas does not show yet.
  std::string RecordJson(const pc98::Machine& machine) const;
  std::string LogJson() const;

 private:
  struct Input {
    bool click = false;
    pc98::KeyEvent key;
    int row = 0, col = 0;
  };
  // Hands queued input to the machine; true when there was any.
  bool Deliver(pc98::Machine& machine);
  void Present(pc98::Machine& machine);
  // Sleeps while virtual time is ahead of real time, waking early for input.
  void Pace(pc98::Machine& machine);
  // How far virtual time is ahead of real time `real` (negative: behind). A lag beyond
  // kMaxLagNanos is given up.
  int64_t Ahead(const pc98::Machine& machine, int64_t real);
  void Play(pc98::Machine& machine, const pc98::SquareWave& wave);
  static int64_t RealNanos();

  std::deque<Input> queued_;

  bool started_ = false;
  int64_t origin_ = -1;
  int64_t offset_ = 0;  // virtual minus real time while the two are in step
  int64_t lastPresent_ = INT64_MIN / 2;
  int64_t lastYield_ = 0;
  uint64_t shownVersion_ = 0;
  int64_t shownAt_ = -1;
  std::vector<uint8_t> frame_;  // colour numbers, as the machine composes them
  std::vector<uint8_t> rgba_;   // the same picture as the canvas takes it

  std::optional<pc98::SoundTrack> track_;
  std::vector<int16_t> samples_;

  std::deque<std::string> inputRecord_;  // JSON objects
  std::deque<std::string> logRecord_;    // JSON arrays
};

}  // namespace webfront
