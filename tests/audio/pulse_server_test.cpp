// pulse_server_test.cpp: the audio output played through a PulseAudio server of the test's own, recorded from its null sink.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio_system.h"
#include "manual_clock.h"
#include "mod_dx_music.h"
#include "monitor_recording.h"
#include "sdl_audio_output.h"
#include "test_tunes.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Runs a command under `timeout`, its output thrown away; its exit status.
int RunCommand(std::vector<std::string> args, int seconds) {
  args.insert(args.begin(), {"timeout", "-k", "2", std::to_string(seconds)});
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool OnPath(const std::string& program) {
  return RunCommand({"sh", "-c", "command -v " + program}, 5) == 0;
}

// The sink's monitor, recorded with parec in this process's environment,
// which the suite points at its server.
class MonitorRecording : public monitor_recording::Recording {
public:
  MonitorRecording() : Recording(std::vector<std::string>(environ, environ + EnvironmentSize())) {}

private:
  static std::size_t EnvironmentSize() {
    std::size_t n = 0;
    while (environ[n] != nullptr) ++n;
    return n;
  }
};

using monitor_recording::LoudestWindow;

// A second of 440 Hz at half scale, mono 16-bit at 22050 Hz.
std::vector<std::uint8_t> ToneClip() {
  const std::uint32_t frames = 22050;
  std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                 16, 0, 0, 0, 1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0,
                                 'd', 'a', 't', 'a', 0, 0, 0, 0};
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto s = static_cast<std::int16_t>(16384 * std::sin(2 * M_PI * 440 * i / 22050.0));
    b.push_back(static_cast<std::uint8_t>(s));
    b.push_back(static_cast<std::uint8_t>(s >> 8));
  }
  const std::uint32_t data = frames * 2, riff = data + 36;
  std::memcpy(&b[4], &riff, 4);
  std::memcpy(&b[40], &data, 4);
  return b;
}

constexpr double kHeard = 0.005;    // -46 dBFS RMS
constexpr float kSilent = 1e-4f;    // -80 dBFS peak

class PulseServer : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!OnPath("pulseaudio") || !OnPath("pactl") || !OnPath("parec")) return;
    char pattern[] = "/tmp/wirangga-pulse-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    home_ = new std::string(pattern);
    // A private server: its socket, cookie and state live in this folder only.
    setenv("XDG_RUNTIME_DIR", home_->c_str(), 1);
    setenv("HOME", home_->c_str(), 1);
    unsetenv("PULSE_SERVER");
    // The server also goes by itself 20 s after its last client, should this
    // test die before it can ask it to.
    if (RunCommand({"pulseaudio", "--daemonize=yes", "--exit-idle-time=20", "-n",
             "--load=module-null-sink sink_name=test", "--load=module-native-protocol-unix"},
            20) != 0) {
      return;
    }
    for (int attempt = 0; attempt < 50 && !up_; ++attempt) {
      up_ = RunCommand({"pactl", "info"}, 5) == 0;
      if (!up_) std::this_thread::sleep_for(100ms);
    }
    up_ = up_ && RunCommand({"pactl", "set-default-sink", "test"}, 5) == 0;
  }

  static void TearDownTestSuite() {
    if (home_ == nullptr) return;
    if (RunCommand({"pactl", "exit"}, 10) != 0) {
      std::ifstream pidFile(*home_ + "/pulse/pid");
      pid_t pid = 0;
      if (pidFile >> pid && pid > 0) kill(pid, SIGTERM);
    }
    std::error_code ignored;
    std::filesystem::remove_all(*home_, ignored);
    delete home_;
    home_ = nullptr;
  }

  void SetUp() override {
    if (!OnPath("pulseaudio")) GTEST_SKIP() << "pulseaudio is not installed";
    ASSERT_TRUE(up_) << "the PulseAudio server did not start";
  }

  static inline std::string* home_ = nullptr;
  static inline bool up_ = false;
};

