/*
 * Builds the fill tool's page: a type list, a stacked card holding either a colour button or an
 * opacity box, and a tolerance box. The handlers write MainSettings and tool_.options, and act
 * only while the layer tool is not active. The palette gets three steps. fillPage loads the
 * controls from the settings, configureView installs the tool on a view, and pushSettings replays
 * the handlers. Before painting a vector layer, the tool asks the palette's paint tool.
 */
#include "tools/FillPage.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "engine/widgets/ColorButton.h"
#include "settings/MainSettings.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"
#include "tools/VectorPageParts.h"

namespace lumo {

// With the default rounding mode, halves go to the even neighbour: 30 gives 76.5 and then 76,
// while 50 gives 127.5 and then 128.
int percentOf255(int percent) { return int(std::nearbyint(std::clamp(percent, 0, 100) * 255 / 100.0)); }

FillPage::FillPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto* layout = new QVBoxLayout(page);
  auto* top = new QGridLayout;
  layout->addLayout(top);
  cmbFillType = listOf(page, "cmbFillType", {"Color Fill", "Alpha Fill"});
  setAccessibleKey(cmbFillType, "Type:");
  labelledRow(top, 0, "Type:", cmbFillType);
  CardPanelFill = new QStackedWidget(page);
  CardPanelFill->setObjectName("CardPanelFill");
  CardPanelFill->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  layout->addWidget(CardPanelFill);
  auto* colourCard = new QWidget(CardPanelFill);
  colourCard->setObjectName("CardFill_Color");
  auto* colourGrid = new QGridLayout(colourCard);
  btnFillColor = new ColorButton([](TColor current) { return prompter().askColor(current); }, colourCard);
  btnFillColor->setObjectName("btnFillColor");
  setHintKey(btnFillColor, "Select a color for the brush");
  auto* colourLabel = captioned(new QLabel(colourCard), "Color:");
  colourLabel->setBuddy(btnFillColor);
  colourGrid->addWidget(colourLabel, 0, 0);
  colourGrid->addWidget(btnFillColor, 0, 1);
  // Card 0 is the colour and card 1 the opacity, matching the type list's indexes.
  CardPanelFill->addWidget(colourCard);
  auto* opacityCard = new QWidget(CardPanelFill);
  opacityCard->setObjectName("CardFill_Opacity");
  edtFillAlpha = addNumericEdit(new QGridLayout(opacityCard), 0, "edtFillAlpha", workspace);
  CardPanelFill->addWidget(opacityCard);
  auto* bottom = new QGridLayout;
  layout->addLayout(bottom);
  edtFillTolerance = addNumericEdit(bottom, 0, "edtFillTolerance", workspace);
  layout->addStretch();

  auto applies = [this] { return !palette_.isLayerToolActive(); };
  MainSettings& s = workspace.settings();
  toleranceChange_ = onNumericChange(edtFillTolerance, workspace, applies, [this, &s](int v) {
    s.fCurrentFillTolerance = v;
    // The setting keeps the percent, while the tool takes 0 to 255.
    tool_.options.tolerance = percentOf255(v);
  });
  alphaChange_ = onNumericChange(edtFillAlpha, workspace, applies, [this, &s](int v) {
    s.fCurrentFillOpacityValue = v;
    // The clamp keeps the result at 255 or below, so it fits in uint8_t.
    tool_.options.alpha = uint8_t(percentOf255(v));
  });
  connect(cmbFillType, &QComboBox::currentIndexChanged, this, &FillPage::cmbFillTypeChange);
  connect(btnFillColor, &ColorButton::colorChanged, this, &FillPage::btnFillColorChange);
  // Captures the palette by reference, so the palette must outlive this page. The paint tool's
  // answer is passed back unchanged.
  tool_.beforePaintingVectorLayer = [&palette](int layer) { return palette.paintTool().beforePaintingVectorLayer(layer); };
  palette.setSteps(ToolId::Fill,
                   {.fillPage =
                        [this] {
                          const MainSettings& s = workspace_.settings();
                          // A stored mode outside 0 to 1 is clamped to it.
                          cmbFillType->setCurrentIndex(std::clamp(s.fCurrentFillMode, 0, 1));
                          // The fill colour shares fCurrentBrushColor with the brush.
                          // btnFillColorChange writes to it too.
                          btnFillColor->setColor(s.fCurrentBrushColor);
                          edtFillTolerance->setText(QString::number(s.fCurrentFillTolerance));
                          edtFillAlpha->setText(QString::number(s.fCurrentFillOpacityValue));
                        },
                    .configureView =
                        [this](VersionView& view) {
                          palette_.setViewTool(view, tool_,
                                               {.cursor = crCrosshair, .autoCursors = true, .menus = ievEditing | ievSelection},
                                               false);
                        },
                    .pushSettings =
                        [this] {
                          // The type runs first, then the colour, tolerance and alpha, so each
                          // reaches the tool.
                          cmbFillTypeChange();
                          btnFillColorChange();
                          edtFillToleranceChange();
                          edtFillAlphaChange();
                        }});
}

bool FillPage::handles() const { return !workspace_.SkipChangeEvent && !palette_.isLayerToolActive(); }

void FillPage::cmbFillTypeChange() {
  if (!handles()) return;
  const int mode = std::clamp(cmbFillType->currentIndex(), 0, 1);
  workspace_.settings().fCurrentFillMode = mode;
  // The card follows the type even with no view, though the tool's mode may stay as it was.
  CardPanelFill->setCurrentIndex(mode);
  // Only a view with a current layer takes the mode.
  const VersionView* view = workspace_.ActiveImageEnView();
  if (view && view->model().layers().currentIndex() >= 0) tool_.options.mode = mode == 1 ? FillMode::Alpha : FillMode::Colour;
}

void FillPage::btnFillColorChange() {
  if (!handles()) return;
  workspace_.settings().fCurrentBrushColor = btnFillColor->color();
  // The tool takes the colour whatever the mode, so it is ready for a colour fill.
  tool_.options.colour = btnFillColor->color();
}

}  // namespace lumo
