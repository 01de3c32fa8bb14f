#pragma once
// The pencil's page: the pen width and the shared colour. The pencil is the brush tool
// with a hard square tip, opaque and normal.
#include <functional>

#include <QObject>

namespace lumo {

class ColorButton;
class NumericEdit;
class PaintTool;
class ToolPalette;
class Workspace;

class PencilPage : public QObject {
  Q_OBJECT
 public:
  PencilPage(Workspace& workspace, ToolPalette& palette, PaintTool& tool, QWidget* page);

  void edtPencilSizeChange() { sizeChange_(); }
  void btnPencilColorChange();

  NumericEdit* edtPencilSize = nullptr;
  ColorButton* btnPencilColor = nullptr;

 private:
  bool handles() const;
  Workspace& workspace_;
  ToolPalette& palette_;
  PaintTool& tool_;
  std::function<void()> sizeChange_;
};

}  // namespace lumo
