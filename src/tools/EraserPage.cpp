/*
 * Builds the eraser page: type and shape lists, a width and height pair, a stacked card that holds
 * feathering or tolerance, and transparency. Each numeric change writes both MainSettings and the
 * shared PaintTool's brush, but only while the layer tool is not active. The palette gets three
 * steps. fillPage loads the controls from the settings, configureView resets the shared brush to
 * an eraser and installs it, and pushSettings replays every handler so the brush matches the page.
 */
#include "tools/EraserPage.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/tools/PaintTool.h"
#include "settings/MainSettings.h"
#include "tools/NumericEdit.h"
#include "tools/NumericEditTable.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

// Example: 50 gives 127.5, which lround turns into 128. Inputs below 0 give 0 and inputs above 100
// give 255.
int eraserTolerance(int percent) { return int(std::lround(std::clamp(percent, 0, 100) * 255 / 100.0)); }

EraserPage::EraserPage(Workspace& workspace, ToolPalette& palette, PaintTool& tool, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette), tool_(tool) {
  auto* layout = new QVBoxLayout(page);
  auto* top = new QGridLayout;
  layout->addLayout(top);
  cmbEraserType = listOf(page, "cmbEraserType", {"Standard Eraser", "Background Eraser"});
  cmbEraserShape = listOf(page, "cmbEraserShape", {"Circle", "Rectangle"});
  addLabelledLists(top, 0, {{"Type:", cmbEraserType}, {"Shape:", cmbEraserShape}});
  layout->addWidget(captioned(new QLabel(page), "Size:"));
  auto* size = new QGridLayout;
  layout->addLayout(size);
  std::tie(edtEraserWidth, edtEraserHeight) =
      addSizePair(size, 0, sizePairRows()[3], workspace, [this] { return cmbEraserShape->currentIndex(); });
  CardPanelEraser = new QStackedWidget(page);
  CardPanelEraser->setObjectName("CardPanelEraser");
  CardPanelEraser->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  layout->addWidget(CardPanelEraser);
  // Card 0 is the standard eraser's feathering and card 1 the background eraser's tolerance,
  // matching the type list's indexes used at setCurrentIndex below.
  for (const auto& [name, edit] : {std::pair{"CardEraser_Standard", "edtEraserFeathering"},
                                   std::pair{"CardEraser_Background", "edtEraserTolerance"}}) {
    auto* card = new QWidget(CardPanelEraser);
    card->setObjectName(QString::fromUtf8(name));
    CardPanelEraser->addWidget(card);
    // After the first card is added, count() is 1, so its box becomes edtEraserFeathering. The
    // second box becomes edtEraserTolerance.
    NumericEdit* box = addNumericEdit(new QGridLayout(card), 0, edit, workspace);
    (CardPanelEraser->count() == 1 ? edtEraserFeathering : edtEraserTolerance) = box;
  }
  auto* bottom = new QGridLayout;
  layout->addLayout(bottom);
  edtEraserTransparency = addNumericEdit(bottom, 0, "edtEraserTransparency", workspace);
  layout->addStretch();

  // Unlike the Effects page, these boxes act only while the layer tool is not active.
  auto applies = [this] { return !palette_.isLayerToolActive(); };
  MainSettings& s = workspace.settings();
  // The chained assignment gives the brush and the setting the same value.
  widthChange_ = onNumericChange(edtEraserWidth, workspace, applies, [this, &s](int v) { s.fCurrentEraserWidth = tool_.brush().width = v; });
  heightChange_ = onNumericChange(edtEraserHeight, workspace, applies, [this, &s](int v) { s.fCurrentEraserHeight = tool_.brush().height = v; });
  featheringChange_ = onNumericChange(edtEraserFeathering, workspace, applies, [this, &s](int v) {
    s.fCurrentEraser_Standard_Feathering = v;
    // The setting is always kept, but the brush takes feathering only for the standard eraser. The
    // type handler sets it to 0 for the background eraser.
    if (!background()) tool_.brush().feathering = v;
  });
  toleranceChange_ = onNumericChange(edtEraserTolerance, workspace, applies, [this, &s](int v) {
    s.fCurrentEraser_Smart_Tolerance = v;
    // The setting keeps the percent, while the brush gets 0 to 255.
    if (background()) tool_.brush().tolerance = eraserTolerance(v);
  });
  transparencyChange_ = onNumericChange(edtEraserTransparency, workspace, applies, [this, &s](int v) {
    s.fCurrentEraserTransparency = v;
    // Example: 40 percent gives an opacity of 0.4.
    tool_.brush().eraserOpacity = v / 100.0;
  });
  connect(cmbEraserType, &QComboBox::currentIndexChanged, this, &EraserPage::cmbEraserTypeChange);
  connect(cmbEraserShape, &QComboBox::currentIndexChanged, this, &EraserPage::cmbEraserShapeChange);
  palette.setSteps(ToolId::Eraser,
                   {.fillPage =
                        [this] {
                          const MainSettings& s = workspace_.settings();
                          cmbEraserType->setCurrentIndex(std::clamp(s.fCurrentEraserType, 0, 1));
                          cmbEraserShape->setCurrentIndex(std::clamp(s.fCurrentEraserShape, 0, 1));
                          edtEraserWidth->setText(QString::number(s.fCurrentEraserWidth));
                          edtEraserHeight->setText(QString::number(s.fCurrentEraserHeight));
                          edtEraserFeathering->setText(QString::number(s.fCurrentEraser_Standard_Feathering));
                          edtEraserTolerance->setText(QString::number(s.fCurrentEraser_Smart_Tolerance));
                          edtEraserTransparency->setText(QString::number(s.fCurrentEraserTransparency));
                        },
                    .configureView =
                        [this](VersionView& view) {
                          // The shared brush starts opaque and normal, with no step.
                          BrushOptions& b = tool_.brush();
                          b = BrushOptions{};
                          // The type handler may later switch the fill to SmartEraser.
                          b.fill = BrushFill::Eraser;
                          tool_.setCaption(QStringLiteral("Eraser"));
                          // When the tool changes the brush size, the width and height boxes
                          // follow.
                          tool_.sizeChanged = [this](int w, int h) {
                            edtEraserWidth->setText(QString::number(w));
                            edtEraserHeight->setText(QString::number(h));
                          };
                          palette_.setViewTool(view, tool_,
                                               {.cursor = crCrosshair, .autoCursors = true, .menus = ievEditing | ievSelection},
                                               false);
                        },
                    .pushSettings =
                        [this] {
                          // The type runs first, so background() is current before the feathering
                          // and tolerance handlers decide what the brush takes.
                          cmbEraserTypeChange();
                          cmbEraserShapeChange();
                          edtEraserWidthChange();
                          edtEraserHeightChange();
                          edtEraserFeatheringChange();
                          edtEraserToleranceChange();
                          edtEraserTransparencyChange();
                        }});
}

