#pragma once
// The cursors of the view's tools, drawn here at the screen's scale so that they stay
// crisp on every screen. They keep the numbers the program knows them by.
#include <QCursor>
#include <QPixmap>

namespace lumo {

enum ToolCursorId : int {
  crDefault = 0,       // the ordinary arrow
  crZoom = 1779,       // a magnifying glass
  crHand = 1782,       // an open hand; closed while dragging
  crCrosshair = 1785,  // a precise crosshair
};

// The cursor `id` for a screen of `devicePixelRatio`; `closed` gives the hand closed.
// Unknown numbers give the arrow.
QCursor toolCursor(int id, double devicePixelRatio, bool closed = false);

// The picture of that cursor (null for the arrow), `devicePixelRatio` times its size in
// device pixels, and its hot spot in device-independent pixels.
QPixmap toolCursorPixmap(int id, double devicePixelRatio, bool closed, QPoint* hotSpot = nullptr);

}  // namespace lumo
