#pragma once
// The layer tool and its "Position" page: the aspect-ratio lock while resizing, the
// transform grips of the layers, and snapping to a grid of a chosen cell size. The page
// shows the active version's values whenever the layer tool is chosen.
#include <functional>

#include <QObject>

#include "engine/view/tools/LayerTool.h"

class QCheckBox;
class QLabel;
class QToolButton;
class QWidget;

namespace lumo {

class NumericEdit;
class ToolPalette;
class VersionView;
class Workspace;

class PositionPage : public QObject {
  Q_OBJECT
 public:
  PositionPage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void chLockAspectRatioClick();
  void chTransformGripsClick();
  void chSnapToGridClick();
  void EdCellSizeChange() { cellSizeChange_(); }
  // What drags of the layer tool may do: the layer transform commands allow one only.
  void setLayerInteraction(bool move, bool resize, bool rotate);
  LayerTool& tool() { return tool_; }

  QCheckBox* chLockAspectRatio = nullptr;
  QCheckBox* chTransformGrips = nullptr;
  QCheckBox* chSnapToGrid = nullptr;
  QLabel* lblCellSize = nullptr;
  NumericEdit* EdCellSize = nullptr;
  QToolButton* sbCellSize = nullptr;

 private:
  void fill();
  void configureView(VersionView& view);

  Workspace& workspace_;
  ToolPalette& palette_;
  LayerTool tool_;
  std::function<void()> cellSizeChange_;
};

}  // namespace lumo
