// main.cpp: starts Wirangga: the sound module, the music player, the dialogs, the side windows and the main window.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "cross_thread_call.h"
#include "form1.h"
#include "mod_dx_music.h"
#include "module1.h"
#include "qt_dialogs.h"
#include "side_windows.h"
#include "sound_module_host.h"

namespace {

// How long the end of the program waits for the audio's threads.
constexpr std::chrono::milliseconds kAudioEndWithin{40};

// Everything but the application object, which outlives it all. Sets
// `audioLeftRunning` when a thread of the audio was still busy at the end.
int Run(QApplication& app, bool& audioLeftRunning) {
  // The sound module, with SDL, FluidSynth and the libraries they bring, is
  // opened once the window's first frame is painted: before it, it would
  // only compete with the window for the processor.
  SoundModuleHost sound(QCoreApplication::applicationDirPath().toStdString() + "/" + kSoundModuleFile);
  // Both ask the host for the module's player and engine until it is in,
  // then call them directly; until then a clip is dropped and the music
  // stays down.
  Module1 module1([&sound] { return sound.Sfx(); });
  modDXMusic music([&sound] { return sound.Midi(); });
  QtDialogs dialogs;

  Form1* form1 = nullptr;
  SideWindows sideWindows(SideWindowHost{[&form1] { return form1 && form1->Sound(); },
                                         [&module1](std::int16_t n) { module1.PlaySfx(n); }},
                          dialogs);
  Form1 window(dialogs, module1, music, sideWindows, QCoreApplication::applicationDirPath());
  form1 = &window;
  // The start-up's music steps follow as soon as the module is in and its
  // SoundFont loaded, asked of this thread, so they never wait for either.
  CrossThreadCall startMusic([&window] { window.StartMusic(); });
  window.OnFirstFrame([&sound, startMusicSoon = startMusic.Poster()] {
    // The frame is still on its way to the display: see it there before
    // the audio's threads take the processor.
    QGuiApplication::sync();
    AudioOptions options;
    options.clipImage = [](int id) { return FindClip("sounds", id); };
    sound.Open(std::move(options), startMusicSoon);
  });
  window.show();
  // The window server is now mapping the window; meanwhile the labels'
  // fonts are loaded and their texts laid out, so that the first frame,
  // drawn once the window is mapped, only has to draw them.
  for (const QLabel* label : window.findChildren<QLabel*>()) QFontMetrics(label->font()).boundingRect(label->text());
  const int status = app.exec();
  audioLeftRunning = !sound.End(std::chrono::steady_clock::now() + kAudioEndWithin);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The menu bar belongs inside the window, under its title. Asking the
  // session bus for a global menu would also hold up the first frame.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Wirangga"));
  // Names the desktop entry, so a dock groups the window with its launcher.
  QGuiApplication::setDesktopFileName(QStringLiteral(WIRANGGA_APP_ID));
  bool audioLeftRunning = false;
  const int status = Run(app, audioLeftRunning);
  // The audio ends within a few frames; a thread it left inside a sound
  // library (a device still opening) must not meet that library's clean-up
  // at exit, so the process ends here, as quickly as a bare window.
  if (audioLeftRunning) {
    std::fflush(nullptr);
    _exit(status);
  }
  return status;
}
