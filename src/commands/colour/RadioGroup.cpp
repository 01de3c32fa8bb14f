/*
 * Wraps a QGroupBox around itemCount radio buttons in a vertical layout. The buttons are
 * registered in one QButtonGroup with ids 0 to itemCount-1, so the checked id is the item index
 * and a click arrives as clicked(id).
 */
#include "commands/colour/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumo {

RadioGroup::RadioGroup(const QString& objectName, int itemCount, QWidget* parent)
    : QGroupBox(parent), buttons_(new QButtonGroup(this)) {
  setObjectName(objectName);
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < itemCount; ++i) {
    auto* button = new QRadioButton(this);
    button->setObjectName(objectName + "Item" + QString::number(i));
    buttons_->addButton(button, i);
    layout->addWidget(button);
  }
  // idClicked follows user clicks, not setChecked, so setItemIndex emits nothing.
  connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

// Returns -1 while no button is checked.
int RadioGroup::itemIndex() const { return buttons_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
  // An index with no button is ignored.
  if (QAbstractButton* button = buttons_->button(index)) button->setChecked(true);
}

QRadioButton* RadioGroup::item(int index) const { return static_cast<QRadioButton*>(buttons_->button(index)); }

void RadioGroup::setTexts(const QString& title, const QStringList& items) {
  setTitle(title);
  for (int i = 0; i < items.size(); ++i)
    if (QAbstractButton* button = buttons_->button(i)) button->setText(items[i]);
}

}  // namespace lumo
