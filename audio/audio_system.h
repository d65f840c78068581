// audio_system.h: the sound's whole: how a clip and a tune reach the speaker, how the audio starts and ends, and which thread does what.
//
// HOW A CLIP IS PLAYED (window's thread, then the device's; one hand-over)
//  1. engine/game.cpp asks its view for a clip: view_.PlaySfx(4).
//  2. ui/form1.cpp, Form1::PlaySfx, passes it to Module1.
//  3. audio/module1.cpp, Module1::PlaySfx, fetches the stored image into
//     SfxBuffer (FindClip) and hands it to the module's SfxVoice, which it
//     found once, on its first clip after the module came in.
//  4. audio/sfx_voice.cpp, SfxVoice::Play, takes the clip decoded ahead at
//     44100 Hz (or decodes it on the spot) and swaps it in under the
//     mixer's lock, then wakes the device.
//  5. audio/audio_mixer.cpp: SDL's device thread, in the callback of
//     audio/sdl_audio_output.cpp, pulls each block through
//     MixWithoutWaiting, which adds SfxVoice::MixInto's frames to the
//     music's: the samples the device takes.
//
// HOW A TUNE IS LOADED AND HEARD
//  1. ui/form1.cpp (StartMusic, or the "&Song" and "&Music" menus) calls
//     modDXMusic's MusicLoad and MusicPlay.
//  2. audio/mod_dx_music.cpp turns them into MIDI engine calls on the engine
//     it found once, in MusicInit.
//  3. audio/fluid_midi_engine.cpp, LoadSegment, reads and checks the file
//     (standard_midi_file.cpp, midi_file_normaliser.cpp) into a tune;
//     PlaySegment hands it to the synthesizer. Handles only, no lock.
//  4. audio/fluid_synthesizer.cpp, Play, under the mixer's lock: starts
//     FluidSynth's player at once if the synthesizer holds the tune's
//     instruments, else keeps the tune pending and posts FitInstruments to
//     the worker (audio_worker.cpp), which makes a synthesizer with just
//     those instruments cut from the SoundFont (soundfont_subset.cpp) and
//     starts the player. Either way the device is woken.
//  5. audio/audio_mixer.cpp and sdl_audio_output.cpp, as for a clip:
//     FluidSynthesizer::MixInto renders each block in the callback.
//
// HOW THE AUDIO STARTS AND ENDS
//  1. main.cpp makes a SoundModuleHost, and Module1 and modDXMusic that ask
//     it for the module's player and engine (none yet: clips are dropped,
//     the music stays down). The window opens at once.
//  2. On the window's first frame, main.cpp calls SoundModuleHost::Open:
//     the thread "audio-open" (sound_module_host.cpp) dlopens
//     libwirangga-audio.so, makes an AudioSystem through its one export
//     (sound_module_entry.cpp), hands it out and calls Start.
//  3. AudioSystem::Start (audio_system.cpp) starts the keeper of the device
//     (sdl_audio_output.cpp, resting until a sound), and posts to the
//     worker the SoundFont's load (fluid_synthesizer.cpp) and the clips'
//     decoding (sfx_voice.cpp).
//  4. Once the SoundFont's load is over, the worker runs main.cpp's
//     soundFontReady, which writes to an eventfd that the window's event
//     loop watches (ui/support/cross_thread_call.cpp); the window's thread
//     then calls Form1::StartMusic: the start-up's tune plays (the path
//     above). No thread of the audio's touches Qt.
//  5. When the window closes, main.cpp calls SoundModuleHost::End, which
//     waits at most 40 ms for the opening, then AudioSystem::End: the
//     keeper closes the device and ends, the worker drops its queue and
//     ends. What is still busy then is left running, with all it uses,
//     and main.cpp ends the process with _exit.
//
// THREADS (and who starts and ends them)
//  - The window's thread (Qt's main thread) makes every call of the game:
//    PlaySfx, the music calls, the host's Sfx and Midi. It waits for no
//    other thread except at the end (SoundModuleHost::End, at most 40 ms),
//    only for locks held for moments (below).
//  - "audio-open": started by SoundModuleHost::Open on the first frame;
//    opens, makes, hands out and starts the module, then ends. End joins
//    it, or, past its deadline, leaves it; it co-owns the host's opening
//    state, so it never writes into a host that has gone.
//  - "audio-work" (AudioWorker): started by the first job, in Start. Loads
//    the SoundFont, fits a tune's instruments, decodes the clips ahead, a
//    job at a time. End drops its queue and waits for the job at hand;
//    ~AudioWorker joins it.
//  - "audio-device" (SdlAudioOutput's keeper): started by Start. Opens the
//    device on a sound and closes it after 3 s of silence, as opening can
//    block without limit. Its states: resting, opening, open, finished.
//    End asks it to quit and waits; ~SdlAudioOutput joins it.
//  - SDL's device thread, while the device is open, calls back for each
//    block and mixes, never waiting: a block whose lock is taken is silence.
//    SDL starts and ends it with the device.
//  No other thread: FluidSynth renders on the callback's thread
//  ("synth.cpu-cores" 1) and reads SoundFonts on the worker's alone (its
//  OpenMP team limited to that one thread).
//
// LOCKS, and the order they may be taken in
//  - The mixer's lock (AudioMixer::Guard): what the callback renders: the
//    sources, SfxVoice's clip and its clips decoded ahead,
//    FluidSynthesizer's state, and the peak limiter's gain, which carries
//    from block to block. Window, worker and keeper hold it for
//    moments; the callback only tries it.
//  - The worker's lock: its queue. Taken under the mixer's lock (a tune
//    posting its instruments' fitting): mixer's lock, then worker's; never
//    the other way.
//  - The keeper's lock: the device's state. Held alone.
//  - SDL's audio lock (sdl_audio_output.cpp): SDL's process-wide audio
//    set-up, taken by a keeper alone; in the program there is one keeper,
//    and it never waits (tests may hold two outputs at once).
//  - The host's opening lock: the opening's stage and module. Held alone,
//    for moments, by the window's thread and "audio-open".
//  - The SoundFont loans' lock (soundfont_in_memory.cpp): the process-wide
//    table of SoundFonts lent from memory, which FluidSynth's file
//    callbacks look up while the worker loads one. Held alone; in the
//    program only the worker takes it (tests may hold several workers).
//  - WarnOnce's lock (audio_log.cpp): the warnings said. Held alone.
//  - The start-up call's lock (ui/support/cross_thread_call.cpp): whether
//    the window still listens on the eventfd. Held alone, for moments, by
//    the worker (posting) and the window's thread (at its end).
//  Condition variables: the worker's (job posted, idle), the keeper's
//  (state changed), the host's (opening ended). Atomics: the mixer's waker
//  and its time of the last sound, which the callback writes outside the
//  lock.
//
// WHO WAITS, HOW LONG, AND WHY
//  - The window's thread: for the mixer's lock while a block is mixed (well
//    under a block's 11.6 ms); decoding a clip not yet decoded ahead, about
//    half a millisecond for the longest (its own work, no other thread);
//    at the end, up to 40 ms for the audio's threads.
//  - The worker: for the mixer's lock, for moments; its jobs read the disk
//    (a SoundFont: tens of milliseconds).
//  - The keeper: inside SDL while the device opens or closes (without
//    limit: the sound server may not answer), which is why it is a thread.
//  - The callback: never.
//  - Tests and benches: WaitUntilClipsReady, WaitForDevice, the
//    synthesizer's WaitUntilLoaded and WaitUntilSettled, the host's
//    WaitUntilOpen, each with a limit.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "audio_mixer.h"
#include "fluid_midi_engine.h"
#include "sfx_voice.h"
#include "sound_module.h"

class AudioSystem : public SoundModule {
public:
  // Returns at once: opening the device, loading the SoundFont and decoding
  // the clips run in the background, from here or, deferred, from Start.
  // Without a device everything works and is silent.
  explicit AudioSystem(AudioOptions options);
  // Ends within the options' endWithin; what is still busy then is left
  // running with all it uses.
  ~AudioSystem() override;

  void Start(std::function<void()> soundFontReady = {}) override;
  bool End(std::chrono::steady_clock::time_point deadline) override;
  SfxPlayer& Sfx() override;
  MidiEngine& Midi() override;

  AudioMixer& Mixer();
  SfxVoice& Voice();
  FluidSynthesizer& Synth();
  // Waits, at most `limit`, until the clips are decoded ahead; true when they are.
  bool WaitUntilClipsReady(std::chrono::milliseconds limit);
  // Opens the device now, waiting at most 5 s; true when one plays.
  bool WaitForDevice();
  // Whether the device is open now (it rests while nothing sounds), and how
  // long its last opening and closing took.
  bool DeviceOpen();
  std::chrono::microseconds LastDeviceOpening();
  std::chrono::microseconds LastDeviceClosing();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
