#pragma once
// The warp and perspective tool's page: the kind of warp ("Warp", "Perspective", for
// the run only), the grip count of the warp (kept for the run in the settings) and the
// "OK" and "Cancel" buttons, enabled while a warp is in progress.
#include <QObject>
#include <QRectF>

#include "engine/view/tools/WarpTool.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace lumo {

class ToolPalette;
class VersionView;
class Workspace;

class WarpAreaPage : public QObject {
  Q_OBJECT
 public:
  WarpAreaPage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void cmbWarpTypeChange();
  void cmbGripCountChange();
  void btnOK_WarpClick();
  void btnCancel_WarpClick();
  // Chooses the tool with the kind `type` (0 "Warp", 1 "Perspective"), `area` of the
  // current layer's bitmap selected and `hint` (a translation key) over the view: how a
  // command offers a warp.
  void offerArea(int type, const QRectF& area, const char* hint);
  WarpTool& tool() { return tool_; }

  QComboBox* cmbWarpType = nullptr;
  QLabel* lblGripCount = nullptr;
  QComboBox* cmbGripCount = nullptr;
  QPushButton* btnOK_Warp = nullptr;
  QPushButton* btnCancel_Warp = nullptr;

 private:
  // The undo step recorded on choosing the tool, which the warp joins when applied.
  void recordStep(VersionView& view);
  void showHint(const QString& hint);

  Workspace& workspace_;
  ToolPalette& palette_;
  WarpTool tool_;
  int currentWarpType_ = 0;  // for the run only
};

}  // namespace lumo
