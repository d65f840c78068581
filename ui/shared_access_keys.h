// shared_access_keys.h: the access letter that two menus of the menu bar share, as S does for "&Settings" and "&Song".
#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QKeySequence;
class QMenuBar;

// Qt's menu bar takes turns between the menus that share a letter, greyed
// ones included, and keeps whose turn it is across everything done in
// between: right after the music was switched off from Settings, Alt+S
// landed on the greyed Song menu and opened nothing. This filter on the
// menu bar chooses for such a letter instead (Alt with it, or the letter
// alone once Alt has reached the menu bar):
// - a greyed menu is skipped, and with every such menu greyed nothing opens;
// - the letter opens the first menu with it that can open;
// - pressed again while that menu is highlighted, or straight after its own
//   Alt closed it (Alt in an open menu closes it), it opens the next one.
// Letters of one menu alone stay with Qt.
class SharedAccessKeys : public QObject {
public:
  explicit SharedAccessKeys(QMenuBar* bar);

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Chooses and opens a menu for the letter; false when the letter is not
  // shared, and Qt then handles it as before.
  bool Open(const QKeySequence& mnemonic, QAction* current);
  void Forget();

  QMenuBar* bar_;
  QPointer<QAction> opened_;     // the menu this filter opened last
  QPointer<QAction> closedByAlt_;  // that menu, while the Alt that closed it is held
};
