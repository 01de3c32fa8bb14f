#include "support/Accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>

namespace lumo {

namespace {

// What a screen reader says of `w`: its accessible name, the text it shows, or its label.
QString spokenName(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name).trimmed() : QString();
}

// Controls a user works with, leaving out the parts Qt makes inside its own widgets (a
// tool bar of Qt's own dialogs is worked through its actions, not Tab).
bool isControl(const QWidget* w) {
  if (qobject_cast<const QScrollBar*>(w)) return false;
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QTabBar*>(p) || qobject_cast<const QMenuBar*>(p) || qobject_cast<const QAbstractItemView*>(p) ||
        qobject_cast<const QToolBar*>(p))
      return false;
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSlider*>(w);
}

}  // namespace

AccessibilityFaults accessibilityFaults(QWidget* top) {
  AccessibilityFaults faults;
  for (QWidget* c : top->findChildren<QWidget*>()) {
    if (!isControl(c) || c->window() != top->window()) continue;
    const QString id = c->metaObject()->className() + QString(" ") + c->objectName();
    if (spokenName(c).isEmpty()) faults.unnamed << id;
    // A part that hands the keyboard to another control (an edit's step arrows) is reached there.
    const QWidget* taker = c->focusProxy() ? c->focusProxy() : c;
    if (taker->focusPolicy() == Qt::NoFocus) faults.unreachable << id;
  }
  return faults;
}

}  // namespace lumo
