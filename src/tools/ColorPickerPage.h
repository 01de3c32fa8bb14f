#pragma once
// The colour picker's page: the picked colour (the shared colour), and the replacement
// of that colour on the current layer by another within a tolerance.
#include <optional>

#include <QObject>

#include "engine/view/tools/ColorPickerTool.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace lumo {

class ColorButton;
class NumericEdit;
class ToolPalette;
class Workspace;

class ColorPickerPage : public QObject {
  Q_OBJECT
 public:
  ColorPickerPage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void btnColorPickerColorPickerChange();
  void chReplaceColorClick();
  void btnReplaceColorOKClick();
  ColorPickerTool& tool() { return tool_; }

  ColorButton* btnColorPickerColorPicker = nullptr;
  QCheckBox* chReplaceColor = nullptr;
  ColorButton* colbtnColorToReplace = nullptr;
  QLabel* lblReplaceTolerance = nullptr;
  NumericEdit* edReplaceTolerance = nullptr;
  QToolButton* SpeedButton55 = nullptr;
  QPushButton* btnReplaceColorOK = nullptr;

 private:
  Workspace& workspace_;
  ToolPalette& palette_;
  ColorPickerTool tool_;
};

// The replacement's tolerance for the text of the tolerance box: round(t × 2.55) with t
// the text read as a number and held to 0 ... 100; none when the text is not a finite
// number.
std::optional<int> replaceTolerance(const QString& text);

}  // namespace lumo
