#pragma once
// The path tool's page: closing, "Finish" for a path being made, and the three commands
// on the selected paths: "Selection from Path", "Polyline from Path" and "Brush Along
// the Path". Paths are made by clicks only.
#include <QObject>

#include "engine/view/tools/PolylineTool.h"
#include "tools/LayerKindPage.h"

class QCheckBox;
class QPushButton;

namespace lumo {

class PathPage : public QObject {
  Q_OBJECT
 public:
  PathPage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void chPathClosedClick();
  void btnFinish2Click();
  void btnSelectionfromPathClick();
  // `fromUser`: the new polylines join the selection and the polyline tool is chosen.
  void btnPolylinefromPathClick(bool fromUser = true);
  void btnBrushAlongThePathClick();

  PolylineTool& tool() { return tool_; }

  QCheckBox* chPathClosed = nullptr;
  QPushButton* btnFinish2 = nullptr;
  QPushButton* btnSelectionfromPath = nullptr;
  QPushButton* btnPolylinefromPath = nullptr;
  QPushButton* btnBrushAlongThePath = nullptr;
  QPushButton* btnPathDeselectAll = nullptr;

 private:
  void build(QWidget* page);
  void enableCommands(bool enabled);
  // The selected paths, topmost first, with the image layer below them made current.
  std::vector<int> pickPaths();

  LayerKindPage kind_;
  PolylineTool tool_{true};
};

}  // namespace lumo