TEST_F(PulseServer, AClipAndATuneAreHeardAndStoppingTheMusicSilencesIt) {
  const std::string musicDir = *home_ + "/Music/";
  std::filesystem::create_directory(musicDir);
  test_tunes::Write(musicDir + "Music1.mid", test_tunes::Chord(20));

  MonitorRecording monitor;
  ASSERT_TRUE(monitor.Start());
  AudioOptions options;
  options.driver = "pulseaudio";
  options.endWithin = 2min;
  AudioSystem audio(options);
  ASSERT_TRUE(audio.WaitForDevice());

  // Nothing asked yet: the sink is silent.
  std::size_t mark = monitor.Frames();
  EXPECT_LT(test_tunes::Peak(monitor.After(mark, AudioMixer::kRate / 2)), kSilent);

  // A clip.
  const std::vector<std::uint8_t> clip = ToneClip();
  mark = monitor.Frames();
  audio.Sfx().Play(clip.data(), clip.size());
  EXPECT_GT(LoudestWindow(monitor.After(mark, AudioMixer::kRate * 2)), kHeard);

  // A tune, started the way the start-up does it.
  modDXMusic music(audio.Midi());
  music.MusicDir = musicDir;
  music.SongFile[1] = "Music1.mid";
  music.Volume = 75;
  mark = monitor.Frames();
  music.MusicInit();
  music.MusicLoad(1);
  music.MusicVolume(music.Volume);
  music.MusicPlay();
  ASSERT_TRUE(music.MusicReady);
  EXPECT_GT(LoudestWindow(monitor.After(mark, AudioMixer::kRate * 2)), kHeard);

  // "&Off": the music stops; after the server's own latency the sink falls
  // silent and stays so.
  music.MusicStop();
  mark = monitor.Frames();
  const std::vector<float> after = monitor.After(mark, AudioMixer::kRate * 2);
  ASSERT_EQ(after.size(), std::size_t{4} * AudioMixer::kRate);
  const std::vector<float> lastSecond(after.begin() + 2 * AudioMixer::kRate, after.end());
  EXPECT_LT(test_tunes::Peak(lastSecond), kSilent);
  monitor.Stop();
}


// Streams of this program open on the server now.
int OpenStreams() {
  char path[] = "/tmp/wirangga-streams-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return -1;
  close(fd);
  const int status = RunCommand({"sh", "-c", std::string("pactl list short sink-inputs > ") + path}, 5);
  std::ifstream in(path);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  std::remove(path);
  return status == 0 ? lines : -1;
}

// Waits, at most `limit`, until `streams` streams are open; the last count.
int WaitForStreams(int streams, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int now = OpenStreams();
  while (now != streams && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    now = OpenStreams();
  }
  return now;
}

// Silence closes the stream once it has lasted kRestAfter on the audio's
// clock, and not before; the next clip opens it again and is heard, its
// head included. The clock is the test's, so the seconds pass at once.
TEST_F(PulseServer, TheStreamClosesAfterASilenceAndTheNextClipOpensItAgain) {
  MonitorRecording monitor;
  ASSERT_TRUE(monitor.Start());
  ManualClock clock;
  AudioOptions options;
  options.driver = "pulseaudio";
  options.endWithin = 2min;
  options.clock = clock.Clock();
  AudioSystem audio(options);
  EXPECT_EQ(WaitForStreams(0, 1s), 0) << "a stream opened with nothing to play";
  ASSERT_TRUE(audio.WaitForDevice());
  EXPECT_EQ(WaitForStreams(1, 5s), 1);

  // A silence a moment short of the rest: the device looks at it some
  // sixty times and stays open.
  clock.Advance(SdlAudioOutput::kRestAfter - 10ms);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(audio.DeviceOpen()) << "the device rested before the silence was long enough";
  EXPECT_EQ(OpenStreams(), 1);

  clock.Advance(10ms);
  EXPECT_EQ(WaitForStreams(0, 5s), 0) << "the stream stayed open in silence";
  EXPECT_FALSE(audio.DeviceOpen());

  const std::vector<std::uint8_t> clip = ToneClip();
  const std::size_t mark = monitor.Frames();
  audio.Sfx().Play(clip.data(), clip.size());
  const std::vector<float> heard = monitor.After(mark, AudioMixer::kRate * 3);
  EXPECT_GT(LoudestWindow(heard), kHeard);
  EXPECT_EQ(OpenStreams(), 1);
  monitor.Stop();
}

}  // namespace
