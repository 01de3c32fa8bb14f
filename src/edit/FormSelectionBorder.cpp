/*
 * Builds the Draw Across Selection dialog: a colour button, three numeric rows for size,
 * feathering and opacity, and a blend operation list below the type list. Choosing "Current Brush"
 * disables every control below the type line. customBrush() turns the custom values into a solid
 * BrushOptions and stops with none at the first box whose text is not a number.
 */
#include "edit/FormSelectionBorder.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "core/Prompter.h"
#include "engine/render/BlendOps.h"
#include "engine/widgets/ColorButton.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"

namespace lumo {

namespace {

// The size starts at 1: a brush of no size would never advance along the outline.
const NumericEditRow kSize{"SpeedButton40", "Size:", "edtBrushHeight", 0, 100, 1, 100};
const NumericEditRow kFeathering{"SpeedButton9", "Feathering:", "edtBrushFeathering", 0, 50, 0, 50};
const NumericEditRow kOpacity{"SpeedButton6", "Opacity:", "edtBrushTransparency", 0, 100, 0, 100};

}  // namespace

TFormSelectionBorder::TFormSelectionBorder(Workspace& workspace, QWidget* parent)
    : EditDialog(workspace, parent, "FormSelectionBorder", "Draw Across Selection") {
  auto* content = new QGridLayout;
  btnBrushSolidColor = new ColorButton([](TColor current) { return prompter().askColor(current); }, this);
  btnBrushSolidColor->setObjectName("btnBrushSolidColor");
  btnBrushSolidColor->setColor(0x74BCF1);
  setHintKey(btnBrushSolidColor, "Select a color for the brush");
  auto* colourLabel = captioned(new QLabel(this), "Color:");
  colourLabel->setBuddy(btnBrushSolidColor);
  content->addWidget(colourLabel, 1, 0);
  content->addWidget(btnBrushSolidColor, 1, 1);
  edtBrushHeight = addNumber(content, 2, kSize);
  edtBrushHeight->setText("10");
  edtBrushFeathering = addNumber(content, 3, kFeathering);
  edtBrushFeathering->setText("0");
  edtBrushTransparency = addNumber(content, 4, kOpacity);
  edtBrushTransparency->setText("100");
  cmbBrushOperation = new QComboBox(this);
  cmbBrushOperation->setObjectName("cmbBrushOperation");
  setAccessibleKey(cmbBrushOperation, "Operation:");
  auto* operationLabel = captioned(new QLabel(this), "Operation:");
  operationLabel->setBuddy(cmbBrushOperation);
  content->addWidget(operationLabel, 5, 0);
  content->addWidget(cmbBrushOperation, 5, 1, 1, 2);
  finishLayout(content);
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormSelectionBorder::ComboBox1Change);
}

void TFormSelectionBorder::FormShow() {
  setItemKeys(ComboBox1, {"Custom Values", "Current Brush"});
  QStringList operations;
  // Each operation from 0 to kBrushOperationCount - 1 is listed by its name, so an item's index is
  // its RenderOperation.
  for (int i = 0; i < kBrushOperationCount; ++i) operations << blendOperationName(RenderOperation(i));
  setItemKeys(cmbBrushOperation, operations);
  ComboBox1->setCurrentIndex(0);
  cmbBrushOperation->setCurrentIndex(0);
  // Setting index 0 emits no change when the list already was at 0, so the handler is called
  // directly to set the enabled states.
  ComboBox1Change();
}

bool TFormSelectionBorder::currentBrush() const { return ComboBox1->currentIndex() == 1; }

void TFormSelectionBorder::ComboBox1Change() {
  // Everything but the type and the buttons follows "Custom Values".
  const bool custom = !currentBrush();
  auto* grid = qobject_cast<QGridLayout*>(layout()->itemAt(0)->layout());
  for (int i = 0; i < grid->count(); ++i) {
    int line = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(i, &line, &column, &rows, &columns);
    // Only widgets are switched, and a control spanning several lines counts by its first line.
    if (QWidget* control = grid->itemAt(i)->widget(); control && line > 0) control->setEnabled(custom);
  }
}

std::optional<BrushOptions> TFormSelectionBorder::customBrush() const {
  const std::optional<int> size = numberIn(edtBrushHeight);
  if (!size) return std::nullopt;
  const std::optional<int> feathering = numberIn(edtBrushFeathering);
  if (!feathering) return std::nullopt;
  const std::optional<int> opacity = numberIn(edtBrushTransparency);
  if (!opacity) return std::nullopt;
  BrushOptions brush;
  brush.fill = BrushFill::Solid;
  brush.step = 0;
  brush.colour = btnBrushSolidColor->color();
  // numberIn does not hold values to the rows' ranges, so they are clamped here. A typed size of 0
  // still gives a 1 by 1 brush.
  brush.width = brush.height = std::clamp(*size, 1, 100);
  brush.feathering = std::clamp(*feathering, 0, 50);
  // Opacity in percent becomes a value from 0 to 255. For example, 40 gives 102, and 50 gives
  // 127.5, which rounds to 128.
  brush.transparency = int(std::nearbyint(std::clamp(*opacity, 0, 100) * 255 / 100.0));
  brush.operation = RenderOperation(std::clamp(cmbBrushOperation->currentIndex(), 0, kBrushOperationCount - 1));
  return brush;
}

}  // namespace lumo
