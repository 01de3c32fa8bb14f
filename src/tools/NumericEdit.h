#pragma once
// The one edit box for numbers on the option pages, the layers panel and the effects
// page. Its change handler applies only an integer within the accepted range; a number
// outside it is kept as typed, and the nearer bound, noted as the replacement text, takes
// its place when the box is left. Anything else stays in the box and is never applied.
#include <functional>
#include <utility>

#include <QLineEdit>

#include "tools/NumericEditTable.h"

class QGridLayout;
class QLabel;
class QToolButton;

namespace lumo {

class Workspace;

class NumericEdit : public QLineEdit {
  Q_OBJECT
 public:
  // An edit box of `row` (its object name, range and slider), or of a size pair when
  // `row` is null (`name`, 1 to 100000).
  NumericEdit(QWidget* parent, const NumericEditRow* row, const char* name = nullptr);

  int acceptedMin() const { return min_; }
  int acceptedMax() const { return max_; }
  const NumericEditRow* row() const { return row_; }
  // The bound an out-of-range entry is replaced by on leaving; empty when none.
  QString replacementText() const { return replacement_; }
  void setReplacementText(const QString& text) { replacement_ = text; }

 signals:
  void entered();  // the box took the keyboard focus

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  const NumericEditRow* row_;
  int min_, max_;
  QString replacement_;
};

// Whether the edit holds an integer in [RangeStart, RangeEnd]. Clears the replacement
// text first; a number outside the range leaves the nearer bound there.
bool ValueIsValid(NumericEdit* valEdit, int RangeStart, int RangeEnd);
// The exit handler: a pending replacement text becomes the text (which runs the change
// handler again, now with a valid value) and is cleared.
void NumericEditExit(NumericEdit* Sender);
// The enter handler: the command enabling is brought up to date.
void EdCellSizeEnter(Workspace& workspace);

// Gives `edit` its change handler and returns it, for a page to run it itself: nothing
// while the workspace's SkipChangeEvent is set or `applies` says no; otherwise a valid
// value in the edit's range goes to `apply`.
std::function<void()> onNumericChange(NumericEdit* edit, Workspace& workspace, std::function<bool()> applies,
                                      std::function<void(int)> apply);

// The label, edit box and drop-down button of the table's row for `editName`, put in
// `layout` at `line` (label, edit, button in columns 0 to 2); the button opens the pop-up
// slider. Returns the edit box.
NumericEdit* addNumericEdit(QGridLayout* layout, int line, const char* editName, Workspace& workspace);
// The same for an edit box of a dialog's own `row` (kept alive by the caller).
NumericEdit* addNumericEdit(QGridLayout* layout, int line, const NumericEditRow& row, Workspace& workspace);
// The two edit boxes of a size pair and its button, which opens the tool-size adjuster
// showing a brush of the shape `shape` gives (0 circle, 1 rectangle, 2 rounded).
std::pair<NumericEdit*, NumericEdit*> addSizePair(QGridLayout* layout, int line, const SizePairRow& pair,
                                                  Workspace& workspace, std::function<int()> shape = {});

}  // namespace lumo
