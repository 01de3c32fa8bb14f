#pragma once
// The palette grid of the colour selector: the colours of a category as bordered cells,
// row by row, scrolled when they do not fit. A click on a cell selects it and reports
// its colour; the arrow keys do the same for the neighbouring cell.
#include <vector>

#include <QAbstractScrollArea>

#include "engine/layers/LayerTypes.h"

namespace lumo {

// The grid's orders: as added, or by the hue, luminance or saturation of the
// hue/saturation/luminance model, lowest first (greys, which have no hue, before all).
enum class PaletteSort { None, HSLHue, HSLLuminance, HSLSaturation };

// `colors` in the order `sort`, colours of equal key keeping their order.
void sortPaletteColors(std::vector<TColor>& colors, PaletteSort sort);

class PaletteGrid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit PaletteGrid(QWidget* parent = nullptr);

  const std::vector<TColor>& colors() const { return colors_; }
  // Shows `colors` in the grid's order; no cell is selected.
  void setColors(std::vector<TColor> colors);
  // Adds `color` at the end, or where the grid's order puts it.
  void addColor(TColor color);
  // Removes the selected colour; false when no cell is selected.
  bool removeSelected();

  PaletteSort sortMethod() const { return sort_; }
  void setSortMethod(PaletteSort sort);

  int selectedIndex() const { return selected_; }
  // The cell at `at` (viewport coordinates), or -1.
  int cellAt(QPoint at) const;
  QRect cellRect(int index) const;  // in viewport coordinates

  QSize sizeHint() const override;

 signals:
  void cellClicked(TColor color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int columns() const;
  void updateScrollRange();
  void select(int index, bool report);

  std::vector<TColor> colors_;
  PaletteSort sort_ = PaletteSort::None;
  int selected_ = -1;
};

}  // namespace lumo
