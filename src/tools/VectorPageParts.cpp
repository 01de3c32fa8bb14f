/*
 * Helpers that make the controls of the vector tools' pages and place them in a three-column grid.
 * A row holds either a label in column 0 with its control spanning columns 1 and 2, or a check box
 * spanning all three columns.
 */
#include "tools/VectorPageParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/Prompter.h"
#include "engine/widgets/ColorButton.h"
#include "tools/GradientList.h"
#include "tools/PageTexts.h"

namespace lumo {

ColorButton* pageColourButton(QWidget* parent, const char* name) {
  // The callback asks for a colour starting from the button's current one. The hint key is the
  // same for every button made here.
  auto* button = new ColorButton([](TColor current) { return prompter().askColor(current); }, parent);
  button->setObjectName(QString::fromUtf8(name));
  setHintKey(button, "Select a color for the brush");
  return button;
}

QWidget* labelledRow(QGridLayout* grid, int line, const char* key, QWidget* buddy) {
  auto* label = captioned(new QLabel(grid->parentWidget()), key);
  label->setBuddy(buddy);
  grid->addWidget(label, line, 0);
  grid->addWidget(buddy, line, 1, 1, 2);
  return label;
}

// Cells in column 0 that are empty, or that hold something other than a QLabel, are skipped; a
// check box spanning the row is one example.
void wrapLabels(QGridLayout* grid) {
  for (int row = 0; row < grid->rowCount(); ++row)
    if (QLayoutItem* item = grid->itemAtPosition(row, 0))
      if (auto* label = qobject_cast<QLabel*>(item->widget())) label->setWordWrap(true);
}

QPushButton* pageButton(QWidget* parent, const char* name, const char* key) {
  auto* button = captioned(new QPushButton(parent), key);
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

FillRows fillRows(QGridLayout* grid, int line, const FillRowNames& names) {
  QWidget* page = grid->parentWidget();
  FillRows rows{};
  rows.fill = captioned(new QCheckBox(page), "Fill");
  rows.fill->setObjectName(QString::fromUtf8(names.fill));
  grid->addWidget(rows.fill, line, 0, 1, 3);
  rows.colour = pageColourButton(page, names.colour);
  labelledRow(grid, line + 1, "Fill color:", rows.colour);
  rows.gradient = new GradientList(page, names.gradient);
  setAccessibleKey(rows.gradient, "Gradient:");
  rows.gradientLabel = labelledRow(grid, line + 2, "Gradient:", rows.gradient);
  rows.endColour = pageColourButton(page, names.endColour);
  rows.endLabel = labelledRow(grid, line + 3, "End Color:", rows.endColour);
  return rows;
}

}  // namespace lumo
