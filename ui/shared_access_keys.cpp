// shared_access_keys.cpp: choosing the menu for an access letter that several menus of the menu bar share.
#include "shared_access_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

SharedAccessKeys::SharedAccessKeys(QMenuBar* bar) : QObject(bar), bar_(bar) { bar_->installEventFilter(this); }

bool SharedAccessKeys::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Shortcut:
      // Alt and a letter: Qt's shortcut map hands it to the menu bar.
      if (watched == bar_) {
        QAction* current = bar_->activeAction() ? bar_->activeAction() : closedByAlt_.data();
        const bool handled = Open(static_cast<QShortcutEvent*>(event)->key(), current);
        if (handled) event->accept();
        return handled;
      }
      break;
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Alt) {
        // Alt pressed in the open menu closes it; the letter that may follow
        // with this Alt counts as pressed again.
        if (opened_ && watched == opened_->menu()) {
          closedByAlt_ = opened_;
          qApp->installEventFilter(this);
        }
        break;
      }
      Forget();
      // The letter alone while Alt has the menu bar highlighted and no menu
      // is open (an open menu passes on the keys it has no use for).
      if (watched == bar_ && bar_->hasFocus() && QApplication::activePopupWidget() == nullptr &&
          (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier && key->text().size() == 1 &&
          key->text().at(0).isLetterOrNumber()) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(QStringLiteral("&") + key->text());
        if (Open(mnemonic, bar_->activeAction())) return true;
      }
      break;
    }
    case QEvent::KeyRelease:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) Forget();
      break;
    case QEvent::MouseButtonPress:
      Forget();
      break;
    default:
      break;
  }
  return false;
}

bool SharedAccessKeys::Open(const QKeySequence& mnemonic, QAction* current) {
  QList<QAction*> sharing, openable;
  for (QAction* menu : bar_->actions()) {
    if (!menu->isVisible() || QKeySequence::mnemonic(menu->text()) != mnemonic) continue;
    sharing << menu;
    if (menu->isEnabled()) openable << menu;
  }
  Forget();
  if (sharing.size() < 2) return false;
  if (openable.isEmpty()) return true;

  const qsizetype at = openable.indexOf(current);
  QAction* next = at < 0 ? openable.first() : openable.at((at + 1) % openable.size());
  bar_->setActiveAction(next);
  opened_ = next;
  if (QMenu* menu = next->menu()) {
    menu->installEventFilter(this);
    // As Qt does for a menu opened by its letter, the first entry that can
    // be chosen is highlighted, and a submenu there stays shut: Down does
    // just that (QMenu::setActiveAction would open the submenu).
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &down);
  }
  return true;
}

void SharedAccessKeys::Forget() {
  closedByAlt_ = nullptr;
  qApp->removeEventFilter(this);
}
