// audio_bench.cpp: prints how fast the synthesizer renders, what the mixing callback costs, and how soon an effect is heard.
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio_system.h"
#include "private_pulse.h"
#include "mod_dx_music.h"
#include "module1.h"
#include "test_tunes.h"

namespace {

using Clock = std::chrono::steady_clock;
// Frames in each block the offline loops mix; CallbackShare and EffectLatency pace one block every
// kPeriod / AudioMixer::kRate seconds, as a device with this period would.
constexpr int kPeriod = 512;

// CPU time of the calling thread alone, so sleeps and the work of other threads are left out of
// every figure taken with it.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec * 1e-9;
}

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// No device is opened, so the mixer runs only when these loops pull blocks from it; clips are
// looked up by id in the "sounds" folder.
AudioOptions Offline() {
  AudioOptions options;
  options.openDevice = false;
  options.clipImage = [](int id) { return FindClip("sounds", id); };
  return options;
}

// A busy piece beside the built tunes: four parts of sixteenth notes over
// a held pad, two minutes at 150 beats a minute.
test_tunes::Bytes BusyTune() {
  // Track 0 holds only the tempo, 400000 microseconds a quarter note, which is 150 beats a minute.
  std::vector<test_tunes::Track> tracks(1);
  tracks[0].Tempo(400000);
  const std::uint8_t programs[] = {12, 13, 11, 115};
  for (std::uint8_t part = 0; part < 4; ++part) {
    test_tunes::Track track;
    track.Program(part, programs[part]);
    for (std::uint32_t i = 0; i < 1200; ++i) {
      // 1200 notes 120 ticks apart span 144000 ticks, the same as the pad's 75 bars of 1920. Each
      // part walks 14 keys with a stride of 3 + part, on its own channel. For example, part 1 at i
      // = 5 gives 48 + 7 + 20 % 14 = 61; the keys run from 48 to 82.
      track.Note(i * 120, 110, static_cast<std::uint8_t>(48 + part * 7 + (i * (3 + part)) % 14), 90, part);
    }
    tracks.push_back(track);
  }
  test_tunes::Track pad;
  pad.Program(4, 89);
  for (std::uint32_t bar = 0; bar < 75; ++bar) {
    // 0x94 and 0x84 are note-on and note-off on channel 4, so each chord is held for 1900 of every
    // 1920 ticks.
    for (std::uint8_t key : {45, 52, 57}) pad.Event(bar * 1920, {0x94, key, 70});
    for (std::uint8_t key : {45, 52, 57}) pad.Event(bar * 1920 + 1900, {0x84, key, 0});
  }
  tracks.push_back(pad);
  // Every track must end with End of Track, or the file is not a well-formed Standard MIDI File.
  for (test_tunes::Track& track : tracks) track.End(track.Now());
  return test_tunes::File(tracks);
}

// The music player over one audio system, with the tunes of one folder.
struct Player {
  // `audio` must outlive the Player. Song names are appended to MusicDir as they stand, which is
  // why callers pass the folder with a trailing "/".
  Player(AudioSystem& audio, const std::string& folder) : audio(audio), music(audio.Midi()) {
    music.MusicDir = folder;
    for (int i = 1; i <= 4; ++i) music.SongFile[i] = "Music" + std::to_string(i) + ".mid";
  }
  // True only when the tune was loaded and is playing once the calls below have run, in this
  // order.
  bool Start(int n) {
    // MusicInit no longer waits for the SoundFont; the figures are of the
    // synthesizer at work, so it is in first.
    audio.Synth().WaitUntilLoaded();
    music.MusicInit();
    music.MusicLoad(static_cast<std::uint8_t>(n));
    music.MusicVolume(75);
    music.MusicPlay();
    return music.MusicReady && Playing();
  }
  bool Playing() {
    return audio.Midi().IsPlaying(music.Performance(), music.Segment(), music.SegmentState());
  }
  AudioSystem& audio;
  modDXMusic music;
};

