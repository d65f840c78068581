// module1.cpp: the clips found among the resources, and PlaySfx: the stored clip image into SfxBuffer, then to the player.
#include "module1.h"

#include <QDir>
#include <QFileInfo>
#include <QResource>
#include <QString>

std::vector<std::uint8_t> FindClip(std::string_view type, int id) {
  const QString wanted = QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size()));
  if (wanted.isEmpty() || wanted.contains(u'/')) return {};
  // Resource types are the folders at the top of the resource tree, which is
  // built into the program and never changes; their names are compared as
  // the stored ones stand, ignoring case.
  static const QStringList folders =
      QDir(QStringLiteral(":/")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& folder : folders) {
    if (folder.compare(wanted, Qt::CaseInsensitive) != 0) continue;
    const QString path = QStringLiteral(":/") + folder + u'/' + QString::number(id);
    if (!QFileInfo(path).isFile()) return {};
    QResource clip(path);
    const QByteArray bytes = clip.uncompressedData();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }
  return {};
}

void Module1::PlaySfx(std::int16_t n) {
  sfxBuffer_ = FindClip("sounds", n);
  // The player takes its own decoded copy, so the next request may replace
  // SfxBuffer while this clip still sounds. Nothing here runs the event loop.
  if (player_ == nullptr && findPlayer_) player_ = findPlayer_();
  if (player_ != nullptr && !sfxBuffer_.empty()) player_->Play(sfxBuffer_.data(), sfxBuffer_.size());
}
