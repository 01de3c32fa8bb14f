/*
 * Builds the crop tool's page, a crop-kind list over OK and Cancel buttons, and ties it to the
 * CropTool the page owns. Its configureView step installs that tool on a view with a crosshair
 * cursor and hint, then shows the tool's mode in the list. Changing the list sets the mode back
 * unless SkipChangeEvent is set. OK enacts the crop and asks for the history list to be refreshed,
 * and Cancel cancels. offerArea lets a command choose the tool and preset its area and hint.
 */
#include "tools/CropAreaPage.h"

#include <QComboBox>
#include <tuple>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ProgramSeams.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "settings/Translation.h"
#include "tools/OperationButtons.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

CropAreaPage::CropAreaPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto* layout = new QVBoxLayout(page);
  cmbCropType = listOf(page, "cmbCropType", {"Rectangle", "Perspective"});
  auto* typeLabel = captioned(new QLabel(page), "Crop type:");
  typeLabel->setBuddy(cmbCropType);
  setAccessibleKey(cmbCropType, "Crop type:");
  layout->addWidget(typeLabel);
  layout->addWidget(cmbCropType);
  std::tie(btnOK_Crop, btnCancel_Crop) = addOperationButtons(page, layout, "btnOK_Crop", "btnCancel_Crop");
  layout->addStretch();

  connect(cmbCropType, &QComboBox::currentIndexChanged, this, &CropAreaPage::cmbCropTypeChange);
  connect(btnOK_Crop, &QPushButton::clicked, this, &CropAreaPage::btnOK_CropClick);
  connect(btnCancel_Crop, &QPushButton::clicked, this, &CropAreaPage::btnCancel_CropClick);
  palette.setSteps(ToolId::CropArea,
                   {.configureView = [this](VersionView& view) {
                     palette_.setViewTool(view, tool_,
                                          {.cursor = crCrosshair, .autoCursors = true, .menus = 0,
                                           .hint = TranslateText("Select crop area and press ENTER to apply, or ESC to cancel")},
                                          true);
                     // The mode is cast straight to a list index, so CropMode's values must follow
                     // the list's order: Rectangle 0, Perspective 1.
                     cmbCropType->setCurrentIndex(int(tool_.mode()));
                   }});
}

void CropAreaPage::cmbCropTypeChange() {
  if (workspace_.SkipChangeEvent) return;
  // Any index but 1 gives Rectangle, including -1 when nothing is chosen.
  tool_.setMode(cmbCropType->currentIndex() == 1 ? CropMode::Perspective : CropMode::Rectangle);
}

void CropAreaPage::btnOK_CropClick() {
  tool_.enact();
  emit workspace_.seams().UpdateHistoryList();
}

void CropAreaPage::btnCancel_CropClick() { tool_.cancel(); }

void CropAreaPage::offerArea(const QRectF& area, const char* hint) {
  palette_.chooseTool(ToolId::CropArea);
  VersionView* view = workspace_.ActiveImageEnView();
  // Choosing the tool does not by itself put it on the active view. With no view, or another tool
  // on it, nothing is set.
  if (!view || view->tool() != &tool_) return;
  tool_.setArea(area);
  tool_.look.hint = TranslateText(hint);
  view->toolLookChanged();
}

}  // namespace lumo
