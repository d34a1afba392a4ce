// The browser front end's side of the virtual machine: it hands the page's keys, clicks and
// touches to the machine and shows its pictures on the canvas, paced in real time by the
// front ends' pacer (frontends/pacing.h). Its sleeps hand the page back to the browser
// (Asyncify keeps the program's stack meanwhile), waking early for input, so a wait costs no
// CPU: the page sleeps in the browser's own timers.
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

class WebHost final : public pc98::Host, private frontends::RealTimeHost {
 public:
  // While the program computes without a pause, the browser gets the page back this often, so
  // that pictures are drawn and input is taken.
  static constexpr int64_t kYieldNanos = 16'000'000;
  // Presents at most once in this much real time (a display refresh).
  static constexpr int64_t kRefreshNanos = 16'666'667;
  // The longest sleep through a quiet stretch: a program that waits for input wakes the page
  // twice a second.
  static constexpr int64_t kQuietNanos = 500'000'000;
  // A quiet stretch at least this long is a wait for input (the machine waits a day at a time
  // for a key, the program's own pauses are seconds).
  static constexpr int64_t kInputWaitNanos = int64_t{3600} * 1'000'000'000;
  // Entries kept of the input record and of the event log.
  static constexpr size_t kRecordSize = 4096;

  WebHost();

  void Sync(pc98::Machine& machine) override;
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
  int64_t RealNanos() override;
  // One wait in the browser that input cuts short; at once while input is queued.
  bool WaitForInput(int64_t nanos) override;
  // Hands queued input to the machine, recording it.
  bool TakeInput(pc98::Machine& machine) override;
  bool Show(pc98::Machine& machine) override;
  // While the page is hidden (another tab, a minimized browser).
  bool Unseen() override;
  void Play(pc98::Machine& machine, const pc98::SquareWave& wave);
  // Tells the page when the program begins or ends a wait for input.
  void SetWaiting(bool waits);

  std::deque<Input> queued_;
  frontends::Pacer pacer_;

  int64_t origin_ = -1;
  int64_t shownAt_ = -1;
  std::vector<uint8_t> frame_;  // colour numbers, as the machine composes them
  std::vector<uint8_t> rgba_;   // the same picture as the canvas takes it

  std::optional<pc98::SoundTrack> track_;
  int trackContext_ = 0;  // the page's audio context the track is on (page::OpenAudio)
  bool waiting_ = false;  // what the page was last told (page::WaitingForInput)
  std::vector<int16_t> samples_;

  std::deque<std::string> inputRecord_;  // JSON objects
  std::deque<std::string> logRecord_;    // JSON arrays
};

}  // namespace webfront
