#pragma once
// The crop tool's page: the kind of crop ("Rectangle", "Perspective") and the "OK" and
// "Cancel" buttons, enabled while a crop is in progress.
#include <QObject>
#include <QRectF>

#include "engine/view/tools/CropTool.h"

class QComboBox;
class QPushButton;
class QWidget;

namespace lumo {

class ToolPalette;
class Workspace;

class CropAreaPage : public QObject {
  Q_OBJECT
 public:
  CropAreaPage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void cmbCropTypeChange();
  void btnOK_CropClick();
  void btnCancel_CropClick();
  // Chooses the crop tool with `area` of the current layer's bitmap shown and `hint`
  // (a translation key) over the view: how a command offers a crop.
  void offerArea(const QRectF& area, const char* hint);
  CropTool& tool() { return tool_; }

  QComboBox* cmbCropType = nullptr;
  QPushButton* btnOK_Crop = nullptr;
  QPushButton* btnCancel_Crop = nullptr;

 private:
  Workspace& workspace_;
  ToolPalette& palette_;
  CropTool tool_;
};

}  // namespace lumo
