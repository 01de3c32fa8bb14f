/*
 * Shows a colour selector starting from a colour, placed under the asking button and kept on that
 * button's screen. It runs the selector through the prompter so that a replacement prompter can
 * answer it. A colour comes back only when the dialog is accepted with Tag 1.
 */
#include "dialogs/ColorSelPrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QScreen>

#include "core/Prompter.h"
#include "dialogs/ColorSelector.h"

namespace lumo {

QString& ColorCategoriesFolder() {
  static QString folder;
  return folder;
}

std::optional<TColor> PromptForColorWithSelector(TColor current, QWidget* anchor) {
  TfrmColorSelector dialog(ColorCategoriesFolder(), anchor ? anchor->window() : QApplication::activeWindow());
  // Values above clWhite have no pixels of their own, so they start as black.
  dialog.setColor(current <= clWhite ? current : clBlack);
  if (anchor) {
    // Below the button, kept on its screen.
    const QRect area = anchor->screen()->availableGeometry();
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    // This keeps the dialog within the screen's width; the max() pins a dialog wider than the
    // screen to the left edge.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - dialog.frameGeometry().width())));
    // A dialog that would run off the bottom goes above the button instead, but never above the
    // screen's top.
    if (at.y() + dialog.frameGeometry().height() > area.bottom() + 1)
      at.setY(std::max(area.top(), anchor->mapToGlobal(QPoint(0, 0)).y() - dialog.frameGeometry().height()));
    dialog.move(at);
  }
  const int result = prompter().execDialog(dialog);
  // Both an accepted result and Tag 1 are required.
  if (result != QDialog::Accepted || dialog.Tag != 1) return std::nullopt;
  return dialog.color();
}

QWidget* askingButton() {
  // The widget under the pointer is checked first, then the focused one.
  for (QWidget* w : {QApplication::widgetAt(QCursor::pos()), QApplication::focusWidget()})
    if (qobject_cast<QAbstractButton*>(w)) return w;
  return nullptr;
}

}  // namespace lumo
