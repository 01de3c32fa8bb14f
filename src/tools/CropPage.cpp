/*
 * Builds a crop page from a crop-kind list and OK and Cancel buttons side by side, and ties it to
 * the CropTool the page owns. The palette's configureView step for ToolId::CropArea installs the
 * tool on a view with a crosshair cursor and hint, then shows its mode in the list. The list's
 * change handler sets the mode back unless SkipChangeEvent is set. OK enacts the crop and asks for
 * the history list to be refreshed, and Cancel cancels. offerArea chooses the tool and, only if it
 * then sits on the active view, sets its area and hint.
 */
#include "tools/CropPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ProgramSeams.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "settings/Translation.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

CropPage::CropPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto* layout = new QVBoxLayout(page);
  cmbCropType = listOf(page, "cmbCropType", {"Rectangle", "Perspective"});
  auto* typeLabel = captioned(new QLabel(page), "Crop type:");
  typeLabel->setBuddy(cmbCropType);
  setAccessibleKey(cmbCropType, "Crop type:");
  btnOK_Crop = captioned(new QPushButton(page), "OK");
  btnOK_Crop->setObjectName("btnOK_Crop");
  btnCancel_Crop = captioned(new QPushButton(page), "Cancel");
  btnCancel_Crop->setObjectName("btnCancel_Crop");
  // Enabled by the view's crop events while a crop is in progress.
  btnOK_Crop->setEnabled(false);
  btnCancel_Crop->setEnabled(false);
  // The two buttons share one row under the list.
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnOK_Crop);
  buttons->addWidget(btnCancel_Crop);
  layout->addWidget(typeLabel);
  layout->addWidget(cmbCropType);
  layout->addLayout(buttons);
  layout->addStretch();

  connect(cmbCropType, &QComboBox::currentIndexChanged, this, &CropPage::cmbCropTypeChange);
  connect(btnOK_Crop, &QPushButton::clicked, this, &CropPage::btnOK_CropClick);
  connect(btnCancel_Crop, &QPushButton::clicked, this, &CropPage::btnCancel_CropClick);
  palette.setSteps(ToolId::CropArea,
                   {.configureView = [this](VersionView& view) {
                     palette_.setViewTool(view, tool_,
                                          {.cursor = crCrosshair, .autoCursors = true, .menus = 0,
                                           .hint = TranslateText("Select crop area and press ENTER to apply, or ESC to cancel")},
                                          true);
                     // Setting the index fires cmbCropTypeChange, which sets the same mode again.
                     // The mode's value doubles as the index: 0 is Rectangle and 1 is Perspective.
                     cmbCropType->setCurrentIndex(int(tool_.mode()));
                   }});
}

void CropPage::cmbCropTypeChange() {
  if (workspace_.SkipChangeEvent) return;
  tool_.setMode(cmbCropType->currentIndex() == 1 ? CropMode::Perspective : CropMode::Rectangle);
}

void CropPage::btnOK_CropClick() {
  tool_.enact();
  // Emitted after enact, so the refreshed list can show the crop.
  emit workspace_.seams().UpdateHistoryList();
}

void CropPage::btnCancel_CropClick() { tool_.cancel(); }

void CropPage::offerArea(const QRectF& area, const char* hint) {
  palette_.chooseTool(ToolId::CropArea);
  VersionView* view = workspace_.ActiveImageEnView();
  if (!view || view->tool() != &tool_) return;
  tool_.setArea(area);
  tool_.look.hint = TranslateText(hint);
  // The view is told its tool's look changed, so the new hint and area are drawn.
  view->toolLookChanged();
}

}  // namespace lumo
