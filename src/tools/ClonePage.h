#pragma once
// The clone tool's page: the brush's shape, size and feathering, and "Finish", which
// ends the cloning session and is enabled only while one lasts.
#include <functional>

#include <QObject>

#include "engine/view/tools/CloneTool.h"

class QComboBox;
class QPushButton;
class QWidget;

namespace lumo {

class NumericEdit;
class ToolPalette;
class Workspace;

class ClonePage : public QObject {
  Q_OBJECT
 public:
  ClonePage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void cmbCloneShapeChange();
  void edtCloneWidthChange() { widthChange_(); }
  void edtCloneHeightChange() { heightChange_(); }
  void edtCloneFeatheringChange() { featheringChange_(); }
  void btnFinish3Click();
  CloneTool& tool() { return tool_; }

  QComboBox* cmbCloneShape = nullptr;
  NumericEdit* edtCloneWidth = nullptr;
  NumericEdit* edtCloneHeight = nullptr;
  NumericEdit* edtCloneFeathering = nullptr;
  QPushButton* btnFinish3 = nullptr;

 private:
  bool handles() const;

  Workspace& workspace_;
  ToolPalette& palette_;
  CloneTool tool_;
  std::function<void()> widthChange_, heightChange_, featheringChange_;
};

// The clone tool's hint over the view: its three lines, translated.
QString cloneHint();

}  // namespace lumo
