#pragma once
// What the fill and border dialogs share: the list "Type:" choosing what the rest of the
// dialog offers, the numbers held to their ranges (an out-of-range number gives way to
// the nearer bound when its box is left, or when OK is pressed), and "OK" and "Cancel".
// Tag says how the dialog closed: 1 confirmed, 0 cancelled. Its texts are translated
// each time it is shown.
#include <optional>
#include <vector>

#include <QDialog>

#include "tools/NumericEditTable.h"

class QComboBox;
class QGridLayout;
class QPushButton;

namespace lumo {

class NumericEdit;
class Workspace;

class EditDialog : public QDialog {
  Q_OBJECT
 public:
  int Tag = 0;

  QComboBox* ComboBox1 = nullptr;  // "Type:"
  QPushButton* btnFinish1 = nullptr;  // "OK"
  QPushButton* Button1 = nullptr;     // "Cancel"

  // The number in `edit`, or none after the conversion error was shown.
  static std::optional<int> numberIn(NumericEdit* edit);

 protected:
  EditDialog(Workspace& workspace, QWidget* parent, const char* name, const char* caption);
  // Puts the type list in the grid's first line, and the OK and Cancel buttons below
  // `content` once the dialog is laid out.
  void finishLayout(QGridLayout* content);
  // An edit box of `row` with its label and slider button in line `line` of `grid`.
  NumericEdit* addNumber(QGridLayout* grid, int line, const NumericEditRow& row);
  void showEvent(QShowEvent* event) override;
  // Fills the lists anew as each showing does.
  virtual void FormShow() = 0;

 private:
  void btnFinish1Click();

  Workspace& workspace_;
  std::vector<NumericEdit*> numbers_;
};

}  // namespace lumo
