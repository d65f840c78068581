// bare_menu_window.cpp: the start-up benchmark's yardstick: a Qt window with a menu bar over one label, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  // As the game does: the menu bar stays in the window, with no session bus
  // asked for a global menu.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QApplication app(argc, argv);
  QWidget window;
  auto* bar = new QMenuBar(&window);
  for (const char* title : {"&Menu", "&Settings", "&Song", "&Help"}) {
    bar->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("&Entry"));
  }
  auto* label = new QLabel(QStringLiteral("WELCOME TO WIRANGGA"), &window);
  label->setFixedSize(429, 403);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(bar);
  layout->addWidget(label);
  window.show();
  return app.exec();
}
