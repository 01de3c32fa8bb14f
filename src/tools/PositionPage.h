#pragma once
// The layer tool and its "Position" page: the aspect-ratio lock while resizing, the
// transform grips of the layers, and snapping to a grid of a chosen cell size. The page
// shows the active version's values whenever the layer tool is chosen.
#include <functional>
#include <vector>

#include <QObject>

#include "engine/view/tools/LayerTool.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class QWidget;

namespace lumo {

class NumericEdit;
class LayerStack;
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
  // The alignment buttons, as the table of alignments says for the chosen "Align to:".
  void SpeedButton43Click() { align(4); }
  void SpeedButton44Click() { align(0); }
  void SpeedButton45Click() { align(1); }
  void SpeedButton46Click() { align(2); }
  void SpeedButton47Click() { align(5); }
  void SpeedButton48Click() { align(3); }
  // Equal vertical and horizontal gaps.
  void SpeedButton49Click() { spread(true); }
  void SpeedButton50Click() { spread(false); }
  // What drags of the layer tool may do: the layer transform commands allow one only.
  void setLayerInteraction(bool move, bool resize, bool rotate);
  LayerTool& tool() { return tool_; }

  QComboBox* cmbLayersAlign = nullptr;  // "Selection" or "Canvas"
  QCheckBox* chLockAspectRatio = nullptr;
  QCheckBox* chTransformGrips = nullptr;
  QCheckBox* chSnapToGrid = nullptr;
  QLabel* lblCellSize = nullptr;
  NumericEdit* EdCellSize = nullptr;
  QToolButton* sbCellSize = nullptr;

 private:
  void fill();
  void configureView(VersionView& view);
  void buildAlignment(QWidget* page, QBoxLayout* layout);
  // Alignment `which` of the table (0 left, 1 right, 2 top, 3 bottom, 4 and 5 centres).
  void align(int which);
  void spread(bool vertical);
  // The selected layers above the background when there are several; otherwise the
  // warning is shown and none returned.
  std::vector<int> layersToLineUp();
  // Moves the layers as one step named `caption`.
  void moveLayers(const char* caption, const std::vector<int>& layers, const std::function<void(LayerStack&)>& move);

  Workspace& workspace_;
  ToolPalette& palette_;
  LayerTool tool_;
  std::function<void()> cellSizeChange_;
};

}  // namespace lumo
