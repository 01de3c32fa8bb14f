#pragma once
// A framed group of radio buttons, one of which is chosen: its item index.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace lumo {

class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  // One radio button for each of `items` (English, translated by setTexts).
  RadioGroup(const QString& objectName, int itemCount, QWidget* parent = nullptr);

  int itemIndex() const;
  void setItemIndex(int index);
  QRadioButton* item(int index) const;
  // The frame's title and the items' texts, already translated.
  void setTexts(const QString& title, const QStringList& items);

 signals:
  // The user chose an item (not emitted by setItemIndex).
  void clicked(int index);

 private:
  QButtonGroup* buttons_;
};

}  // namespace lumo
