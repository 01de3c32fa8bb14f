#pragma once
// The up-down arrows beside a numeric edit of the colour selector. They hold a position
// within a range; an arrow steps it and reports the new position, which the selector
// writes into the edit. Up and Down in the edit step them too, so they take no focus.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace lumo {

class ColorSelUpDown : public QWidget {
  Q_OBJECT
 public:
  ColorSelUpDown(int minimum, int maximum, QLineEdit* associate, QWidget* parent = nullptr);

  int position() const { return position_; }
  void setPosition(int position);  // without stepped()
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  // Names the arrows for assistive technology after the edit they step.
  void setAccessibleTexts(const QString& up, const QString& down);

 signals:
  // The position after a step, within the range.
  void stepped(int position);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void step(int by);

  int minimum_, maximum_, position_;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace lumo
