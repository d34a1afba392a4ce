// What a front end (headless harness, SDL window, browser) provides to the virtual machine.
// The machine calls the host; the host only translates: it delivers input with
// Machine::PushKey / PushClick, plays sound, presents frames and paces time.
#pragma once

#include <cstdint>

namespace pc98 {

class Machine;

class Host {
 public:
  virtual ~Host() = default;

  // Called whenever virtual time reaches the sync point the host last asked for
  // (Machine::SetNextSync) and whenever the program idles. The host may deliver input, present,
  // sleep until real time catches up, move the next sync point, or throw ProgramEnd.
  virtual void Sync(Machine& machine) = 0;

  // Nothing but input can happen before virtual time `until`, which lies beyond the next sync:
  // the program counts or waits for input. A host that keeps virtual time in step with real
  // time may block here until input comes or real time reaches `until`, and then move the next
  // sync (later than now, at most `until`) to the moment it woke; virtual time jumps there.
  // The default keeps the host's sync points as they are.
  virtual void Quiet(Machine& /*machine*/, int64_t /*until*/) {}

  // A beep (a short high tone) and a tone of `hz` for `ticks` clock ticks (1/18.2 s each),
  // starting at the current virtual time, not behind the sounds before: one beeper, so a sound
  // cuts off the one still playing. sound.h has them as square waves (kBeepWave, ToneWave) and
  // the track that places them on an output's clock (SoundTrack).
  virtual void Beep(Machine&) {}
  virtual void Tone(Machine&, double /*hz*/, double /*ticks*/) {}
};

// Thrown to end the program at once, from anywhere (the end button, a closed window, the end
// of a replay script). Front ends catch it around the program's entry point.
struct ProgramEnd {};

}  // namespace pc98
