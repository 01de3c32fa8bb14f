#pragma once
// What a screen reader and the keyboard make of a window: the controls a user works with
// that have no spoken name, and those that Tab never reaches.
#include <QStringList>

class QWidget;

namespace lumo {

struct AccessibilityFaults {
  QStringList unnamed;      // class and object name of each control without a name
  QStringList unreachable;  // ... and of each that takes no keyboard focus
};

// The controls of `top`'s own window (not those of windows it owns).
AccessibilityFaults accessibilityFaults(QWidget* top);

}  // namespace lumo
