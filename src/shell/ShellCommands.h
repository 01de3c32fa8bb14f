#pragma once
// The commands that hand work to the desktop, the printer and the scanner, and the help
// menu's guide, web pages and about box.
#include <QObject>

namespace lumo {

class MainActions;
class PrintCommands;
class ScanCommands;
class Workspace;

class ShellCommands : public QObject {
  Q_OBJECT
 public:
  ShellCommands(Workspace& workspace, QObject* parent);

  // Gives the commands their handlers.
  void bindActions(MainActions& actions);

  void ActionSetAsWallpaperExecute();
  void ActionAboutExecute();

  PrintCommands& printing() { return *print_; }
  ScanCommands& scanning() { return *scan_; }

 private:
  Workspace& workspace_;
  PrintCommands* print_;
  ScanCommands* scan_;
};

}  // namespace lumo
