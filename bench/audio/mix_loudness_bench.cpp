// mix_loudness_bench.cpp: prints each phase of play's loudness and true peak, the plain clamp's mix beside the limiter's, and what each costs a block.
//
// The phases: each tune alone, the effects of a quick game alone, and the
// effects over each tune. The music is rendered by FluidSynth at the game's
// volume setting, the effects by the effect voice, each on its own; then the
// sum goes once through a clamp to full scale (the mix as it was) and once
// through the mixer (the mix as it is).
//
// With "device": the same game over tune 1 played in real time through the
// device onto a private PulseAudio server's null sink and recorded from its
// monitor, as the player's system hears it (the mix as it is only).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio_system.h"
#include "module1.h"
#include "loudness_meter.h"
#include "mod_dx_music.h"
#include "module1.h"
#include "monitor_recording.h"
#include "offline_audio.h"
#include "private_pulse.h"
#include "peak_limiter.h"
#include "sfx_voice.h"

namespace {

using Signal = std::vector<float>;
constexpr int kRate = AudioMixer::kRate;

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Starts tune n at the game's volume setting.
void StartTune(modDXMusic& music, int n) {
  music.MusicDir = std::string(WIRANGGA_TUNE_DIR) + "/";
  for (int i = 1; i <= 4; ++i) music.SongFile[i] = "Music" + std::to_string(i) + ".mid";
  music.MusicInit();
  music.MusicLoad(static_cast<std::uint8_t>(n));
  music.MusicVolume(75);
  music.MusicPlay();
}

// Tune n from its start, until it ends or `seconds` have passed.
Signal Tune(int n, double seconds) {
  AudioSystem audio(OfflineAudio());
  audio.Synth().WaitUntilLoaded();
  modDXMusic music(audio.Midi());
  StartTune(music, n);
  Signal out = Pull(audio, Frames(1));
  while (out.size() / 2 < static_cast<std::size_t>(Frames(seconds)) &&
         audio.Midi().IsPlaying(music.Performance(), music.Segment(), music.SegmentState())) {
    const Signal more = Pull(audio.Mixer(), Frames(1));
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

// A quick keyboard game's effects: play opens, twelve moves (a stone is
// chosen, then eight stones are dropped 200 ms apart, each clack cutting
// the last), and the game is won. Each clip starts on a device block, as a
// request does, and cuts off the one before, as in the voice.
struct Request {
  double at;  // seconds from the start
  std::int16_t clip;
};

std::vector<Request> GameRequests() {
  std::vector<Request> requests = {{0.0, 2}};
  double at = 4.5;
  for (int move = 0; move < 12; ++move) {
    requests.push_back({at, 4});
    for (int stone = 0; stone < 8; ++stone) requests.push_back({at + 0.3 + 0.2 * stone, 1});
    at += 2.4;
  }
  requests.push_back({at, 3});
  return requests;
}

// Room after the last request for the clip it plays.
constexpr double kLastClip = 3.5;

Signal GameEffects() {
  const std::vector<Request> requests = GameRequests();
  const int total = Frames(requests.back().at + kLastClip);

  std::vector<std::vector<std::uint8_t>> images(7);
  for (int id = 1; id <= 6; ++id) images[static_cast<std::size_t>(id)] = FindClip("sounds", id);
  AudioMixer mixer;
  SfxVoice voice(mixer);
  Signal out(2 * static_cast<std::size_t>(total), 0.0f);
  std::size_t next = 0;
  for (int done = 0; done < total; done += kDeviceBlock) {
    while (next < requests.size() && Frames(requests[next].at) <= done) {
      const auto& image = images[static_cast<std::size_t>(requests[next++].clip)];
      voice.Play(image.data(), image.size());
    }
    // Straight from the voice, before the mixer's last stage.
    AudioMixer::Guard guard(mixer);
    if (voice.Sounding()) voice.MixInto(out.data() + 2 * done, std::min(kDeviceBlock, total - done));
  }
  return out;
}

Signal Sum(const Signal& a, const Signal& b) {
  Signal out(std::max(a.size(), b.size()), 0.0f);
  for (std::size_t i = 0; i < a.size(); ++i) out[i] += a[i];
  for (std::size_t i = 0; i < b.size(); ++i) out[i] += b[i];
  return out;
}

Signal Clamped(Signal mix) {
  for (float& s : mix) s = std::clamp(s, -1.0f, 1.0f);
  return mix;
}

// Plays a prepared signal once through the mixer.
class SignalSource : public AudioSource {
public:
  explicit SignalSource(const Signal& signal) : signal_(signal) {}
  void MixInto(float* stereo, int frames) override {
    for (int i = 0; i < 2 * frames && at_ < signal_.size(); ++i) stereo[i] += signal_[at_++];
  }
  bool Sounding() const override { return at_ < signal_.size(); }

private:
  const Signal& signal_;
  std::size_t at_ = 0;
};

Signal Mixed(const Signal& sum) {
  AudioMixer mixer;
  SignalSource source(sum);
  mixer.AddSource(&source);
  return Pull(mixer, static_cast<int>(sum.size() / 2));
}

int FullScale(const Signal& mix) {
  return static_cast<int>(std::count_if(mix.begin(), mix.end(), [](float s) { return std::abs(s) >= 1.0f; }));
}

void Row(const std::string& phase, const Signal& sum) {
  const Signal before = Clamped(sum);
  const Signal after = Mixed(sum);
  const double lufsBefore = loudness::IntegratedLufs(before, kRate);
  const double lufsAfter = loudness::IntegratedLufs(after, kRate);
  std::printf("%-22s %8.1f %8.1f %6d | %8.1f %8.1f %6d | %+6.2f\n", phase.c_str(), lufsBefore,
              loudness::Decibels(loudness::TruePeak(before)), FullScale(before), lufsAfter,
              loudness::Decibels(loudness::TruePeak(after)), FullScale(after), lufsAfter - lufsBefore);
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec * 1e-9;
}

// Microseconds of CPU a device block costs: the clamp, and the limiter.
void Cost(const char* what, const Signal& sum) {
  constexpr int kRounds = 5;
  Signal work = sum;
  const int blocks = static_cast<int>(sum.size() / 2 / kDeviceBlock);
  double clamp = 0, limit = 0;
  for (int round = 0; round < kRounds; ++round) {
    work = sum;
    double start = ThreadCpuSeconds();
    for (int b = 0; b < blocks; ++b) {
      float* block = work.data() + 2 * b * kDeviceBlock;
      for (int i = 0; i < 2 * kDeviceBlock; ++i) block[i] = std::clamp(block[i], -1.0f, 1.0f);
    }
    clamp += ThreadCpuSeconds() - start;
    work = sum;
    PeakLimiter limiter(kRate);
    start = ThreadCpuSeconds();
    for (int b = 0; b < blocks; ++b) limiter.Process(work.data() + 2 * b * kDeviceBlock, kDeviceBlock);
    limit += ThreadCpuSeconds() - start;
  }
  const double perBlock = 1e6 / (double(kRounds) * blocks);
  const double blockMicros = 1e6 * kDeviceBlock / kRate;
  std::printf("%-40s clamp %6.2f us, limiter %6.2f us (%.2f%% of the block)\n", what, clamp * perBlock,
              limit * perBlock, 100 * limit * perBlock / blockMicros);
}

// Music alone, the game over it, the game alone, each played in real time
// through the device and recorded from the sink.
void Device() {
  private_pulse::Server pulse;
  if (!pulse.Up()) {
    std::printf("no PulseAudio server could be started: left out\n");
    return;
  }
  pulse.UseInThisProcess();
  const std::vector<Request> requests = GameRequests();
  const double game = requests.back().at + kLastClip;
  constexpr double kMusicAlone = 10;
  monitor_recording::Recording monitor(pulse.Env(), static_cast<int>(kMusicAlone + 2 * game + 30));
  if (!monitor.Start()) {
    std::printf("parec could not be started: left out\n");
    return;
  }
  AudioOptions options;
  options.driver = "pulseaudio";
  options.clipImage = [](int id) { return FindClip("sounds", id); };
  AudioSystem audio(options);
  audio.WaitForDevice();
  audio.Synth().WaitUntilLoaded();
  audio.WaitUntilClipsReady(std::chrono::minutes(1));
  Module1 module(audio.Sfx());
  modDXMusic music(audio.Midi());
  auto play = [&] {
    const auto start = std::chrono::steady_clock::now();
    for (const Request& request : requests) {
      std::this_thread::sleep_until(start + std::chrono::duration<double>(request.at));
      module.PlaySfx(request.clip);
    }
    std::this_thread::sleep_until(start + std::chrono::duration<double>(game));
  };
  auto row = [](const char* phase, const Signal& heard) {
    std::printf("%-22s %8.1f %8.1f %6d\n", phase, loudness::IntegratedLufs(heard, kRate),
                loudness::Decibels(loudness::TruePeak(heard)), FullScale(heard));
  };
  std::printf("Recorded from the sink (%s):\n%-22s %8s %8s %6s\n", "tune 1, the mix as it is", "phase", "LUFS",
              "dBTP", "full");
  StartTune(music, 1);
  std::size_t mark = monitor.Frames();
  std::this_thread::sleep_for(std::chrono::duration<double>(kMusicAlone));
  row("music 1 alone", monitor.After(mark, static_cast<std::size_t>(Frames(kMusicAlone))));
  mark = monitor.Frames();
  play();
  row("effects over music 1", monitor.After(mark, static_cast<std::size_t>(Frames(game))));
  music.MusicStop();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  mark = monitor.Frames();
  play();
  row("effects alone", monitor.After(mark, static_cast<std::size_t>(Frames(game))));
  monitor.Stop();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "device") {
    Device();
    return 0;
  }
  const Signal effects = GameEffects();
  const double seconds = double(effects.size() / 2) / kRate;
  std::printf("Effects: a quick game of %.1f s. Tunes at the volume setting 75.\n\n", seconds);
  std::printf("%-22s %-24s | %-24s | %s\n", "", "clamp (before)", "limiter (after)", "");
  std::printf("%-22s %8s %8s %6s | %8s %8s %6s | %6s\n", "phase", "LUFS", "dBTP", "full", "LUFS", "dBTP", "full",
              "dLU");
  std::vector<Signal> tunes;
  for (int n = 1; n <= 4; ++n) {
    tunes.push_back(Tune(n, 600));
    Row("music " + std::to_string(n) + " alone", tunes.back());
  }
  Row("effects alone", effects);
  Signal loudest;
  for (int n = 1; n <= 4; ++n) {
    const Signal& tune = tunes[static_cast<std::size_t>(n - 1)];
    const Signal opening(tune.begin(), tune.begin() + static_cast<std::ptrdiff_t>(std::min(tune.size(), effects.size())));
    const Signal sum = Sum(opening, effects);
    Row("effects over music " + std::to_string(n), sum);
    if (loudest.empty() || loudness::TruePeak(sum) > loudness::TruePeak(loudest)) loudest = sum;
  }
  std::printf("\n(full: samples at full scale. The tunes alone are measured whole, and under the\n"
              "effects from their start. Each tune is rendered once, through the mixer, which\n"
              "leaves it as it is while its true peak stays under the limiter's %.1f dBTP.)\n",
              loudness::Decibels(PeakLimiter::kCeiling));
  std::printf("\nCPU per %d-frame block (%.0f us of sound):\n", kDeviceBlock, 1e6 * kDeviceBlock / kRate);
  Cost("the loudest mix above", loudest);
  // Every block over the ceiling: the limiter's most.
  Signal louder = loudest;
  for (float& s : louder) s *= 4.0f;
  Cost("the same 12 dB louder, limited throughout", louder);
  return 0;
}
