#pragma once
// The select tool's page: the kind of selection, the magic wand's tolerance (enabled only
// for the wand, which then shows its hint over the view) and the buttons "Deselect",
// "Detect Object" and "Crop to Selection".
#include <functional>

#include <QObject>

#include "engine/view/tools/SelectTool.h"

class QComboBox;
class QPushButton;
class QWidget;

namespace lumo {

class NumericEdit;
class ToolPalette;
class Workspace;

class SelectPage : public QObject {
  Q_OBJECT
 public:
  SelectPage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void cmbSelectToolChange();
  void edtSelect_ToleranceChange() { toleranceChange_(); }
  SelectTool& tool() { return tool_; }
  // Whether the list shows the magic wand (the tolerance applies).
  bool magicWandChosen() const;

  QComboBox* cmbSelectTool = nullptr;
  NumericEdit* edtSelect_Tolerance = nullptr;
  QPushButton* btnDeselect = nullptr;
  QPushButton* btnDetectSelect = nullptr;
  QPushButton* btnCropToSelection = nullptr;

 private:
  Workspace& workspace_;
  ToolPalette& palette_;
  SelectTool tool_;
  std::function<void()> toleranceChange_;
};

}  // namespace lumo
