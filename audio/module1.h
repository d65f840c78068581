// module1.h: PlaySfx, the sound-effect request, its clip buffer SfxBuffer, and the clips embedded in the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// The clips are stored among the program's Qt resources under the type
// "SOUNDS" with the ids 1 to 6 (":/SOUNDS/<id>"). A type matches without
// regard to the case of its letters, so "sounds" finds them. Answers the
// whole stored image byte for byte, or nothing when there is no such
// resource. Any thread may ask.
std::vector<std::uint8_t> FindClip(std::string_view type, int id);

// Plays one wave image at a time: Play starts it at once, cuts off any clip
// still sounding, keeps a decoded copy of its own and returns without
// handling any pending event. A clip it cannot play is dropped silently.
class SfxPlayer {
public:
  virtual ~SfxPlayer() = default;
  virtual void Play(const std::uint8_t* waveImage, std::size_t size) = 0;
};

class Module1 {
public:
  explicit Module1(SfxPlayer& player) : player_(&player) {}
  // The player is asked for by PlaySfx until it is found (null: not yet,
  // and the clip is dropped), then kept and called directly.
  explicit Module1(std::function<SfxPlayer*()> findPlayer) : findPlayer_(std::move(findPlayer)) {}

  // Fetches the whole stored image of clip n (1..6) into SfxBuffer and hands
  // it to the player. Never reports a failure.
  void PlaySfx(std::int16_t n);

  // The image of the most recently requested clip; empty before the first.
  const std::vector<std::uint8_t>& SfxBuffer() const { return sfxBuffer_; }

private:
  std::function<SfxPlayer*()> findPlayer_;
  SfxPlayer* player_ = nullptr;
  std::vector<std::uint8_t> sfxBuffer_;
};
