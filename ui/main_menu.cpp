// main_menu.cpp: building the menu tree with its captions, access keys and first check marks.
#include "main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

#include "shared_access_keys.h"
#include "tune_titles.h"

// Builds the whole menu bar on owner in display order; each array entry is stored at its 1-based
// index, so slot 0 stays empty.
MainMenu::MainMenu(QWidget* owner, MenuHandlers h) : bar_(new QMenuBar(owner)) {
  // Keeps the bar inside the window instead of handing it to the platform's global menu bar.
  bar_->setNativeMenuBar(false);
  // "&Settings" and "&Song" share S; a greyed Song must not take the letter.
  new SharedAccessKeys(bar_);
  // Adds a plain, uncheckable entry; an empty handler leaves the click doing nothing.
  auto single = [](QMenu* menu, const QString& caption, std::function<void()> handler) {
    QAction* action = menu->addAction(caption);
    // The action is the connection's context, so the connection goes away with the action.
    QObject::connect(action, &QAction::triggered, action, [handler] {
      if (handler) handler();
    });
    return action;
  };

  fil1 = bar_->addMenu(QStringLiteral("&Menu"));
  play1 = single(fil1, QStringLiteral("&Play till die.."), h.play1);
  xit1 = single(fil1, QStringLiteral("&I prefer go to hell"), h.xit1);

  set1 = bar_->addMenu(QStringLiteral("&Settings"));
  sound1 = set1->addMenu(QStringLiteral("&Sound"));
  sound1->setObjectName("sound1");
  // No action group ties the pairs together, so marks are not exclusive by themselves; the
  // handlers move them through SetChecked.
  suara_[1] = AddArrayEntry(sound1, "suara", QStringLiteral("&Rozirozu Scream "), true, h.suara, 1);
  suara_[2] = AddArrayEntry(sound1, "suara", QStringLiteral("&Keep the graveyard silent"), false, h.suara, 2);
  music1 = set1->addMenu(QStringLiteral("&Music"));
  music1->setObjectName("music1");
  musik_[1] = AddArrayEntry(music1, "musik", QStringLiteral("&Loud"), true, h.musik, 1);
  musik_[2] = AddArrayEntry(music1, "musik", QStringLiteral("&Off"), false, h.musik, 2);
  mode1 = set1->addMenu(QStringLiteral("M&ode"));
  mode1->setObjectName("mode1");
  modevs_[1] = AddArrayEntry(mode1, "modevs", QStringLiteral("&Human vs Human"), false, h.modevs, 1);
  modevs_[2] = AddArrayEntry(mode1, "modevs", QStringLiteral("Human vs &Dez"), true, h.modevs, 2);

  song1 = bar_->addMenu(QStringLiteral("&Song"));
  song1->setObjectName("song1");
  // Tune k takes the title kTuneTitles[k - 1], so song(1) gets title 0; only tune 1 starts
  // checked.
  for (std::int16_t k = 1; k <= 4; ++k) {
    song_[k] = AddArrayEntry(song1, "song", QString::fromUtf8(kTuneTitles[k - 1]), k == 1, h.song, k);
  }

  help1 = bar_->addMenu(QStringLiteral("&Help"));
  history1 = single(help1, QStringLiteral("&History of Wirangga"), h.history1);
  about1 = single(help1, QStringLiteral("&About me.."), h.about1);

  fil1->setObjectName("fil1");
  set1->setObjectName("set1");
  help1->setObjectName("help1");
  play1->setObjectName("play1");
  xit1->setObjectName("xit1");
  history1->setObjectName("history1");
  about1->setObjectName("about1");
}

QAction* MainMenu::AddArrayEntry(QMenu* menu, const char* arrayName, const QString& caption, bool checked,
                                 const std::function<void(std::int16_t)>& handler, std::int16_t index) {
  QAction* action = menu->addAction(caption);
  // Names the entry after its array and index, for example "song(3)".
  action->setObjectName(QString("%1(%2)").arg(arrayName).arg(index));
  action->setCheckable(true);
  action->setChecked(checked);
  // Qt flips a checkable entry's mark before it reports the click; only the
  // handlers may move marks, so the flip is undone before the handler runs.
  QObject::connect(action, &QAction::triggered, action, [action, handler, index](bool nowChecked) {
    {
      // The blocker keeps this undo from sending toggled or changed signals, so listeners see no
      // mark change until a handler makes one.
      const QSignalBlocker quiet(action);
      // Example: clicking an unchecked entry makes Qt report nowChecked true; the mark is set back
      // to false, and the handler then decides.
      action->setChecked(!nowChecked);
    }
    if (handler) handler(index);
  });
  return action;
}

QAction* MainMenu::Entry(MenuEntry entry) const {
  const auto pick = [&entry](const auto& members) -> QAction* {
    // Index 0, or an index at or past the array's size, has no entry and yields nullptr.
    if (entry.index < 1 || entry.index >= static_cast<int>(members.size())) return nullptr;
    return members[entry.index];
  };
  switch (entry.array) {
    case MenuArray::suara: return pick(suara_);
    case MenuArray::musik: return pick(musik_);
    case MenuArray::modevs: return pick(modevs_);
    case MenuArray::song: return pick(song_);
  }
  // Reached only for a MenuArray value outside the four cases.
  return nullptr;
}

bool MainMenu::IsChecked(MenuEntry entry) const {
  QAction* action = Entry(entry);
  // An entry that does not exist reads as unchecked.
  return action && action->isChecked();
}

void MainMenu::SetChecked(MenuEntry entry, bool on) {
  // An entry that does not exist is ignored.
  if (QAction* action = Entry(entry)) action->setChecked(on);
}
