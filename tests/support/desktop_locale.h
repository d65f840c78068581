// desktop_locale.h: the locale a desktop session gives the programs it starts, for the programs the tests start.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace desktop_locale {

// A desktop session always has a UTF-8 locale, whatever the shell that runs
// the tests has (none, or "C"): under another one Qt says that it switched
// to UTF-8, and a name beyond ASCII does not survive. Every Debian system
// has C.UTF-8.
inline constexpr char kLocale[] = "C.UTF-8";

// Whether the variable takes part in choosing the locale.
inline bool IsLocaleVariable(std::string_view name) {
  return name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_");
}

// The environment with the caller's locale replaced by the desktop's.
inline void Apply(std::map<std::string, std::string>& environment) {
  std::erase_if(environment, [](const auto& entry) { return IsLocaleVariable(entry.first); });
  environment["LANG"] = kLocale;
}

}  // namespace desktop_locale
