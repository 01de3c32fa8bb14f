#pragma once
// The hand tool's page, with its "Full Screen" button; choosing the hand removes the
// selection.
#include <QObject>

#include "engine/view/tools/HandTool.h"

class QPushButton;
class QWidget;

namespace lumo {

class ToolPalette;
class Workspace;

class HandPage : public QObject {
  Q_OBJECT
 public:
  HandPage(Workspace& workspace, ToolPalette& palette, QWidget* page);
  HandTool& tool() { return tool_; }

  QPushButton* btnFullScreen2 = nullptr;

 private:
  HandTool tool_;
};

}  // namespace lumo
