#include "tools/VectorPageParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/Prompter.h"
#include "engine/widgets/ColorButton.h"
#include "tools/PageTexts.h"

namespace lumo {

ColorButton* pageColourButton(QWidget* parent, const char* name) {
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

QPushButton* pageButton(QWidget* parent, const char* name, const char* key) {
  auto* button = captioned(new QPushButton(parent), key);
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

}  // namespace lumo
