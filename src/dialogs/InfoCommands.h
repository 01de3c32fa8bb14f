#pragma once
// The Image menu's information commands on the active version: "General/EXIF/IPTC
// Info", "Hidden Text", "Encrypt..." and "Decrypt...".
#include <QObject>

namespace lumo {

class MainActions;
class Workspace;

class InfoCommands : public QObject {
  Q_OBJECT
 public:
  InfoCommands(Workspace& workspace, QObject* parent);

  // Gives the four commands their handlers.
  void bindActions(MainActions& actions);

  void ActionGeneralEXIFIPTCInfoExecute();
  void ActionHiddenTextExecute();

 private:
  Workspace& workspace_;
};

}  // namespace lumo
