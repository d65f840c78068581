// make_tunes.cpp: composes the four tunes and writes them into the folder given, named as kTuneFiles lists them.
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "asset_lists.h"
#include "tune_pieces.h"
#include "tune_titles.h"

namespace {

// The menu's access-key ampersand has no place in the title stored in the file.
std::string plainTitle(const char* title) {
  std::string plain;
  for (const char* c = title; *c; ++c)
    if (*c != '&') plain += *c;
  return plain;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_tunes <folder>\n");
    return 2;
  }
  using Composer = tunes::Song (*)(const std::string&);
  constexpr std::array<Composer, 4> composers = {tunes::composeThirteenStones, tunes::composeDezCounts,
                                                 tunes::composeHauntedPendopo, tunes::composeSkeletonKecak};
  static_assert(kTuneFiles.size() == composers.size() && kTuneTitles.size() == composers.size());
  for (std::size_t i = 0; i < composers.size(); ++i) {
    const tunes::Song song = composers[i](plainTitle(kTuneTitles[i]));
    const auto bytes = song.bytes();
    const std::string path = std::string(argv[1]) + "/" + kTuneFiles[i];
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "make_tunes: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
