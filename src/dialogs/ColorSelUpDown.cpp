/*
 * Builds two stacked arrow buttons and keeps a position within minimum...maximum. A click, or Up
 * or Down pressed in the associated edit, goes through step, which clamps and emits stepped only
 * when the position moved. setPosition moves silently, so the owner can align the arrows with a
 * value it wrote itself without the change coming back to it.
 */
#include "dialogs/ColorSelUpDown.h"

#include <algorithm>
#include <tuple>

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumo {

ColorSelUpDown::ColorSelUpDown(int minimum, int maximum, QLineEdit* associate, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), position_(minimum) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Each tuple names the field to fill, its arrow and its step: up adds 1, down subtracts 1.
  for (auto [button, arrow, by] : {std::tuple{&up_, Qt::UpArrow, 1}, std::tuple{&down_, Qt::DownArrow, -1}}) {
    *button = new QToolButton(this);
    (*button)->setArrowType(arrow);
    (*button)->setAutoRepeat(true);
    // The arrows step the edit beside them, which takes the keyboard for them (Up, Down).
    (*button)->setFocusPolicy(Qt::NoFocus);
    (*button)->setFocusProxy(associate);
    (*button)->setFixedSize(16, 11);
    // The init-capture copies the structured binding, which a lambda cannot capture by name before
    // C++20.
    connect(*button, &QToolButton::clicked, this, [this, by = by] { step(by); });
    column->addWidget(*button);
  }
  setFocusPolicy(Qt::NoFocus);
  // Watching the edit's events lets the filter below take its Up and Down keys.
  associate->installEventFilter(this);
}

void ColorSelUpDown::setPosition(int position) { position_ = std::clamp(position, minimum_, maximum_); }

void ColorSelUpDown::setAccessibleTexts(const QString& up, const QString& down) {
  up_->setAccessibleName(up);
  down_->setAccessibleName(down);
}

void ColorSelUpDown::step(int by) {
  const int next = std::clamp(position_ + by, minimum_, maximum_);
  // At an end of the range, e.g. 255 of 0...255 stepped up, nothing changes and stepped is not
  // emitted.
  if (next == position_) return;
  position_ = next;
  emit stepped(position_);
}

bool ColorSelUpDown::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      step(key == Qt::Key_Up ? 1 : -1);
      // Returning true consumes the key, so the edit itself never receives Up or Down.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace lumo