bool EraserPage::handles() const { return !workspace_.SkipChangeEvent && !palette_.isLayerToolActive(); }

void EraserPage::cmbEraserTypeChange() {
  if (!handles()) return;
  MainSettings& s = workspace_.settings();
  // Kept in cmbEraserType_ for background(). The clamp turns -1 into 0, the standard eraser.
  cmbEraserType_ = std::clamp(cmbEraserType->currentIndex(), 0, 1);
  s.fCurrentEraserType = cmbEraserType_;
  BrushOptions& b = tool_.brush();
  b.colour = clWhite;
  if (background()) {
    b.fill = BrushFill::SmartEraser;
    // The background eraser has no soft edge. Its tolerance comes from the stored percent.
    b.feathering = 0;
    b.tolerance = eraserTolerance(s.fCurrentEraser_Smart_Tolerance);
  } else {
    b.fill = BrushFill::Eraser;
    b.feathering = s.fCurrentEraser_Standard_Feathering;
  }
  // The card follows the type, so only the box for that eraser shows.
  CardPanelEraser->setCurrentIndex(cmbEraserType_);
}

void EraserPage::cmbEraserShapeChange() {
  if (!handles()) return;
  workspace_.settings().fCurrentEraserShape = std::clamp(cmbEraserShape->currentIndex(), 0, 1);
  // The list index is cast to BrushShape, so the enum must follow the list: Circle, then
  // Rectangle.
  tool_.brush().shape = BrushShape(workspace_.settings().fCurrentEraserShape);
  // Repaints the active view's viewport, if there is one, so it is redrawn with the new shape.
  if (VersionView* view = workspace_.ActiveImageEnView()) view->viewport()->update();
}

}  // namespace lumo
