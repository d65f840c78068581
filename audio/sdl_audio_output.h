// sdl_audio_output.h: the one audio device, opened by a thread of its own when something sounds and closed again after a short silence.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "audio_mixer.h"

// While nothing sounds the device rests: closed, SDL's audio quit, no
// stream on the sound server and no thread of SDL's polling for devices.
// A source that starts to sound wakes the keeper thread, which opens the
// device (the clip waits in the mixer meanwhile); after kRestAfter of
// silence the keeper closes it again. The keeper sleeps on a condition
// while the device rests and looks at the silence only while it is open.
// The silence is measured on the owner's clock.
class SdlAudioOutput : public AudioWaker {
public:
  static constexpr std::chrono::milliseconds kRestAfter{3000};

  // Float stereo at 44100 Hz in blocks of periodFrames. `driver` names an
  // SDL audio driver ("pulseaudio"); empty lets SDL choose. Without any
  // device the mixer is simply never pulled.
  SdlAudioOutput(AudioMixer& mixer, std::string driver, int periodFrames, AudioClock clock = {});
  // Joins the keeper; call Quit and wait for Finished first when the wait
  // must have a limit.
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void Wake() override;

  // Asks for the device now and waits, at most `limit`, for it to open;
  // true when one plays.
  bool OpenNow(std::chrono::milliseconds limit);
  bool IsOpen();
  // How long the last opening took, from the wake to a playing device, and
  // the last closing, SDL's audio quit included (real time, whatever the
  // clock).
  std::chrono::microseconds LastOpening();
  std::chrono::microseconds LastClosing();

  // Ends the keeper: it closes the device and finishes.
  void Quit();
  bool WaitFinished(std::chrono::steady_clock::time_point deadline);

  // What the keeper is doing with the device.
  enum class DeviceState {
    kResting,   // closed: the keeper sleeps until a sound or the end
    kOpening,   // asked for: the keeper is opening it (or will, at once)
    kOpen,      // playing: the keeper looks at the silence now and then
    kFinished,  // the keeper has closed it for good and ended
  };

private:
  void Keep();
  bool OpenDevice();  // true when it plays
  void CloseDevice();
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  AudioMixer& mixer_;
  const std::string driver_;
  const int periodFrames_;
  const AudioClock clock_;

  // Under the mutex.
  std::mutex mutex_;
  std::condition_variable changed_;  // the state has changed, or the end is asked for
  DeviceState state_ = DeviceState::kResting;
  bool quit_ = false;         // the end is asked for
  std::uint32_t device_ = 0;  // SDL's id while kOpen (and while it closes); written by the keeper
  std::chrono::steady_clock::time_point wokenAt_;   // real time
  std::chrono::steady_clock::time_point failedAt_;  // on the clock
  std::chrono::steady_clock::time_point openedAt_;  // on the clock
  std::chrono::microseconds lastOpening_{0};
  std::chrono::microseconds lastClosing_{0};
  // Opening a device can block without limit (a sound server that does not
  // answer): it has a thread of its own, so nothing else ever waits for it.
  std::thread keeper_;
};
