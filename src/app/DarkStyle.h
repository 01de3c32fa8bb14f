#pragma once
// The program's look: Fusion with a dark palette, set before any window exists.
#include <QColor>

class QApplication;

namespace lumo {

// The dark background of the window and the side panels (0x242220).
inline const QColor kWindowDark(0x20, 0x22, 0x24);
// The button face of the style: the window's colour while a document is open.
inline const QColor kButtonFace(0x33, 0x34, 0x36);
inline const QColor kSelectionFill(0x5B, 0x5F, 0x61);  // selected entries of the side lists

void applyDarkStyle(QApplication& app);

}  // namespace lumo
