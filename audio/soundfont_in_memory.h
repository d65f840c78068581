// soundfont_in_memory.h: SoundFont files handed to FluidSynth from memory, each under a name of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

// Gives the synthesizer a SoundFont loader that reads the files lent below,
// and every other name from the disk. Call it before the first sfload.
bool AddMemorySoundFontLoader(fluid_synth_t* synth, fluid_settings_t* settings);

// Lends the bytes as a file named Name() while it lives: fluid_synth_sfload
// of that name reads them. FluidSynth keeps what it reads, so the loan may
// end once the load is over. Every loan has a name never used before, as
// FluidSynth shares samples between loads of the same file name.
class MemorySoundFont {
public:
  explicit MemorySoundFont(std::vector<std::uint8_t> bytes);
  ~MemorySoundFont();
  MemorySoundFont(const MemorySoundFont&) = delete;
  MemorySoundFont& operator=(const MemorySoundFont&) = delete;
  const std::string& Name() const { return name_; }

private:
  std::string name_;
};
