#pragma once
// The zoom tool's page: its mode ("Zoom In/Out" or "Select Zoom Area"), "100% Zoom",
// "Fit the Area" and "Full Screen"; and the commands that zoom the view in and out.
#include <QObject>

#include "engine/view/tools/ZoomTool.h"

class QComboBox;
class QPushButton;
class QWidget;

namespace lumo {

class ToolPalette;
class Workspace;

class ZoomPage : public QObject {
  Q_OBJECT
 public:
  ZoomPage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void cmbZoomChange();
  void btn100zoomClick();
  void btnFitAreaClick();
  // Zooms the active view by one step about its centre (the commands "Zoom In" and "Zoom Out").
  void zoomBy(bool in);
  ZoomTool& tool() { return tool_; }

  QComboBox* cmbZoom = nullptr;
  QPushButton* btn100zoom = nullptr;
  QPushButton* btnFitArea = nullptr;
  QPushButton* btnFullScreen = nullptr;

 private:
  Workspace& workspace_;
  ToolPalette& palette_;
  ZoomTool tool_;
};

// The "Full Screen" buttons of the zoom and hand pages switch full screen on.
void btnFullScreenClick(Workspace& workspace);

}  // namespace lumo
