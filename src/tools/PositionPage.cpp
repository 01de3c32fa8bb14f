#include "tools/PositionPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/VersionView.h"
#include "core/Workspace.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

PositionPage::PositionPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto* layout = new QVBoxLayout(page);
  chLockAspectRatio = captioned(new QCheckBox(page), "Lock Aspect Ratio");
  chLockAspectRatio->setObjectName("chLockAspectRatio");
  chTransformGrips = captioned(new QCheckBox(page), "Transform Grips");
  chTransformGrips->setObjectName("chTransformGrips");
  chSnapToGrid = captioned(new QCheckBox(page), "Snap to Grid");
  chSnapToGrid->setObjectName("chSnapToGrid");
  for (QCheckBox* box : {chLockAspectRatio, chTransformGrips, chSnapToGrid}) layout->addWidget(box);
  auto* cell = new QGridLayout;
  layout->addLayout(cell);
  EdCellSize = addNumericEdit(cell, 0, "EdCellSize", workspace);
  lblCellSize = qobject_cast<QLabel*>(cell->itemAtPosition(0, 0)->widget());
  lblCellSize->setObjectName("lblCellSize");
  sbCellSize = qobject_cast<QToolButton*>(cell->itemAtPosition(0, 2)->widget());
  layout->addStretch();

  connect(chLockAspectRatio, &QCheckBox::toggled, this, &PositionPage::chLockAspectRatioClick);
  connect(chTransformGrips, &QCheckBox::toggled, this, &PositionPage::chTransformGripsClick);
  connect(chSnapToGrid, &QCheckBox::toggled, this, &PositionPage::chSnapToGridClick);
  // The cell size is applied whichever tool is active.
  cellSizeChange_ = onNumericChange(EdCellSize, workspace, {}, [this](int size) {
    if (VersionModel* version = workspace_.activeVersion()) version->version().LayersSnapDist = size;
    tool_.options.snapDistance = size;
  });
  palette.setSteps(ToolId::Cursor, {.fillPage = [this] { fill(); },
                                    .configureView = [this](VersionView& view) { configureView(view); },
                                    .pushSettings =
                                        [this] {
                                          chLockAspectRatioClick();
                                          chSnapToGridClick();
                                          EdCellSizeChange();
                                        }});
}

void PositionPage::fill() {
  emit palette_.UpdateEffectsTabControls();
  VersionModel* model = workspace_.activeVersion();
  if (!model) return;
  Version& version = model->version();
  chLockAspectRatio->setChecked(version.LayersResizeAspectRatio == AspectRatioMode::iearAlways);
  chTransformGrips->setChecked(version.Layers.count() < 2 || version.Layers.at(1).fVisibleBox);
  chSnapToGrid->setChecked(version.LayersSnapToGrid);
  if (version.LayersSnapDist == 0) version.LayersSnapDist = 10;
  EdCellSize->setText(QString::number(version.LayersSnapDist));
}

void PositionPage::configureView(VersionView& view) {
  removeSelection(view.model());
  setLayerInteraction(true, true, true);
  palette_.setViewTool(view, tool_, {.autoCursors = true, .menus = ievLayerEditing | ievLayerSelection}, false);
}

void PositionPage::setLayerInteraction(bool move, bool resize, bool rotate) {
  tool_.options.moveLayers = move, tool_.options.resizeLayers = resize, tool_.options.rotateLayers = rotate;
  if (tool_.view()) tool_.view()->redrawOverlay(tool_.view()->viewport()->rect());  // the grips offered
}

void PositionPage::chLockAspectRatioClick() {
  if (workspace_.SkipChangeEvent) return;
  const bool locked = chLockAspectRatio->isChecked();
  if (VersionModel* version = workspace_.activeVersion())
    version->version().LayersResizeAspectRatio = locked ? AspectRatioMode::iearAlways : AspectRatioMode::iearDisabled;
  tool_.options.keepAspect = locked;
}

void PositionPage::chTransformGripsClick() {
  if (workspace_.SkipChangeEvent) return;
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  LayerStack& layers = version->layers();
  for (int i = 1; i < layers.count(); ++i) layers.at(i).fVisibleBox = chTransformGrips->isChecked();
  if (VersionView* view = workspace_.ActiveImageEnView()) view->redrawOverlay(view->viewport()->rect());
}

void PositionPage::chSnapToGridClick() {
  if (workspace_.SkipChangeEvent) return;
  const bool snap = chSnapToGrid->isChecked();
  VersionModel* version = workspace_.activeVersion();
  if (version) {
    version->version().LayersSnapToGrid = snap;
    bool ok = false;
    const int size = EdCellSize->text().toInt(&ok);
    if (snap && ok && size >= EdCellSize->acceptedMin() && size <= EdCellSize->acceptedMax())
      version->version().LayersSnapDist = size;
    tool_.options.snapDistance = version->version().LayersSnapDist;
  }
  tool_.options.snapToGrid = snap;
  for (QWidget* w : std::initializer_list<QWidget*>{lblCellSize, EdCellSize, sbCellSize}) w->setEnabled(snap && version);
}

}  // namespace lumo
