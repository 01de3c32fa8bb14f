/*
 * Builds the hand tool's page with one button that runs the full-screen command on the workspace,
 * and registers the hand's view step. Choosing the tool removes the selection of the view's model,
 * then gives the view the hand tool with the hand cursor and the viewing menus.
 */
#include "tools/HandPage.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"
#include "tools/ZoomPage.h"

namespace lumo {

HandPage::HandPage(Workspace& workspace, ToolPalette& palette, QWidget* page) : QObject(page) {
  auto* layout = new QVBoxLayout(page);
  btnFullScreen2 = captioned(new QPushButton(page), "Full Screen");
  btnFullScreen2->setObjectName("btnFullScreen2");
  layout->addWidget(btnFullScreen2);
  layout->addStretch();
  connect(btnFullScreen2, &QPushButton::clicked, this, [&workspace] { btnFullScreenClick(workspace); });
  palette.setSteps(ToolId::Hand, {.configureView = [this, &palette](VersionView& view) {
                                    removeSelection(view.model());
                                    palette.setViewTool(view, tool_, {.cursor = crHand, .menus = ievViewing}, {});
                                  }});
}

}  // namespace lumo
