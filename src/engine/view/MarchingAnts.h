#pragma once
#include <vector>

#include <QLine>
#include <QRect>

#include "engine/selection/SelectionMask.h"
#include "engine/view/ViewRenderer.h"

class QPainter;

namespace lumo {

// The outline of a view's selection, drawn over the picture as dashed black-and-white
// lines. The outline is found once per selection at the picture's resolution and only
// placed at the zoom and scroll when drawn.
class MarchingAnts {
 public:
  // Finds the outline of `selection` (none when null or empty).
  void setSelection(const SelectionMask* selection);
  bool isEmpty() const { return lines_.empty(); }

  // Draws the lines that cross the view rectangle `rect` (view coordinates).
  void paint(QPainter& painter, const ViewPlacement& placement, const QRect& rect) const;

 private:
  std::vector<QLine> lines_;  // picture coordinates
};

}  // namespace lumo
