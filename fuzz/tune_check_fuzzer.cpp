// tune_check_fuzzer.cpp: feeds the same bytes to the tune check and to FluidSynth's player, and stops at any disagreement.
//
// What the music engine does with a tune file is done here too: the bytes are
// checked and rewritten for FluidSynth (NormaliseStandardMidiFile, as
// LoadSegment does), and an accepted tune is given to a new player with
// fluid_player_add_mem, played once with the sample timing source and
// rendered with fluid_synth_write_float in device-sized blocks. A playback
// callback records every event the player sends and the tick it had reached.
// The run fails when FluidSynth logs an error, refuses the tune, sends an
// event the check did not read, sends one early or a block late, stops before
// the check's last tick, or never stops; and on any sanitizer report.
// No SoundFont is loaded: the player's progress is what is compared.
#include <fluidsynth.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fluid_synth_settings.h"
#include "midi_file_normaliser.h"
#include "standard_midi_file.h"

namespace {

constexpr int kRate = 44100;    // the mixer's rate
constexpr int kBlock = 512;     // the device's block
// Tunes longer than this are followed this far only: most of what a fuzzer
// makes would otherwise play for days.
constexpr double kFollowSeconds = 120.0;
// How long after its nominal end the player may take to report it is done:
// FluidSynth waits two seconds for the last notes to fade. It also takes up
// a new tempo only at the render step after its tick, and each quickening
// can so cost up to a step (64 frames, about 1.5 ms) of the time left.
constexpr double kEndSlack = 2.25;
constexpr double kSlackPerTempo = 0.003;

std::string logged;  // errors FluidSynth logged during the current input

void Log(int level, const char* message, void*) {
  // Without a SoundFont no channel has an instrument: not the tune's fault.
  if (level == FLUID_WARN && std::string_view(message).starts_with("No preset found")) return;
  logged += level == FLUID_PANIC ? "panic: " : level == FLUID_ERR ? "error: " : "warning: ";
  logged += message;
  logged += '\n';
}

[[noreturn]] void Disagree(const std::string& what) {
  std::fprintf(stderr, "tune check and FluidSynth disagree: %s\n%s", what.c_str(), logged.c_str());
  std::abort();
}

// FluidSynth's sample timer counts rendered frames in 32 bits: a player
// started near 2^32 frames (27 hours at 44.1 kHz) sees its clock jump and
// stalls. That is the synthesizer's lifetime, not the tune's, so a fuzzing
// run that renders days of audio starts a new synthesizer well before
// (2^30 frames, 6.8 hours).
constexpr long long kFramesPerSynth = 1ll << 30;

fluid_settings_t* settings = nullptr;
fluid_synth_t* synth = nullptr;
long long synthFrames = 0;

fluid_synth_t* Synth() {
  if (synth != nullptr && synthFrames < kFramesPerSynth) return synth;
  if (synth != nullptr) delete_fluid_synth(synth);
  if (settings == nullptr) {
    fluid_set_log_function(FLUID_PANIC, Log, nullptr);
    fluid_set_log_function(FLUID_ERR, Log, nullptr);
    fluid_set_log_function(FLUID_WARN, Log, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    // The game's synthesizer, without the effects, which the events sent
    // do not depend on and which only slow the rendering down.
    settings = fluid_synth_settings::NewSettings();
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
  }
  synth = new_fluid_synth(settings);
  synthFrames = 0;
  if (synth == nullptr) Disagree("no synthesizer");
  return synth;
}

// One event as the player should send it: fluid_midi_event_t's fields.
struct Expected {
  std::uint32_t tick;
  int type;
  int channel;
  int param1;
  int param2;
};

std::vector<Expected> ExpectedEvents(const MidiFileReading& reading, const std::uint8_t* bytes) {
  std::vector<Expected> out;
  for (const MidiFileEvent& event : reading.events) {
    const std::uint8_t* data = bytes + event.at;
    if (event.status == 0xFF) {
      // The player passes a tempo on as well, after taking it up itself.
      out.push_back({event.tick, 0x51, 0, data[0] << 16 | data[1] << 8 | data[2], 0});
      continue;
    }
    if (event.status == 0xF0) {
      out.push_back({event.tick, 0xF0, 0, -1, -1});
      continue;
    }
    const int type = event.status & 0xF0;
    int p1 = data[0];
    int p2 = event.length > 1 ? data[1] : 0;
    if (type == 0xE0) {
      p1 = data[1] << 7 | data[0];
      p2 = 0;
    }
    out.push_back({event.tick, type, event.status & 0x0F, p1, p2});
  }
  return out;
}

// The time at which the tune's last track ends, by its tempo map.
double NominalSeconds(const MidiFileReading& reading, const std::uint8_t* bytes) {
  double seconds = 0;
  double perTick = 0.5 / reading.division;
  std::uint32_t at = 0;
  for (const MidiFileEvent& event : reading.events) {
    if (event.status != 0xFF) continue;
    seconds += (event.tick - at) * perTick;
    at = event.tick;
    const std::uint8_t* d = bytes + event.at;
    perTick = (d[0] << 16 | d[1] << 8 | d[2]) / 1e6 / reading.division;
  }
  return seconds + (reading.endTick - at) * perTick;
}

struct Playback {
  fluid_player_t* player = nullptr;
  const std::vector<Expected>* expected = nullptr;
  std::size_t seen = 0;
};

int Record(void* data, fluid_midi_event_t* event) {
  Playback& playback = *static_cast<Playback*>(data);
  const int tick = fluid_player_get_current_tick(playback.player);
  const int type = fluid_midi_event_get_type(event);
  if (playback.seen >= playback.expected->size()) {
    Disagree("an event of type " + std::to_string(type) + " beyond those the check read, at tick " +
             std::to_string(tick));
  }
  const Expected& want = (*playback.expected)[playback.seen];
  const std::string where = "event " + std::to_string(playback.seen) + " at tick " + std::to_string(want.tick);
  if (type != want.type) Disagree(where + ": type " + std::to_string(type) + ", read " + std::to_string(want.type));
  if (type != 0xF0 && (fluid_midi_event_get_channel(event) != want.channel ||
                       fluid_midi_event_get_key(event) != want.param1 ||
                       fluid_midi_event_get_velocity(event) != want.param2)) {
    Disagree(where + ": other channel or data");
  }
  if (tick < 0 || static_cast<std::uint32_t>(tick) < want.tick) {
    Disagree(where + ": sent early, at tick " + std::to_string(tick));
  }
  ++playback.seen;
  return fluid_synth_handle_midi_event(synth, event);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  logged.clear();
  fluid_synth_t* synth = Synth();

  // The check, and the copy the engine hands FluidSynth.
  const std::optional<MidiFileFacts> facts = CheckStandardMidiFile(data, size);
  const std::optional<SynthTune> tune = NormaliseStandardMidiFile(data, size);
  if (facts.has_value() != tune.has_value()) Disagree("the check and the rewrite differ on acceptance");
  if (!tune) return 0;  // refused: the load fails and the old tune stays
  const std::optional<MidiFileReading> reading = ReadStandardMidiFile(data, size);
  if (!reading || reading->facts.lastNoteEndTick != facts->lastNoteEndTick ||
      reading->facts.hasNotes != facts->hasNotes || tune->facts.lastNoteEndTick != facts->lastNoteEndTick) {
    Disagree("the check and the read differ");
  }
  // The rewritten copy reads as the original did, save perhaps for a tempo
  // of 120 beats a minute at its end.
  const std::optional<MidiFileReading> again = ReadStandardMidiFile(tune->bytes.data(), tune->bytes.size());
  if (!again || again->endTick != reading->endTick || again->division != reading->division ||
      again->events.size() < reading->events.size() || again->events.size() > reading->events.size() + 1 ||
      again->facts.lastNoteEndTick != facts->lastNoteEndTick || again->facts.hasNotes != facts->hasNotes) {
    Disagree("the rewritten copy reads otherwise");
  }
  for (std::size_t i = 0; i < again->events.size(); ++i) {
    const MidiFileEvent& b = again->events[i];
    if (i == reading->events.size()) {
      const std::uint8_t* d = tune->bytes.data() + b.at;
      if (b.tick != reading->endTick || b.status != 0xFF || d[0] != 0x07 || d[1] != 0xA1 || d[2] != 0x20) {
        Disagree("the rewritten copy ends with another event");
      }
      continue;
    }
    const MidiFileEvent& a = reading->events[i];
    if (a.tick != b.tick || a.status != b.status || a.length != b.length ||
        !std::equal(data + a.at, data + a.at + a.length, tune->bytes.data() + b.at)) {
      Disagree("the rewritten copy holds another event " + std::to_string(i));
    }
  }

  const std::vector<Expected> expected = ExpectedEvents(*again, tune->bytes.data());
  const double nominal = NominalSeconds(*again, tune->bytes.data());
  const bool mustEnd = nominal <= kFollowSeconds;
  const auto tempi = std::count_if(again->events.begin(), again->events.end(),
                                   [](const MidiFileEvent& e) { return e.status == 0xFF; });
  const double slack = kEndSlack + kSlackPerTempo * static_cast<double>(tempi);
  const long maxFrames = static_cast<long>((mustEnd ? nominal + slack : kFollowSeconds) * kRate) + kBlock;

  // As PlaySegment does it, on a synthesizer started afresh.
  fluid_synth_system_reset(synth);
  Playback playback;
  playback.expected = &expected;
  playback.player = new_fluid_player(synth);
  if (playback.player == nullptr) Disagree("no player");
  fluid_player_set_playback_callback(playback.player, Record, &playback);
  if (fluid_player_add_mem(playback.player, tune->bytes.data(), tune->bytes.size()) != FLUID_OK ||
      fluid_player_set_loop(playback.player, 1) != FLUID_OK || fluid_player_play(playback.player) != FLUID_OK) {
    Disagree("FluidSynth refuses the tune");
  }

  static std::vector<float> buffer(2 * kBlock);
  long frames = 0;
  int reached = 0;
  while (frames < maxFrames && fluid_player_get_status(playback.player) != FLUID_PLAYER_DONE) {
    fluid_synth_write_float(synth, kBlock, buffer.data(), 0, 2, buffer.data(), 1, 2);
    frames += kBlock;
    synthFrames += kBlock;
    const int tick = fluid_player_get_current_tick(playback.player);
    if (tick < reached) Disagree("the player's tick went back to " + std::to_string(tick));
    reached = tick;
    // Everything up to the tick reached has been sent by now.
    if (playback.seen < expected.size() && expected[playback.seen].tick <= static_cast<std::uint32_t>(tick)) {
      Disagree("event " + std::to_string(playback.seen) + " at tick " + std::to_string(expected[playback.seen].tick) +
               " not sent by tick " + std::to_string(tick));
    }
    if (!logged.empty()) Disagree("FluidSynth logged trouble");
  }
  const bool done = fluid_player_get_status(playback.player) == FLUID_PLAYER_DONE;
  if (done && (playback.seen != expected.size() || static_cast<std::uint32_t>(reached) < reading->endTick)) {
    Disagree("the player stopped at tick " + std::to_string(reached) + " of " + std::to_string(reading->endTick) +
             ", " + std::to_string(playback.seen) + " of " + std::to_string(expected.size()) + " events sent");
  }
  if (!done && mustEnd) {
    Disagree("the player has not ended " + std::to_string(slack) + " s after the tune's " +
             std::to_string(nominal) + " s");
  }
  if (std::getenv("TUNE_FUZZ_VERBOSE")) {
    std::fprintf(stderr, "nominal %.4f s, rendered %.4f s, done %d, tick %d of %u, %zu events\n", nominal,
                 double(frames) / kRate, done, reached, reading->endTick, expected.size());
  }
  fluid_player_stop(playback.player);
  delete_fluid_player(playback.player);
  fluid_synth_all_sounds_off(synth, -1);
  if (!logged.empty()) Disagree("FluidSynth logged trouble");
  return 0;
}
