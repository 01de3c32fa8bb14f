#pragma once
// The Filters menu's "Third-Party" submenu: one command per plug-in of the user's
// filters folder, and "Open the Filters folder".
#include <QObject>
#include <QString>

namespace lumo {

class Workspace;

class PlugInCommands : public QObject {
  Q_OBJECT
 public:
  PlugInCommands(Workspace& workspace, QObject* parent);

  // Fills the submenu from the filters folder; listing loads no plug-in.
  void UpdateThirdPartyFiltersList();
  // Runs the plug-in at `path` on the current layer as one step.
  void ThirdPartyFilterExecute(const QString& path);
  // The submenu's own caption, in the current language.
  void translate();

 private:
  Workspace& workspace_;
};

}  // namespace lumo
