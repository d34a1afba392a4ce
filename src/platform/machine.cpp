/*
 * Moves virtual time forward and decides what runs at each point of it. Advance adds time and
 * calls the host's Sync once the sync point is reached. Keys and clicks pushed by the host wait in
 * queues until the program reads them, while trapped keys wait as indices until Service runs their
 * procedures. CountSteps and PollKey jump over quiet steps, and those jumps must stop short of the
 * next sync or timer event to give the same results as single steps.
 */
#include "platform/machine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/forms.h"

namespace pc98 {

namespace {

Machine* g_current = nullptr;

// Sets a flag for a scope. A procedure or host that ends the program unwinds through such a
// scope; the flag must not stick.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  // Clears the flag instead of restoring its former value, so two guards on one flag must not
  // nest. Service's early return prevents that for inService_.
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

Machine& M() {
  assert(g_current != nullptr && "no current machine: create one inside a MachineScope");
  return *g_current;
}

MachineScope::MachineScope(Machine& machine) : previous_(g_current) { g_current = &machine; }
// Scopes must end in the reverse order of their start, since each puts back the machine it found.
MachineScope::~MachineScope() { g_current = previous_; }

Machine::Machine(Host* host) : host_(host) {}
// Defined here, where forms.h is included, because the unique_ptr needs the complete FormsLayer to
// delete it.
Machine::~Machine() = default;

void Machine::Advance(int64_t nanos) {
  now_ += nanos;
  // The sync point is not cleared here: until the host sets a later one, each further Advance
  // calls Sync again.
  if (host_ != nullptr && now_ >= nextSync_) host_->Sync(*this);
}

int64_t Machine::StepsBefore(int64_t nanos) const {
  // The step that lands exactly on nanos is not counted. With nanos 1,000,000 ahead and steps of
  // 250,000, 999,999 / 250,000 gives 3, and the fourth step reaches it.
  return nanos <= now_ ? 0 : (nanos - now_ - 1) / kStepNanos;
}

int64_t Machine::SkipQuietSteps(int64_t max) {
  if (stepping_ || max <= 0) return 0;
  // After a step, pending traps and the timer are serviced, except inside a procedure.
  const bool serviced = !inService_;
  if (serviced && !pendingTraps_.empty()) return 0;
  int64_t steps = std::min(max, kMaxQuietSteps);
  if (serviced && timerOn_) steps = std::min(steps, StepsBefore(timerDue_));
  if (host_ != nullptr && StepsBefore(nextSync_) < steps) {
    // A host that paces in real time may wait for these steps and move its sync.
    host_->Quiet(*this, now_ + steps * kStepNanos);
    steps = std::min(steps, StepsBefore(nextSync_));
  }
  // The clock moves without Advance, which works because these steps end before nextSync_, so no
  // Sync is owed.
  now_ += steps * kStepNanos;
  return steps;
}

void Machine::CountSteps(int64_t count) {
  while (count > 0) {
    // At most count steps are skipped, so count cannot fall below 0. With 10 to count and a sync 4
    // steps off, 3 pass at once, Step makes the fourth, and 6 remain.
    count -= SkipQuietSteps(count);
    if (count > 0) {
      Step();
      --count;
    }
  }
}

void Machine::Idle(int64_t maxNanos) {
  idled_ = true;
  // Clamping before the addition keeps kNever from overflowing the sum.
  int64_t target = now_ + std::clamp(maxNanos, kStepNanos, kMaxQuietSteps * kStepNanos);
  if (timerOn_ && timerDue_ > now_) target = std::min(target, timerDue_);
  if (host_ != nullptr && nextSync_ > now_ && nextSync_ < target) host_->Quiet(*this, target);
  target = nextSync_ > now_ ? std::min(target, nextSync_) : now_ + kStepNanos;
  {
    const FlagGuard idling(idling_);
    // A timer due in less than one step still costs a whole step. The idling flag ends with this
    // call, so procedures run by Service below see it cleared.
    Advance(std::max(target - now_, kStepNanos));
  }
  Service();
}

void Machine::Service() {
  // A procedure's own steps come back here; returning at once keeps procedures from nesting.
  if (inService_) return;
  const FlagGuard servicing(inService_);
  // Periods missed while a procedure ran come as one event, as an event flag would.
  if (timerOn_ && now_ >= timerDue_) {
    while (timerDue_ <= now_) timerDue_ += timerInterval_;
    // The due time has already moved on, so periods ending while the procedure runs are left for a
    // later Service. With a 1 s interval, due at 5 s and now at 7.2 s, this runs once and the next
    // event is due at 8 s.
    if (timerProcedure_) timerProcedure_();
  }
  while (!pendingTraps_.empty()) {
    int index = pendingTraps_.front();
    pendingTraps_.pop_front();
    // The switch is checked again at this point, so a press queued before TrapOff is dropped if
    // the trap is still off.
    if (traps_[index].on && traps_[index].procedure) traps_[index].procedure();
  }
}

void Machine::SetMode(int mode) {
  if (mode != mode_) {
    graphics_.Clear();
    text_.Clear();
  }
  mode_ = mode;
  Touch();
  Log("mode " + std::to_string(mode));
}

void Machine::Cls() {
  graphics_.Clear();
  text_.Clear();
  Touch();
  Log("cls");
}

void Machine::SetOverlayVisible(bool visible) {
  overlayVisible_ = visible;
  Touch();
}

FormsLayer& Machine::Forms() {
  if (!forms_) forms_ = std::make_unique<FormsLayer>(*this);
  return *forms_;
}

void Machine::ComposeFrame(uint8_t* frame) const {
  constexpr size_t kSize = kFramePixels;
  if (mode_ == kScreenForms) {
    formsScreen_.ComposeAlone(frame);
  } else {
    std::memcpy(frame, graphics_.Pixels(), kSize);
    text_.ComposeOnto(frame);
  }
  if (overlayVisible_) overlay_.ComposeOnto(frame);
}

std::string Machine::DumpText() const {
  // Works on a copy, so merging the overlay leaves the real plane as it was.
  TextPlane shown = mode_ == kScreenForms ? formsScreen_ : text_;
  if (overlayVisible_) {
    for (int r = 1; r <= TextPlane::kRows; ++r) {
      for (int c = 1; c <= TextPlane::kCols; ++c) {
        const TextCell& cell = overlay_.Cell(r, c);
        if (cell.part == 2) continue;
        if (cell.ch != 0 || cell.bg >= 0) shown.PutCell(r, c, cell.ch, cell.fg, cell.bg);
      }
    }
  }
  return shown.Dump();
}

int Machine::TrapIndex(int key) {
  if (key >= kKeyF1 && key <= kKeyF10) return key - kKeyF1;
  switch (key) {
    case kKeyUp: return 10;
    case kKeyDown: return 11;
    case kKeyLeft: return 12;
    case kKeyRight: return 13;
    default: return -1;
  }
}

void Machine::PushKey(KeyEvent key) {
  int index = TrapIndex(key.code);
  if (index >= 0 && traps_[index].on && traps_[index].procedure) {
    // Trapped keys bypass the buffer, so they are accepted even when it is full. The procedure
    // runs at the next Service, not inside the host's call.
    pendingTraps_.push_back(index);
  } else if (keys_.size() >= kKeyBufferSize) {
    const char* name = KeyName(key.code);
    Log(std::string("key dropped, buffer full: ") + (key.grph ? "GRPH+" : "") +
        (*name != '\0' ? name : std::to_string(key.code).c_str()));
  } else {
    keys_.push_back({arrivals_++, {false, key, 0, 0}, now_});
  }
}

void Machine::PushClick(int row, int col) {
  // A forms layer that has not been created yet counts as visible.
  const bool formsShown = mode_ == kScreenForms && (!forms_ || forms_->LayerVisible());
  if (!formsShown && !overlayVisible_) return;
  if (clicks_.size() >= kClickBufferSize) {
    Log("click dropped, buffer full: " + std::to_string(row) + " " + std::to_string(col));
    return;
  }
  clicks_.push_back({arrivals_++, {true, {}, row, col}, now_});
}

bool Machine::ReadInput(Input& input) {
  std::deque<Buffered>* from = nullptr;
  if (!keys_.empty()) from = &keys_;
  // Arrival numbers run across both queues, so the smaller front is the older input: click 4 is
  // read before key 5.
  if (!clicks_.empty() && (from == nullptr || clicks_.front().order < keys_.front().order)) {
    from = &clicks_;
  }
  if (from == nullptr) return false;
  input = from->front().input;
  if (!input.click) lastKeyArrival_ = from->front().at;
  from->pop_front();
  return true;
}

bool Machine::ReadKey(KeyEvent& key) {
  if (keys_.empty()) return false;
  key = keys_.front().input.key;
  lastKeyArrival_ = keys_.front().at;
  keys_.pop_front();
  return true;
}

bool Machine::ReadClick(int& row, int& col) {
  if (clicks_.empty()) return false;
  row = clicks_.front().input.row;
  col = clicks_.front().input.col;
  clicks_.pop_front();
  return true;
}

bool Machine::PollKey(KeyEvent& key) {
  // Equal times mean that no step has passed since the last empty poll; the initial -1 never
  // matches. The read follows the skip, and a key arriving in the step below is left for the next
  // poll.
  if (keys_.empty() && now_ == emptyPollEnd_) SkipQuietSteps(kMaxQuietSteps);
  const bool got = ReadKey(key);
  Operation();
  emptyPollEnd_ = got ? -1 : now_;
  return got;
}

void Machine::ArmTrap(int key, std::function<void()> procedure) {
  int index = TrapIndex(key);
  assert(index >= 0 && "only f·1-f·10 and the cursor keys can be trapped");
  traps_[index].procedure = std::move(procedure);
}

void Machine::TrapOn(int key) {
  int index = TrapIndex(key);
  assert(index >= 0 && "only f·1-f·10 and the cursor keys can be trapped");
  traps_[index].on = true;
}

void Machine::TrapOff(int key) {
  int index = TrapIndex(key);
  assert(index >= 0 && "only f·1-f·10 and the cursor keys can be trapped");
  traps_[index].on = false;
}

bool Machine::TrapIsOn(int key) const {
  int index = TrapIndex(key);
  return index >= 0 && traps_[index].on;
}

bool Machine::AnyTrapOn() const {
  for (const Trap& t : traps_) {
    if (t.on) return true;
  }
  return false;
}

void Machine::SetTimer(int seconds, std::function<void()> procedure) {
  // Service adds the interval until the due time is past now, a loop that ends only with an
  // interval above 0.
  assert(seconds > 0 && "the timer interval is a whole number of seconds above 0");
  timerInterval_ = static_cast<int64_t>(seconds) * kNanosPerSecond;
  timerProcedure_ = std::move(procedure);
}

void Machine::TimerOn() {
  timerOn_ = true;
  // Switching on a running timer starts its period afresh.
  timerDue_ = now_ + timerInterval_;
  Log("timer on");
}

void Machine::TimerOff() {
  timerOn_ = false;
  timerDue_ = kNever;
  Log("timer off");
}

void Machine::Beep() {
  Log("beep");
  if (host_ != nullptr) host_->Beep(*this);
}

void Machine::Tone(double hz, double ticks) {
  char line[64];
  std::snprintf(line, sizeof line, "tone %g %g", hz, ticks);
  Log(line);
  if (host_ != nullptr) host_->Tone(*this, hz, ticks);
}

int Machine::SecondsOfDay() const {
  // Wraps at midnight: a start of 36000 plus 50400 elapsed seconds makes 86400, which gives 0.
  int64_t s = clockStart_ + now_ / kNanosPerSecond;
  return static_cast<int>(s % kDaySeconds);
}

std::string Machine::TimeOfDay() const {
  int s = SecondsOfDay();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return text;
}

void Machine::Randomize(double seed) {
  uint64_t bits;
  std::memcpy(&bits, &seed, sizeof bits);
  uint32_t mixed = static_cast<uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  // Only the upper 16 of the 24 state bits are replaced, so the sequence after a seed also depends
  // on the low byte left by earlier draws. Seed 1.0 mixes to 0x3FF0, and from the initial state
  // this gives 0x3FF000.
  rng_ = (rng_ & 0xFF) | (mixed << 8);
  char line[64];
  std::snprintf(line, sizeof line, "randomize %g", seed);
  Log(line);
}

double Machine::Rnd() {
  // The product needs 64 bits before it is masked to 24. From the initial 327680 the state becomes
  // 11837123, so Rnd returns about 0.7055; the result stays below 1.
  rng_ = static_cast<uint32_t>((static_cast<uint64_t>(rng_) * 16598013u + 12820163u) & 0xFFFFFF);
  return rng_ / 16777216.0;
}

void Machine::Log(const std::string& line) {
  if (logger_) logger_(now_, line);
}

void Machine::SetStateProvider(const std::string& name, StateProvider provider) {
  for (auto& entry : providers_) {
    if (entry.first == name) {
      entry.second = std::move(provider);
      return;
    }
  }
  providers_.emplace_back(name, std::move(provider));
}

void Machine::RemoveStateProvider(const std::string& name) {
  std::erase_if(providers_, [&](const auto& entry) { return entry.first == name; });
}

void Machine::WriteState(StateWriter& out) const {
  out.Num("time", Seconds());
  out.Str("clock", TimeOfDay());
  out.Int("mode", mode_);
  if (exercise_.empty()) {
    out.Null("exercise");
  } else {
    out.Str("exercise", exercise_);
  }
  for (const auto& entry : providers_) entry.second(out);
}

}  // namespace pc98