// A fresh AudioSystem for each tune, so no tune inherits another's state. For example, 120 s
// rendered in 1.5 s of CPU prints 80 x.
void RenderSpeed(const std::string& folder, const std::vector<int>& tunes) {
  for (int n : tunes) {
    AudioSystem audio(Offline());
    Player player(audio, folder);
      if (!player.Start(n)) {
      std::printf("  Music%d.mid: could not be played\n", n);
      continue;
    }
    // Interleaved stereo: two floats for each frame.
    std::vector<float> block(2 * kPeriod);
    long frames = 0;
    const double cpu = ThreadCpuSeconds();
    // Stops when the tune ends, or after 600 seconds of frames if it never does.
    while (player.Playing() && frames < 600L * AudioMixer::kRate) {
      audio.Mixer().Mix(block.data(), kPeriod);
      frames += kPeriod;
    }
    const double used = ThreadCpuSeconds() - cpu;
    const double seconds = double(frames) / AudioMixer::kRate;
    std::printf("  Music%d.mid: %.1f s of music rendered in %.3f s of CPU: %.0f x real time\n", n, seconds, used,
                seconds / used);
  }
}

// A device's pace: one block every period, on a thread of its own.
void CallbackShare(const std::string& folder, int n) {
  AudioSystem audio(Offline());
  Player player(audio, folder);
  if (!player.Start(n)) return;
  std::vector<float> block(2 * kPeriod);
  const double period = double(kPeriod) / AudioMixer::kRate;
  double busy = 0, worst = 0;
  const auto start = Clock::now();
  int blocks = 0;
  // Eight seconds' worth of blocks.
  const int total = static_cast<int>(8 / period);
  for (; blocks < total; ++blocks) {
    // Deadlines are counted from `start` rather than from the last wake, so the time spent mixing
    // does not stretch the pace.
    std::this_thread::sleep_until(start + std::chrono::duration<double>(blocks * period));
    const double cpu = ThreadCpuSeconds();
    audio.Mixer().Mix(block.data(), kPeriod);
    const double used = ThreadCpuSeconds() - cpu;
    busy += used;
    worst = std::max(worst, used);
  }
  // Busy CPU over wall time is the share of one core; 0.2 s of CPU over 8 s prints 2.50 %.
  const double wall = Since(start);
  std::printf("  mixing callback while Music%d.mid plays: %.2f %% of a core on average (%d blocks of %d frames;"
              " longest block %.3f ms of a %.2f ms period)\n",
              n, 100 * busy / wall, blocks, kPeriod, worst * 1e3, period * 1e3);
}

// A thread plays the device, mixing one block a period, while this thread requests clips. The
// device thread stamps the first block after which the voice has fewer frames left than its clip
// holds, which means the clip has begun to leave the mixer.
void EffectLatency() {
  AudioSystem audio(Offline());
  audio.WaitUntilClipsReady(std::chrono::minutes(1));
  Module1 module(audio.Sfx());
  std::atomic<bool> running{true};
  // `armed` is set before the request, so the first block that mixes the clip is the one stamped.
  // `heardAt` holds a steady-clock count, so the time crosses threads as one atomic integer.
  std::atomic<bool> armed{false};
  std::atomic<long long> heardAt{0};
  const double period = double(kPeriod) / AudioMixer::kRate;
  std::thread device([&] {
    std::vector<float> block(2 * kPeriod);
    const auto start = Clock::now();
    for (int i = 0; running; ++i) {
      std::this_thread::sleep_until(start + std::chrono::duration<double>(i * period));
      audio.Mixer().Mix(block.data(), kPeriod);
      if (armed && audio.Voice().FramesLeft() < audio.Voice().ClipFrames()) {
        heardAt = Clock::now().time_since_epoch().count();
        armed = false;
      }
    }
  });
  // A fixed seed makes runs repeatable. The 0 to 20 ms jitter moves requests across block
  // boundaries, so the latencies sample the whole period.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> phase(0, 20000);
  std::vector<double> latencies, calls;
  for (int trial = 0; trial < 60; ++trial) {
    // The silence wait that follows lets each new clip start from its full length, so the device
    // thread's test sees only that clip.
    std::this_thread::sleep_for(std::chrono::microseconds(150000 + phase(random)));
    while (audio.Voice().FramesLeft() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto asked = Clock::now();
    armed = true;
    module.PlaySfx(trial % 2 ? 4 : 1);
    calls.push_back(Since(asked));
    while (armed) std::this_thread::sleep_for(std::chrono::microseconds(200));
    // Both points are steady-clock counts since the same epoch.
    latencies.push_back(std::chrono::duration<double>(Clock::duration(heardAt.load()) - asked.time_since_epoch()).count());
  }
  // The device thread leaves after its current block, then joins.
  running = false;
  device.join();
  auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return sum / v.size();
  };
  std::printf("  PlaySfx(1 or 4) returns after %.0f us on average (longest %.0f us)\n", mean(calls) * 1e6,
              *std::max_element(calls.begin(), calls.end()) * 1e6);
  std::printf("  from PlaySfx to its first sample leaving the mixer: %.2f ms on average, longest %.2f ms"
              " (period %.2f ms)\n",
              mean(latencies) * 1e3, *std::max_element(latencies.begin(), latencies.end()) * 1e3, period * 1e3);
}

