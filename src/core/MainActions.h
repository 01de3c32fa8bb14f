#pragma once
// The commands of the main window: one QAction per row of the command table, added to
// the window so that their shortcuts work while the menu bar is hidden, and the menus
// that show them. A command is enabled only once the program has given it a handler.
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;

namespace lumo {

struct CommandRow;

class MainActions : public QObject {
  Q_OBJECT
 public:
  explicit MainActions(QWidget* window);

  QAction* action(const QString& name) const;  // nullptr when there is none
  const std::vector<QAction*>& all() const { return actions_; }

  // Adds the eight menus to `bar`.
  void buildMenuBar(QMenuBar* bar) const;
  // The submenus the window fills itself.
  QMenu* recentMenu() const { return submenu("ActionOpenRecent"); }
  QMenu* languageMenu() const { return submenu("ActionLanguage"); }
  QMenu* thirdPartyMenu() const { return submenu("ActionFilterThirdParty"); }
  QMenu* duplicateIntoMenu() const { return submenu("ActionLayerDuplicateInto"); }
  // The submenu that the command `name` opens; nullptr when it opens none.
  QMenu* submenu(const QString& name) const;

  QActionGroup* zoomFilterGroup() const { return zoomFilterGroup_; }
  QAction* zoomFilterAction(int filter) const;  // 0 ... 18; nullptr outside
  QActionGroup* colorModeGroup() const { return colorModeGroup_; }

  // Sets the menu titles and the captions; dialog commands get "..." after the
  // translation. The "Rewrite" caption and the language items are left as they are.
  void translate(const std::function<QString(const QString&)>& tr);

  // Runs `handler` (an empty one does nothing) when the command is chosen, instead of any earlier handler, and
  // enables the command.
  void setHandler(const QString& name, std::function<void()> handler);
  bool hasHandler(const QAction* action) const;
  QString englishCaption(const QAction* action) const;  // the translation key
  // The conditions (Need bits) under which the command is enabled: its row's, and a
  // view for the commands of the view's categories unless the row says WithoutView.
  unsigned needs(const QAction* action) const;

 private:
  struct Command {
    const CommandRow* row = nullptr;
    bool handled = false;
    QMetaObject::Connection handler;
  };

  void createAction(QWidget* window, const CommandRow& row);
  void placeInMenus();

  std::vector<QAction*> actions_;
  QHash<QString, QAction*> byName_;
  QHash<const QAction*, Command> commands_;
  std::vector<QMenu*> topMenus_;
  QHash<QString, QMenu*> submenus_;
  QHash<QString, QAction*> hiddenMenuItems_;  // what the menus show of hidden commands
  QHash<int, QActionGroup*> groups_;
  QActionGroup* zoomFilterGroup_ = nullptr;
  QActionGroup* colorModeGroup_ = nullptr;
  std::vector<QAction*> zoomFilters_;
};

}  // namespace lumo
