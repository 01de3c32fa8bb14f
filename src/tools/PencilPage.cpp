/*
 * Builds the pencil page: a numeric edit for the width and a colour button on one grid, then
 * registers the pencil's steps with the palette. fillPage copies the stored size and brush colour
 * into the widgets. configureView rebuilds the PaintTool's brush from the same settings as a
 * solid, rectangular, non-antialiased tip and hands the tool to the view. pushSettings replays
 * both change handlers so the tool matches the page. Width and colour edits write the settings and
 * the tool's brush together, and are ignored while the layer tool is active.
 */
#include "tools/PencilPage.h"

#include <QGridLayout>
#include <QLabel>

#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/tools/PaintTool.h"
#include "engine/widgets/ColorButton.h"
#include "settings/MainSettings.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

PencilPage::PencilPage(Workspace& workspace, ToolPalette& palette, PaintTool& tool, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette), tool_(tool) {
  auto* grid = new QGridLayout(page);
  edtPencilSize = addNumericEdit(grid, 0, "edtPencilSize", workspace);
  // The button asks the prompter for a colour, starting from the one it currently shows.
  btnPencilColor = new ColorButton([](TColor current) { return prompter().askColor(current); }, page);
  btnPencilColor->setObjectName("btnPencilColor");
  setHintKey(btnPencilColor, "Select a color for the brush");
  auto* colourLabel = captioned(new QLabel(page), "Color:");
  colourLabel->setBuddy(btnPencilColor);
  grid->addWidget(colourLabel, 1, 0);
  grid->addWidget(btnPencilColor, 1, 1);
  grid->setRowStretch(2, 1);

  // The handler runs only while the layer tool is not active. It stores the size and sets both
  // brush dimensions from it, so the tip is always square: a size of 5 gives a 5 by 5 tip.
  sizeChange_ = onNumericChange(edtPencilSize, workspace, [this] { return !palette_.isLayerToolActive(); },
                                [this](int size) {
                                  workspace_.settings().fCurrentPencilSize = size;
                                  tool_.brush().width = tool_.brush().height = size;
                                });
  connect(btnPencilColor, &ColorButton::colorChanged, this, &PencilPage::btnPencilColorChange);
  palette.setSteps(ToolId::Pencil,
                   {.fillPage =
                        [this] {
                          edtPencilSize->setText(QString::number(workspace_.settings().fCurrentPencilSize));
                          btnPencilColor->setColor(workspace_.settings().fCurrentBrushColor);
                        },
                    .configureView =
                        [this](VersionView& view) {
                          const MainSettings& s = workspace_.settings();
                          BrushOptions& b = tool_.brush();
                          // Resetting to a default BrushOptions first drops any option left on
                          // this tool by earlier use, so only the fields set below differ from the
                          // defaults.
                          b = BrushOptions{};
                          b.fill = BrushFill::Solid;
                          b.shape = BrushShape::Rectangle;
                          b.width = b.height = s.fCurrentPencilSize;
                          b.colour = s.fCurrentBrushColor;
                          b.antialiased = false;
                          tool_.setCaption(QStringLiteral("Pencil"));
                          palette_.setViewTool(view, tool_,
                                               {.cursor = crCrosshair, .autoCursors = true, .menus = ievEditing | ievSelection},
                                               false);
                        },
                    .pushSettings =
                        [this] {
                          edtPencilSizeChange();
                          btnPencilColorChange();
                        }});
}

// Handlers act only when the workspace is not suppressing change events and the layer tool is not
// active.
bool PencilPage::handles() const { return !workspace_.SkipChangeEvent && !palette_.isLayerToolActive(); }

// The colour goes to the stored brush colour, which fillPage reads back, and to the live tool's
// brush.
void PencilPage::btnPencilColorChange() {
  if (!handles()) return;
  workspace_.settings().fCurrentBrushColor = btnPencilColor->color();
  tool_.brush().colour = btnPencilColor->color();
}

}  // namespace lumo
