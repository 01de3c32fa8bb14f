/*
 * Shows a TColor as a 44x16 swatch icon and, on click, asks the injected askColor_ function for a
 * new colour. Only a chosen colour that differs updates the icon and emits colorChanged; setColor
 * just repaints the icon.
 */
#include "engine/widgets/ColorButton.h"

#include <QPainter>
#include <QPixmap>

#include "engine/render/VectorPaint.h"

namespace lumo {
namespace {

constexpr QSize kSwatch(44, 16);

// Colours other than plain 0x00BBGGRR values ("no colour", system colours) have no
// pixels of their own: they show as a chessboard.
QPixmap swatch(TColor color) {
  QPixmap pixmap(kSwatch);
  QPainter p(&pixmap);
  if (color <= 0xFFFFFF) {
    p.fillRect(pixmap.rect(), vector::toQColor(color));
  } else {
    constexpr int kCell = 4;
    // 4-pixel cells alternate by the parity of (x+y)/kCell: the cell at (0,0) is white, the one at
    // (4,0) grey.
    for (int y = 0; y < kSwatch.height(); y += kCell)
      for (int x = 0; x < kSwatch.width(); x += kCell)
        p.fillRect(x, y, kCell, kCell, ((x + y) / kCell) % 2 ? QColor(0xC0, 0xC0, 0xC0) : Qt::white);
  }
  p.setPen(QColor(0x80, 0x80, 0x80));
  // Shrunk by one so the 1-pixel frame's right and bottom edges fall inside the pixmap.
  p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
  return pixmap;
}

}  // namespace

ColorButton::ColorButton(AskColor askColor, QWidget* parent) : QToolButton(parent), askColor_(std::move(askColor)) {
  setIconSize(kSwatch);
  setIcon(swatch(color_));
  connect(this, &QToolButton::clicked, this, &ColorButton::choose);
}

void ColorButton::setColor(TColor color) {
  color_ = color;
  setIcon(swatch(color));
}

void ColorButton::choose() {
  if (!askColor_) return;
  const std::optional<TColor> chosen = askColor_(color_);
  // Nothing changes or is emitted when the asker returns no colour or the same one.
  if (!chosen || *chosen == color_) return;
  setColor(*chosen);
  emit colorChanged(color_);
}

}  // namespace lumo