// Each clip once decoded ahead by the audio system; the request then only
// copies the image and swaps the clip in.
void EffectCallTimes() {
  // No clip wait here, only two seconds of sleep; each id from 1 to 6 is requested 20 times and
  // the longest call is kept.
  AudioSystem audio(Offline());
  Module1 module(audio.Sfx());
  std::this_thread::sleep_for(std::chrono::seconds(2));
  std::printf("  PlaySfx(n) returns after:");
  for (int id = 1; id <= 6; ++id) {
    double longest = 0;
    for (int i = 0; i < 20; ++i) {
      const auto asked = Clock::now();
      module.PlaySfx(static_cast<std::int16_t>(id));
      longest = std::max(longest, Since(asked));
    }
    std::printf(" %d: %.0f us%s", id, longest * 1e6, id < 6 ? "," : " (longest of 20 each)\n");
  }
}

// Runs before main pins the process to one core. No WaitUntilLoaded comes first, so MusicInit's
// wait for the SoundFont is part of the time.
void FirstMidiCallWait() {
  const auto start = Clock::now();
  AudioSystem audio(Offline());
  const double constructed = Since(start);
  modDXMusic music(audio.Midi());
  const auto init = Clock::now();
  music.MusicInit();
  std::printf("  AudioSystem() returns after %.2f ms; a MusicInit right after it waits %.1f ms for the SoundFont (%s)\n",
              constructed * 1e3, Since(init) * 1e3, audio.Synth().SoundFontPath().c_str());
}

