#pragma once
// "Select Scanner..." and "Acquire...": the scanner is chosen from those SANE finds and
// remembered in the settings; a scan goes into the active version (a step that undo takes
// back), or into a new document when none is open.
#include <QObject>

class QImage;

namespace lumo {

class Workspace;

class ScanCommands : public QObject {
  Q_OBJECT
 public:
  ScanCommands(Workspace& workspace, QObject* parent);

  void ActionSelectScannerExecute();
  void ActionAcquireExecute();

  // Puts a scanned picture of `dpi` dots per inch where "Acquire..." puts it.
  void placeScan(const QImage& picture, int dpi);

 private:
  Workspace& workspace_;
};

}  // namespace lumo
