# packages.sh: installs the Debian packages Wirangga needs when they are missing.
# Sourced by scripts/play and scripts/test.

# Building and running the game.
WIRANGGA_PLAY_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libsdl2-dev libfluidsynth-dev timgm6mb-soundfont fonts-dejavu-core fonts-liberation"
# Building the Debian package: dpkg-shlibdeps and dpkg-buildflags.
WIRANGGA_PACKAGE_PACKAGES="$WIRANGGA_PLAY_PACKAGES dpkg-dev"
# Running the tests as well: a virtual X server, a sound server, and a Windows
# cross compiler with Wine for the registry reader (Wine only where the
# release has it: WIRANGGA_TEST_OPTIONAL_PACKAGES), and the validators and
# lintian for the installed tree and the package; a small window manager
# (twm) that frames the main window, and the X client library with which a
# test asks that window to close, for the tests of the built program.
WIRANGGA_TEST_PACKAGES="$WIRANGGA_PACKAGE_PACKAGES libgtest-dev xvfb x11-utils xdotool pulseaudio pulseaudio-utils g++-mingw-w64-x86-64 libxcb-damage0-dev desktop-file-utils appstream lintian man-db groff-base libxcb1-dev twm"
# The differential fuzz target of the tune check, which the tests run too:
# clang with libFuzzer and its sanitizers, in the release's own version.
WIRANGGA_FUZZ_PACKAGES="cmake ninja-build pkg-config libfluidsynth-dev clang libclang-rt-dev"
WIRANGGA_TEST_PACKAGES="$WIRANGGA_TEST_PACKAGES $WIRANGGA_FUZZ_PACKAGES"
# Meeting the game where people run it: a screen reader's D-Bus session and
# AT-SPI bus with Python's AT-SPI client, a headless Wayland compositor with
# Qt's Wayland platform, and the tools that compare two package builds.
WIRANGGA_TEST_OPTIONAL_PACKAGES="wine64"
WIRANGGA_TEST_PACKAGES="$WIRANGGA_TEST_PACKAGES dbus at-spi2-core python3-pyatspi weston qt6-wayland diffoscope-minimal strip-nondeterminism"

# ensure_packages NAME... [--if-available NAME...]: installs the packages not
# installed yet; those after --if-available only where the release has them.
ensure_packages() {
  local missing=() optional=()
  local pkg list=missing
  for pkg in "$@"; do
    if [ "$pkg" = --if-available ]; then
      list=optional
    elif ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      if [ $list = missing ]; then missing+=("$pkg"); else optional+=("$pkg"); fi
    fi
  done
  [ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  for pkg in "${optional[@]}"; do
    if [ -n "$(apt-cache policy "$pkg" 2>/dev/null | sed -n 's/^ *Candidate: //p' | grep -v '(none)')" ]; then
      missing+=("$pkg")
    else
      echo "This release has no package $pkg: the tests that need it are skipped."
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  # sudo passes no environment on: the frontend is named after it.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}
