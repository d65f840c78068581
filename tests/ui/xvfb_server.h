// xvfb_server.h: a private virtual X server for one test or benchmark, on a display number it picks itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <xcb/xcb.h>

#include "program_environment.h"

// Stops a child of a test or benchmark whatever state it is in: a polite
// request first, then SIGKILL.
inline void StopProcess(QProcess& p) {
  if (p.state() == QProcess::NotRunning) return;
  p.terminate();
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished(5000);
  }
}

// This process's environment as a program started by a test finds it
// (program_environment.h).
inline QProcessEnvironment DesktopEnvironment() {
  const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
  std::map<std::string, std::string> all;
  for (const QString& name : own.keys()) all[name.toStdString()] = own.value(name).toStdString();
  program_environment::Apply(all);
  QProcessEnvironment env;
  for (const auto& [name, value] : all) env.insert(QString::fromStdString(name), QString::fromStdString(value));
  return env;
}

// The pixels a window shows, as Format_RGB32; null when the server cannot
// give them (an unmapped or vanished window) or gives them in a layout other
// than Xvfb's 32 bits per pixel, least significant byte first.
inline QImage WindowPicture(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return {};
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
  if (geometry == nullptr) return {};
  const int width = geometry->width, height = geometry->height;
  std::free(geometry);
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      connection,
      xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<std::uint16_t>(width),
                    static_cast<std::uint16_t>(height), ~0u),
      nullptr);
  if (image == nullptr) return {};
  QImage picture;
  const int rowBytes = width * 4;
  if (xcb_get_image_data_length(image) == rowBytes * height) {
    picture = QImage(width, height, QImage::Format_RGB32);
    const std::uint8_t* data = xcb_get_image_data(image);
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
      std::memcpy(row, data + static_cast<std::size_t>(y) * rowBytes, rowBytes);
      for (int x = 0; x < width; ++x) row[x] |= 0xff000000u;  // the unused top byte, as Qt wants it
    }
  }
  std::free(image);
  return picture;
}

// Starts Xvfb with a 24-bit screen and asks it to pick a free display
// number (written to a file as it becomes ready), so that servers of tests
// that run side by side never collide.
class XvfbServer {
public:
  XvfbServer() {
    const QString numberFile = dir_.path() + "/display";
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start("sh", {"-c", "exec Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>\"$1\"", "sh",
                          numberFile});
    if (!process_.waitForStarted(10000)) return;
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
      QFile f(numberFile);
      if (f.open(QIODevice::ReadOnly)) {
        const QByteArray text = f.readAll();
        if (text.endsWith('\n')) {
          display_ = ":" + QString::fromLatin1(text.trimmed());
          return;
        }
      }
      QThread::msleep(20);
    }
  }
  ~XvfbServer() { StopProcess(process_); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Ready() const { return !display_.isEmpty(); }
  QString Display() const { return display_; }  // e.g. ":3"

  // The environment for a Qt program shown on this server.
  QProcessEnvironment ProgramEnvironment() const {
    QProcessEnvironment env = DesktopEnvironment();
    env.insert("DISPLAY", display_);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("QT_SCALE_FACTOR");
    env.remove("QT_SCREEN_SCALE_FACTORS");
    // Without a session bus, libdbus would start dbus-launch for the
    // display, which now and then never answers and holds the program
    // before its window: the program reaches no bus instead.
    if (!env.contains("DBUS_SESSION_BUS_ADDRESS")) {
      env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus");
    }
    return env;
  }

  // Runs an X tool (xdotool, xprop, xwininfo) against this server: its
  // standard output, "" when it fails.
  QString RunTool(const QString& tool, const QStringList& args) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    p.setProcessEnvironment(env);
    p.start(tool, args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return "";
    return QString::fromLocal8Bit(p.readAllStandardOutput());
  }

  // What a window (its id in decimal or 0x-hex) shows on this server, read
  // straight from the server; null while it cannot be read: not a window,
  // not mapped, or gone. ImageMagick's import did this once, and now and
  // then never came back while the program's menus opened and closed.
  QImage Screenshot(const QString& window) const {
    bool isNumber = false;
    const xcb_window_t id = window.toUInt(&isNumber, 0);
    if (!isNumber) return {};
    xcb_connection_t* connection = xcb_connect(display_.toLatin1().constData(), nullptr);
    QImage picture;
    if (!xcb_connection_has_error(connection)) picture = WindowPicture(connection, id);
    xcb_disconnect(connection);
    return picture;
  }

private:
  QTemporaryDir dir_;
  QProcess process_;
  QString display_;
};

// Looks at the condition every 100 ms until it holds; false once `limit`
// has passed without it.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::steady_clock::duration limit) {
  QDeadlineTimer deadline(std::chrono::duration_cast<std::chrono::milliseconds>(limit).count());
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(100);
  }
  return true;
}
inline bool WaitFor(const std::function<bool()>& condition, int ms) {
  return WaitFor(condition, std::chrono::milliseconds(ms));
}

// Mean difference per channel of two screenshots of the same size, 0..255;
// 255 when the sizes differ.
inline double MeanDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 255;
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  }
  return sum / (3.0 * a.width() * a.height());
}
