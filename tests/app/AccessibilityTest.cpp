#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>

#include "app/LumoraMainForm.h"
#include "support/WindowFixture.h"

namespace lumo {
namespace {

// What a screen reader says of `w`: its accessible name, the text it shows, or its label.
QString spokenName(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name).trimmed() : QString();
}

// Controls a user works with, leaving out the parts Qt makes inside its own widgets.
bool isControl(const QWidget* w) {
  if (qobject_cast<const QScrollBar*>(w)) return false;
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QTabBar*>(p) || qobject_cast<const QMenuBar*>(p) || qobject_cast<const QAbstractItemView*>(p))
      return false;
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSlider*>(w);
}

TEST_F(WindowTest, EveryControlOfTheWindowHasANameAndTakesTheKeyboard) {
  LumoraMainForm& w = window();
  w.CreateEditorTab(picture("a.png"), false);
  w.show();
  QStringList unnamed, unreachable;
  for (QWidget* c : w.findChildren<QWidget*>()) {
    if (!isControl(c) || c->window() != &w) continue;
    const QString id = c->metaObject()->className() + QString(" ") + c->objectName();
    if (spokenName(c).isEmpty()) unnamed << id;
    if (c->focusPolicy() == Qt::NoFocus) unreachable << id;
  }
  EXPECT_TRUE(unnamed.isEmpty()) << qPrintable(unnamed.join("\n"));
  EXPECT_TRUE(unreachable.isEmpty()) << qPrintable(unreachable.join("\n"));
}

}  // namespace
}  // namespace lumo
