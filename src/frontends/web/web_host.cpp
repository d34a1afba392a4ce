#include "frontends/web/web_host.h"

#include <algorithm>
#include <cstring>

#include "frontends/web/page.h"
#include "platform/frame.h"
#include "platform/palette.h"
#include "platform/state.h"

namespace webfront {

namespace {

constexpr int64_t kMillis = 1'000'000;
// Sounds go this far ahead of the audio context's play position: room for its own buffering
// and for the pacing, which lets virtual time wander a little around real time.
constexpr double kSoundLatencySeconds = 0.05;
constexpr double kSoundSlackSeconds = 0.25;

void Keep(std::deque<std::string>& record, std::string entry) {
  if (record.size() >= WebHost::kRecordSize) record.pop_front();
  record.push_back(std::move(entry));
}

std::string JoinJson(const std::deque<std::string>& entries) {
  std::string out = "[";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ',';
    out += entries[i];
  }
  return out + "]";
}

}  // namespace

WebHost::WebHost()
    : pacer_(*this, {.refreshNanos = kRefreshNanos, .quietNanos = kQuietNanos,
                     .yieldNanos = kYieldNanos}),
      frame_(pc98::kFramePixels),
      rgba_(pc98::kFramePixels * 4) {}

int64_t WebHost::RealNanos() { return static_cast<int64_t>(page::RealMillis() * 1e6); }

void WebHost::Sync(pc98::Machine& machine) {
  // Until the first screen is up, every step: it is shown the moment it is there, and the
  // moment is known to the step, as the harness knows it.
  if (!machine.HasIdled()) {
    machine.SetNextSync(machine.Now() + pc98::Machine::kStepNanos);
    return;
  }
  if (!pacer_.Started()) origin_ = machine.Now();
  pacer_.Sync(machine);
}

void WebHost::Quiet(pc98::Machine& machine, int64_t until) {
  // Only input ends a wait for it, and the page opens its audio context for input: while the
  // program waits, the page may close the context. A shorter stretch ends in what the program
  // does next, which may be a sound on its own clock (a falling bar's landing).
  SetWaiting(until - machine.Now() >= kInputWaitNanos);
  pacer_.Quiet(machine, until);
}

void WebHost::SetWaiting(bool waits) {
  if (waits == waiting_) return;
  waiting_ = waits;
  page::WaitingForInput(waits);
}

bool WebHost::WaitForInput(int64_t nanos) {
  // Input queued since the last sync reaches the program at once.
  if (!queued_.empty()) return true;
  return page::WaitForInput(static_cast<double>(nanos) / kMillis);
}

bool WebHost::Unseen() { return page::Hidden(); }

void WebHost::QueueKey(pc98::KeyEvent key) {
  queued_.push_back({false, key, 0, 0});
  page::WakeProgram();
}

void WebHost::QueueClick(int row, int col) {
  queued_.push_back({true, {}, row, col});
  page::WakeProgram();
}

bool WebHost::TakeInput(pc98::Machine& machine) {
  if (queued_.empty()) return false;
  SetWaiting(false);
  for (const Input& input : queued_) {
    std::string entry = "{\"at\":" + std::to_string(machine.Now());
    if (input.click) {
      machine.PushClick(input.row, input.col);
      entry += ",\"click\":[" + std::to_string(input.row) + "," + std::to_string(input.col) + "]}";
    } else {
      machine.PushKey(input.key);
      entry += ",\"key\":" + pc98::StateWriter::Quote(pc98::KeyName(input.key.code)) +
               ",\"grph\":" + (input.key.grph ? "true" : "false") + "}";
    }
    Keep(inputRecord_, std::move(entry));
  }
  queued_.clear();
  return true;
}

bool WebHost::Show(pc98::Machine& machine) {
  machine.ComposeFrame(frame_.data());
  for (int i = 0; i < pc98::kFramePixels; ++i) {
    const pc98::Rgb c = pc98::ColourRgb(frame_[i]);
    uint8_t* out = &rgba_[static_cast<size_t>(i) * 4];
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = 0xFF;
  }
  page::ShowFrame(rgba_.data());
  shownAt_ = machine.Now();
  return true;
}

void WebHost::Beep(pc98::Machine& machine) { Play(machine, pc98::kBeepWave); }

void WebHost::Tone(pc98::Machine& machine, double hz, double ticks) {
  Play(machine, pc98::ToneWave(hz, ticks));
}

void WebHost::Play(pc98::Machine& machine, const pc98::SquareWave& wave) {
  const int context = page::OpenAudio();
  if (context == 0) return;  // no sound until the page has been touched, or none at all
  const int rate = page::AudioRate();
  if (rate <= 0) return;
  // A new context's play position starts at 0: the track starts afresh on it.
  if (!track_ || context != trackContext_ || track_->Rate() != rate) {
    track_.emplace(rate, static_cast<int64_t>(kSoundLatencySeconds * rate),
                   static_cast<int64_t>(kSoundSlackSeconds * rate));
    trackContext_ = context;
  }
  const int64_t played = page::AudioPlayed();
  track_->Forget(played);
  const pc98::PlacedSound placed = track_->Add(machine.Now(), played, wave);
  samples_.clear();
  pc98::AppendSquareWave(samples_, rate, placed.hz, placed.end - placed.start,
                         pc98::kSquareAmplitude);
  page::PlaySamples(placed.start, played, samples_.data(), static_cast<int>(samples_.size()));
}

void WebHost::Log(int64_t nanos, const std::string& line) {
  Keep(logRecord_, "[" + std::to_string(nanos) + "," + pc98::StateWriter::Quote(line) + "]");
}

std::string WebHost::RecordJson(const pc98::Machine& machine) const {
  return "{\"origin\":" + std::to_string(origin_) + ",\"shownAt\":" + std::to_string(shownAt_) +
         ",\"now\":" + std::to_string(machine.Now()) +
         ",\"clockStart\":" + std::to_string(machine.ClockStart()) +
         ",\"framePending\":" + (pacer_.FramePending(machine) ? "true" : "false") +
         ",\"inputs\":" + JoinJson(inputRecord_) + "}";
}

std::string WebHost::LogJson() const { return JoinJson(logRecord_); }

}  // namespace webfront
