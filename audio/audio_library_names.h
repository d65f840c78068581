// audio_library_names.h: the file names under which the sound libraries are looked for, and the seam that lets a test change them.
#pragma once

#include <string>
#include <vector>

// The file names tried for each library, in order: the installed run-time
// names first, the plain names where the development packages are.
struct AudioLibraryNames {
  std::vector<std::string> sdl = {"libSDL2-2.0.so.0", "libSDL2.so"};
  std::vector<std::string> fluid = {"libfluidsynth.so.3", "libfluidsynth.so"};
  std::vector<std::string> alsa = {"libasound.so.2", "libasound.so"};
};

// For tests that play a machine without one of the libraries: the names to
// try instead, taking effect only before the libraries are first opened.
void SetAudioLibraryNames(AudioLibraryNames names);
