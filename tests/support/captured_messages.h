// captured_messages.h: the Qt messages a test's code prints, caught instead of printed.
#pragma once

#include <QString>
#include <QtGlobal>

#include <mutex>
#include <string>
#include <vector>

// Catches every message while it lives (from any thread); the lines are
// "category: text", as the program would print them.
class CapturedMessages {
public:
  CapturedMessages() {
    {
      std::lock_guard<std::mutex> lock(Mutex());
      Lines().clear();
    }
    previous_ = qInstallMessageHandler(&CapturedMessages::Catch);
  }
  ~CapturedMessages() { qInstallMessageHandler(previous_); }
  CapturedMessages(const CapturedMessages&) = delete;
  CapturedMessages& operator=(const CapturedMessages&) = delete;

  // The warnings (and worse) caught so far.
  std::vector<std::string> Warnings() const {
    std::lock_guard<std::mutex> lock(Mutex());
    return Lines();
  }

private:
  static void Catch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    std::lock_guard<std::mutex> lock(Mutex());
    Lines().push_back(std::string(context.category ? context.category : "") + ": " + text.toStdString());
  }
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }

  QtMessageHandler previous_ = nullptr;
};