// A clip through a real device on a private PulseAudio server: how soon its
// first frames are mixed into a block for the server (SDL hands each block
// on as the callback returns), with the device open and after it has
// rested, and how long opening and closing take.
void DeviceLatency() {
  private_pulse::Server pulse;
  if (!pulse.Up()) {
    std::printf("  no PulseAudio server could be started: left out\n");
    return;
  }
  // Must come before the AudioSystem is built, so that its device opens on this server.
  pulse.UseInThisProcess();
  AudioOptions options;
  options.driver = "pulseaudio";
  options.clipImage = [](int id) { return FindClip("sounds", id); };
  AudioSystem audio(options);
  Module1 module(audio.Sfx());
  audio.WaitUntilClipsReady(std::chrono::minutes(1));
  // Polls every 0.1 ms until the voice has mixed a frame of the clip, giving up after 5 s; returns
  // the seconds taken.
  auto firstFrames = [&](std::int16_t clip) {
    const auto asked = Clock::now();
    module.PlaySfx(clip);
    while (audio.Voice().FramesLeft() == audio.Voice().ClipFrames() && Since(asked) < 5) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return Since(asked);
  };
  // Waits up to 10 s for the audio system to close its idle device.
  auto waitForRest = [&] {
    const auto start = Clock::now();
    while (audio.DeviceOpen() && Since(start) < 10) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return sum / v.size();
  };
  auto longest = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
  // The period the device was opened with, AudioOptions' own default.
  const double period = double(options.periodFrames) / AudioMixer::kRate;

  // Open and past the server's first pull (see below): clips every 150-170 ms.
  audio.WaitForDevice();
  // One clip and then 2.5 s of sleep, so that the timed trials start after the server's first
  // pull.
  firstFrames(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  std::mt19937 random(11);
  std::uniform_int_distribution<int> phase(0, 20000);
  std::vector<double> open;
  for (int trial = 0; trial < 40; ++trial) {
    std::this_thread::sleep_for(std::chrono::microseconds(150000 + phase(random)));
    open.push_back(firstFrames(trial % 2 ? 4 : 1));
  }
  std::printf("  device open: PlaySfx to its first frames mixed for the server %.2f ms on average, longest %.2f ms"
              " (period %.2f ms)\n",
              mean(open) * 1e3, longest(open) * 1e3, period * 1e3);

  std::vector<double> rested, opening, closing, second;
  for (int trial = 0; trial < 6; ++trial) {
    waitForRest();
    // Converted to seconds like the other figures, so these counts are taken as microseconds.
    closing.push_back(audio.LastDeviceClosing().count() * 1e-6);
    // This clip reopens the rested device; the opening time is read only after it has sounded.
    rested.push_back(firstFrames(4));
    opening.push_back(audio.LastDeviceOpening().count() * 1e-6);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    second.push_back(firstFrames(4));
  }
  std::printf("  after a rest: %.2f ms on average, longest %.2f ms (target 30 ms); opening the device took %.2f ms"
              " on average, longest %.2f ms; closing it %.2f ms on average, longest %.2f ms\n",
              mean(rested) * 1e3, longest(rested) * 1e3, mean(opening) * 1e3, longest(opening) * 1e3,
              mean(closing) * 1e3, longest(closing) * 1e3);
  std::printf("  a second clip 200 ms after the one that ended a rest: %.1f ms on average, longest %.1f ms (the"
              " server's null sink takes the first blocks of a new stream and pulls again only after its own"
              " buffer of about 2 s)\n",
              mean(second) * 1e3, longest(second) * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  // "device" runs only the PulseAudio measurement.
  if (argc > 1 && std::string(argv[1]) == "device") {
    std::printf("Sound effect latency through a PulseAudio server:\n");
    DeviceLatency();
    return 0;
  }
  std::printf("Start-up:\n");
  FirstMidiCallWait();

  // From here on one core for everything.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(0, &one);
  // Pid 0 is the calling thread. Threads created after this inherit its mask, so the audio
  // system's threads and EffectLatency's device thread all share core 0.
  sched_setaffinity(0, sizeof one, &one);

  // One folder per process id, so runs side by side do not collide; it is removed at the end.
  const std::string scratch = std::filesystem::temp_directory_path() / ("wirangga-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  test_tunes::Write(scratch + "/Music1.mid", BusyTune());

  std::printf("Synthesis on one core (target: at least 50 x real time):\n");
  // The built tunes' folder, set when the program is compiled.
  const std::string built = WIRANGGA_TUNE_DIR;
  std::vector<int> present;
  // Only the tunes that exist are measured.
  for (int n = 1; n <= 4; ++n) {
    if (std::filesystem::is_regular_file(built + "/Music" + std::to_string(n) + ".mid")) present.push_back(n);
  }
  RenderSpeed(built + "/", present);
  std::printf("  a busy test piece (4 parts of sixteenths over a pad):\n");
  // BusyTune was written as Music1.mid, so it is tune 1 in the scratch folder.
  RenderSpeed(scratch + "/", {1});
  std::printf("Mixing callback (target: under 3 %% of a core):\n");
  for (int n : present) CallbackShare(built + "/", n);
  std::printf("  the busy test piece:\n");
  CallbackShare(scratch + "/", 1);
  std::printf("Sound effect latency (target: at most one period, under 12 ms at 512 frames):\n");
  EffectLatency();
  EffectCallTimes();
  std::printf("Sound effect latency through a PulseAudio server:\n");
  DeviceLatency();
  std::filesystem::remove_all(scratch);
  return 0;
}
