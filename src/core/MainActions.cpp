/*
 * Builds the main window's QActions and menus from commandTable() and keeps a Command record per
 * action tying it to its row and handler state. The constructor makes the eight top-level menus,
 * creates an action for every named row, then walks the table a second time to place actions and
 * separators. That second pass needs every submenu to exist already. setHandler swaps the
 * triggered connection and enables the action, while needs() and hasHandler() feed
 * UpdateButtonStatus. translate() rewrites titles and captions from the rows' English text.
 */
#include "core/MainActions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <QtGlobal>

#include "core/CommandTable.h"

namespace lumo {

MainActions::MainActions(QWidget* window) : QObject(window) {
  for (const char* key : kTopMenus) {
    auto* menu = new QMenu(window);
    menu->setObjectName(QString("Menu") + key);
    topMenus_.push_back(menu);
  }
  for (const CommandRow& row : commandTable())
    if (row.name) createAction(window, row);
  placeInMenus();
  // groups_.value returns nullptr when no row uses that group number.
  zoomFilterGroup_ = groups_.value(kZoomFilterGroup);
  colorModeGroup_ = groups_.value(kColorModeGroup);
  // These two keys belong to the commands although no menu shows them.
  action("ActionClear")->setShortcut(QKeySequence(Qt::Key_Delete));
  action("ActionDeselect")->setShortcut(QKeySequence(Qt::Key_Escape));
  // The identity translation sets every caption, including the "..." of Dialog rows, before any
  // language is loaded.
  translate([](const QString& english) { return english; });
}

// Actions start disabled unless the row is Submenu or NoOperation. A KeepCaption caption gets its
// "%s" turned into "..." here because translate() skips those rows.
void MainActions::createAction(QWidget* window, const CommandRow& row) {
  auto* action = new QAction(window);
  const QString name = row.name;
  action->setObjectName(name);
  action->setProperty("category", QString(row.category));
  action->setProperty("tag", row.tag);
  if (row.flags & KeepCaption) action->setText(QString(row.caption).replace("%s", "..."));
  if (row.shortcut) action->setShortcut(QKeySequence(row.shortcut, QKeySequence::PortableText));
  if (row.flags & Checkable) action->setCheckable(true);
  if (row.group) {
    // A reference into groups_, so the first row with a number creates the exclusive group and
    // later rows join it.
    QActionGroup*& group = groups_[row.group];
    if (!group) {
      group = new QActionGroup(this);
      group->setExclusive(true);
    }
    group->addAction(action);
  }
  // Checking after joining the group means a later CheckedAtStart row in the same exclusive group
  // unchecks an earlier one.
  if (row.flags & CheckedAtStart) action->setChecked(true);
  if (row.flags & Submenu) {
    auto* menu = new QMenu(window);
    menu->setObjectName(QString("Menu") + name);
    action->setMenu(menu);
    submenus_.insert(name, menu);
  }
  if (row.flags & Hidden) {
    // The menu holds a hidden stand-in with the command's caption: Qt keeps a hidden
    // action disabled whatever it is told, which would take the shortcut with it.
    auto* item = new QAction(action->text(), this);
    item->setVisible(false);
    connect(action, &QAction::changed, item, [item, action] { item->setText(action->text()); });
    hiddenMenuItems_.insert(name, item);
  }
  // Only rows that need no handler start as handled; every other command waits for setHandler.
  const bool handled = row.flags & (Submenu | NoOperation);
  action->setEnabled(handled);
  window->addAction(action);
  actions_.push_back(action);
  byName_.insert(name, action);
  commands_.insert(action, Command{&row, handled, {}});
  if (row.group == kZoomFilterGroup) {
    // Grows the vector so the tag indexes it directly. Example: tag 5 with size 3 resizes to 6,
    // and slots 3 and 4 stay nullptr until their rows arrive.
    if (zoomFilters_.size() <= size_t(row.tag)) zoomFilters_.resize(size_t(row.tag) + 1, nullptr);
    zoomFilters_[size_t(row.tag)] = action;
  }
}

// A row's menu key is looked up first as a submenu command name and then as a top-level key; rows
// land in their menu in table order.
void MainActions::placeInMenus() {
  for (const CommandRow& row : commandTable()) {
    if (!row.menu) continue;
    QMenu* menu = submenus_.value(row.menu);
    for (size_t i = 0; !menu && i < std::size(kTopMenus); ++i)
      if (qstrcmp(kTopMenus[i], row.menu) == 0) menu = topMenus_[i];
    Q_ASSERT_X(menu, "MainActions", row.menu);
    if (row.name) {
      menu->addAction(hiddenMenuItems_.value(row.name, byName_.value(row.name)));
    } else {
      QAction* separator = menu->addSeparator();
      if (row.flags & Hidden) separator->setVisible(false);
    }
  }
}

QAction* MainActions::action(const QString& name) const { return byName_.value(name); }

void MainActions::buildMenuBar(QMenuBar* bar) const {
  for (QMenu* menu : topMenus_) bar->addMenu(menu);
}

QMenu* MainActions::submenu(const QString& name) const { return submenus_.value(name); }

// Negative values, values past the highest tag and tags that no row used all give nullptr.
QAction* MainActions::zoomFilterAction(int filter) const {
  if (filter < 0 || size_t(filter) >= zoomFilters_.size()) return nullptr;
  return zoomFilters_[size_t(filter)];
}

// Captions are rebuilt from each row's English text, so repeated calls never stack a second "...".
void MainActions::translate(const std::function<QString(const QString&)>& tr) {
  for (size_t i = 0; i < topMenus_.size(); ++i) topMenus_[i]->setTitle(tr(kTopMenus[i]));
  for (QAction* action : actions_) {
    const CommandRow& row = *commands_.value(action).row;
    if (row.flags & KeepCaption) continue;
    QString caption = tr(row.caption);
    if (row.flags & Dialog) caption += "...";
    action->setText(caption);
  }
}

void MainActions::setHandler(const QString& name, std::function<void()> handler) {
  QAction* action = byName_.value(name);
  if (!action) {
    qWarning("MainActions: no command named %s", qPrintable(name));
    return;
  }
  Command& command = commands_[action];
  // Dropping the previous connection keeps a second setHandler from running both handlers; for a
  // fresh Command the empty connection makes this a no-op.
  disconnect(command.handler);
  command.handler = connect(action, &QAction::triggered, this, [handler = std::move(handler)] {
    if (handler) handler();
  });
  command.handled = true;
  // Enabled here whatever the row's Need bits say; the next UpdateButtonStatus reapplies them.
  action->setEnabled(true);
}

// commands_.value yields a default Command for an unknown action, which reads as unhandled.
bool MainActions::hasHandler(const QAction* action) const { return commands_.value(action).handled; }

QString MainActions::englishCaption(const QAction* action) const {
  const Command command = commands_.value(action);
  return command.row ? QString(command.row->caption) : QString();
}

// Example: a "Colors" row with NeedNotPath gives NeedNotPath|NeedView, and adding WithoutView
// drops NeedView. The result keeps the CommandFlag bits too, which holds() ignores, and an unknown
// action gives 0.
unsigned MainActions::needs(const QAction* action) const {
  const Command command = commands_.value(action);
  if (!command.row) return 0;
  const unsigned flags = command.row->flags;
  const QLatin1String category(command.row->category);
  const bool viewCategory = category == QLatin1String("Image") || category == QLatin1String("View") ||
                            category == QLatin1String("Layers") || category == QLatin1String("Colors") ||
                            category == QLatin1String("Filters");
  return flags | (viewCategory && !(flags & WithoutView) ? NeedView : 0u);
}

}  // namespace lumo
