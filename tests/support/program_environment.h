// program_environment.h: what the programs the tests start find in their environment, whatever the caller of the tests has.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace program_environment {

// A desktop session always has a UTF-8 locale, whatever the shell that runs
// the tests has (none, or "C"): under another one Qt says that it switched
// to UTF-8, and a name beyond ASCII does not survive. Every Debian system
// has C.UTF-8.
inline constexpr char kLocale[] = "C.UTF-8";

// Whether the variable takes part in choosing the locale.
inline bool IsLocaleVariable(std::string_view name) {
  return name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_");
}

// The environment with the caller's locale replaced by the desktop's. In a
// sanitized build, the program's allocations are also traced through Qt's
// libraries, which keep no frame pointers: a leak report then names the Qt
// functions it comes from, which is what the leak suppressions name.
inline void Apply(std::map<std::string, std::string>& environment) {
  std::erase_if(environment, [](const auto& entry) { return IsLocaleVariable(entry.first); });
  environment["LANG"] = kLocale;
  const auto asan = environment.find("ASAN_OPTIONS");
  if (asan != environment.end()) asan->second += ":fast_unwind_on_malloc=0";
}

}  // namespace program_environment
