#pragma once
// The pop-up slider of the numeric edit boxes: a borderless strip under the box's label
// whose slider writes its position into the box; the box's own change handler checks
// and applies it. It closes as soon as it loses the focus.
#include <QWidget>

class QLineEdit;
class QSlider;

namespace lumo {

class TFormTrackBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 24;

  explicit TFormTrackBar(QWidget* parent = nullptr);

  // Opens under `MostLeftControl` (the label), as wide as from its left edge to the right
  // edge of `DropdownButton`, with the slider from `MinValue` to `MaxValue` at the value
  // of `Edit`. When the edit does not hold an integer, says so and stays closed.
  void Display(QWidget* MostLeftControl, QWidget* DropdownButton, QLineEdit* Edit, int MinValue, int MaxValue);
  void TrackBar1Change(int position);

  QSlider* TrackBar1 = nullptr;
  QLineEdit* AssociatedEdit = nullptr;
  bool SkipChange = false;
};

// Reports that `text` is not an integer, as the pop-ups do when they cannot start.
void ShowIntegerConversionError(const QString& text);

}  // namespace lumo
