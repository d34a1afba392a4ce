// The machine's beep and tones on the SDL audio device: the audio thread renders the beeper's
// track (platform/sound.h), on which each sound starts at its own virtual time. The device is
// open only around sounds: SDL's audio thread wakes for every buffer even while a device is
// paused, so a quiet program closes it, and with it SDL's audio (and its threads).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sound.h"

namespace window {

// The audio device a SoundOutput plays on: SDL's (SdlAudioDevice), or a test's own.
class AudioDevice {
 public:
  // Writes the output's next `count` samples (mono, 16-bit); called on the device's own thread.
  using FillFunction = void (*)(void* user, int16_t* samples, size_t count);

  virtual ~AudioDevice() = default;
  // Opens the device and starts it playing from its sample 0, what `fill` writes: its samples
  // per second in `rate` and per buffer in `bufferSamples`. False, with the reason in `why`,
  // when there is no device.
  virtual bool Open(FillFunction fill, void* user, int& rate, int& bufferSamples,
                    std::string& why) = 0;
  // Closes the open device: `fill` is called no more once it returns, though the device may
  // take a while longer to go (SDL's waits for its thread, which waits for the driver).
  virtual void Close() = 0;
  // Finishes what has gone of the closed devices; true while some are still going: to be
  // called again then.
  virtual bool Settle() = 0;
  // Between the two, `fill` is not called.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

// The default audio device through SDL, whose audio it initializes on each open and ends once
// the device has gone. A device goes on a thread of its own: SDL's close waits for the driver
// (a tenth of a second, over a second with PulseAudio), which the program's thread never does.
std::unique_ptr<AudioDevice> SdlAudioDevice();

class SoundOutput {
 public:
  // Opens no device yet: the window's first picture comes first. `noDevice` is the line said
  // on stderr after "tile9: " when there is none, "{1}" standing for the device's reason:
  // translated by the caller, as the program's thread speaks the screens' languages.
  explicit SoundOutput(std::string noDevice,
                       std::unique_ptr<AudioDevice> device = SdlAudioDevice());
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Makes the device ready for sounds that may come (after the first picture, on a key or a
  // click): opens it when it is closed, and keeps it open for kCloseAfterSeconds from now at
  // least. Without a device the program runs silently after one line on stderr, said once:
  // no device is looked for again.
  void Open();
  // A sound asked for at virtual time `now`; opens the device when it is closed.
  void Play(int64_t now, const pc98::SquareWave& wave);
  // Real time until Idle is due: when it would close the open device, or look again at one
  // still going; INT64_MAX when there is none.
  int64_t NanosUntilClose() const;
  // Closes the device once everything has played and it has been quiet for
  // kCloseAfterSeconds, and ends SDL's audio once the device has gone, so that a silent program
  // has no audio thread. Call now and then (each host sync, and by the time NanosUntilClose
  // says).
  void Idle();
  bool IsOpen() const { return open_; }

  // How long the device stays open after its last sound has ended or it was last made ready.
  static constexpr double kCloseAfterSeconds = 0.5;
  // How often Idle looks again at a device still going.
  static constexpr int64_t kSettleNanos = 50'000'000;

 private:
  // The device's callback: the next samples of the track.
  static void Fill(void* self, int16_t* samples, size_t count);
  // Where the device goes quiet for good: the end of the last sound, or where it was last made
  // ready, whichever comes later. Under the device's lock.
  int64_t QuietFrom() const;

  std::string noDevice_;
  std::unique_ptr<AudioDevice> device_;
  bool failed_ = false;  // no device: said once, never looked for again
  bool open_ = false;
  bool settling_ = false;  // a closed device is still going
  int rate_ = 0;
  // Shared with the device's thread, under its lock; each open starts them afresh, as the
  // device's play position starts again at 0.
  std::optional<pc98::SoundTrack> track_;
  int64_t played_ = 0;  // samples rendered since the device opened
  int64_t readyAt_ = 0;  // the play position when the device was last made ready
};

}  // namespace window
