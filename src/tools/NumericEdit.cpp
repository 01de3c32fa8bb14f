/*
 * Builds and wires the numeric edit boxes of the option pages. Each box takes its object name and
 * accepted range from a table row (or 1 to 100000 for a size pair). It is laid out with a label
 * and a drop-down button that opens the pop-up slider or the tool-size adjuster. Typing runs the
 * change handler from onNumericChange, which checks the value with ValueIsValid. A value outside
 * the range leaves the nearer bound as replacement text, and NumericEditExit writes that bound
 * into the box when it loses focus.
 */
#include "tools/NumericEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include "core/Forms.h"
#include "core/Workspace.h"
#include "tools/FormToolSizeAdjustment.h"
#include "tools/FormTrackBar.h"
#include "tools/PageTexts.h"

namespace lumo {

// With a null row the range is kSizeMin to kSizeMax and the object name comes from `name`. With a
// row, `name` is ignored.
NumericEdit::NumericEdit(QWidget* parent, const NumericEditRow* row, const char* name)
    : QLineEdit(QStringLiteral("0"), parent),
      row_(row),
      min_(row ? row->acceptedMin : kSizeMin),
      max_(row ? row->acceptedMax : kSizeMax) {
  setObjectName(QString::fromUtf8(row ? row->edit : name));
}

// The base handler runs first, then entered(), which numericBox connects to EdCellSizeEnter.
void NumericEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  emit entered();
}

void NumericEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Runs after the base handler, so any pending bound replaces the typed text only once the box
  // has really lost focus.
  NumericEditExit(this);
}

// With range 1 to 100, "250" leaves "100" as the replacement and returns false. "-", "" and "12a"
// return false with no replacement, so they stay in the box when it is left. A number too large
// for int fails toInt and is treated the same way.
bool ValueIsValid(NumericEdit* valEdit, int RangeStart, int RangeEnd) {
  // Cleared first so that a bound noted for an earlier entry cannot replace a later valid one.
  valEdit->setReplacementText(QString());
  const QString text = valEdit->text();
  if (text.isEmpty() || text == QLatin1String("-")) return false;
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok) return false;
  if (value < RangeStart || value > RangeEnd) {
    valEdit->setReplacementText(QString::number(value < RangeStart ? RangeStart : RangeEnd));
    return false;
  }
  return true;
}

// setText fires textChanged, so the change handler runs again with the bound, which is now valid,
// and applies it.
void NumericEditExit(NumericEdit* Sender) {
  const QString replacement = Sender->replacementText();
  if (replacement.isEmpty()) return;
  Sender->setText(replacement);
  // Still needed when the handler returned early (SkipChangeEvent set, or `applies` false),
  // because then ValueIsValid never cleared it.
  Sender->setReplacementText(QString());
}

void EdCellSizeEnter(Workspace& workspace) { workspace.UpdateButtonStatus(); }

// `workspace` is captured by reference and must outlive the edit. An empty `applies` counts as
// yes. The edit is the connection's context, so the handler stops with the box.
std::function<void()> onNumericChange(NumericEdit* edit, Workspace& workspace, std::function<bool()> applies,
                                      std::function<void(int)> apply) {
  std::function<void()> handler = [edit, &workspace, applies, apply] {
    if (workspace.SkipChangeEvent || (applies && !applies())) return;
    if (ValueIsValid(edit, edit->acceptedMin(), edit->acceptedMax())) apply(edit->text().toInt());
  };
  QObject::connect(edit, &QLineEdit::textChanged, edit, handler);
  return handler;
}

namespace {

QToolButton* dropDownButton(QWidget* parent, const char* name, const char* accessibleKey) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setArrowType(Qt::DownArrow);
  button->setAutoRaise(true);
  // Tab focus only, so a click on the button leaves the keyboard focus where it was.
  button->setFocusPolicy(Qt::TabFocus);
  button->setFixedWidth(18);
  setAccessibleKey(button, accessibleKey);
  return button;
}

NumericEdit* numericBox(QWidget* parent, const NumericEditRow* row, const char* name, Workspace& workspace) {
  auto* edit = new NumericEdit(parent, row, name);
  edit->setMaximumWidth(90);
  QObject::connect(edit, &NumericEdit::entered, edit, [&workspace] { EdCellSizeEnter(workspace); });
  return edit;
}

}  // namespace

// An unknown name gives null and adds nothing to the layout.
NumericEdit* addNumericEdit(QGridLayout* layout, int line, const char* editName, Workspace& workspace) {
  const NumericEditRow* row = numericEditRow(editName);
  return row ? addNumericEdit(layout, line, *row, workspace) : nullptr;
}

NumericEdit* addNumericEdit(QGridLayout* layout, int line, const NumericEditRow& rowOfEdit, Workspace& workspace) {
  const NumericEditRow* row = &rowOfEdit;
  // The layout must already be set on its page, because its parent widget becomes the parent of
  // every control.
  QWidget* page = layout->parentWidget();
  auto* label = captioned(new QLabel(page), row->label);
  NumericEdit* edit = numericBox(page, row, nullptr, workspace);
  label->setBuddy(edit);
  setAccessibleKey(edit, row->label);
  QToolButton* button = dropDownButton(page, row->button, row->label);
  layout->addWidget(label, line, 0);
  layout->addWidget(edit, line, 1);
  layout->addWidget(button, line, 2);
  // The slider opens as the button goes down, aligned under the label.
  QObject::connect(button, &QToolButton::pressed, edit, [&workspace, label, button, edit, row] {
    // The slider uses the row's slider range, not the accepted one. For edtCurve the slider spans
    // -100 to 100 while the box accepts -1000 to 1000.
    workspace.forms().FormTrackBar->Display(label, button, edit, row->sliderMin, row->sliderMax);
  });
  return edit;
}

std::pair<NumericEdit*, NumericEdit*> addSizePair(QGridLayout* layout, int line, const SizePairRow& pair,
                                                  Workspace& workspace, std::function<int()> shape) {
  QWidget* page = layout->parentWidget();
  // Null rows give both boxes the 1 to 100000 size range. The pair has no label, so width, height
  // and button fill columns 0 to 2.
  NumericEdit* width = numericBox(page, nullptr, pair.width, workspace);
  NumericEdit* height = numericBox(page, nullptr, pair.height, workspace);
  setAccessibleKey(width, "Width:");
  setAccessibleKey(height, "Height:");
  QToolButton* button = dropDownButton(page, pair.button, "Size");
  layout->addWidget(width, line, 0);
  layout->addWidget(height, line, 1);
  layout->addWidget(button, line, 2);
  QObject::connect(button, &QToolButton::pressed, width, [&workspace, width, height, shape] {
    // Without a `shape` function the adjuster gets 0.
    workspace.forms().FormToolSizeAdjustment->Display(width, height, shape ? shape() : 0);
  });
  return {width, height};
}

}  // namespace lumo
