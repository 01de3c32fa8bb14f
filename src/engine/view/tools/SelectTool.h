#pragma once
// The select tool: a drag draws a rectangle, an ellipse or a lasso; clicks place the
// corners of a polygon, which ends when a click meets its first point, on a double click
// or on Enter (Escape drops it); a magic-wand click takes the block of similar colours
// around the pixel. Shift adds the shape to the selection, Ctrl takes it away, neither
// replaces the selection; a click that draws nothing without them deselects. A rectangle
// or ellipse just made keeps its grips: dragging one sizes the shape, dragging inside it
// moves it. Shapes are in picture coordinates.
#include <functional>
#include <vector>

#include <QPointF>
#include <QRegion>

#include "engine/selection/SelectionMask.h"
#include "engine/view/ViewTool.h"

namespace lumo {

enum class SelectMode { Rectangle, Polygon, Ellipse, Lasso, MagicWand };

class SelectTool : public ViewTool {
 public:
  SelectTool();

  // Drops a shape in progress.
  void setMode(SelectMode mode);
  SelectMode mode() const { return mode_; }
  // The magic wand's tolerance in percent, 0 ... 100.
  void setTolerance(int percent) { tolerance_ = percent; }
  int tolerance() const { return tolerance_; }
  // Whether a shape is being drawn.
  bool drawing() const { return !points_.empty(); }

  // Called with the selection a gesture made, over the picture's size; an empty mask
  // means nothing is selected. The owner keeps it and shows it on the view.
  std::function<void(SelectionMask)> selectionMade;

  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  void doubleClick(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers) override;
  void paintOverlay(QPainter& painter) const override;
  QCursor cursor(const QPoint& at) const override;
  void cancel() override;

 protected:
  void detaching() override;

 private:
  enum class Combine { Replace, Add, Subtract };
  // The shape's outline in picture coordinates, as drawn so far.
  std::vector<QPointF> outline() const;
  // Puts the finished shape into the selection as `combine_` says.
  void finish();
  void apply(const std::function<void(SelectionMask&, SelectionOp)>& shape);
  // The selection a shape combines with: the one there is, or none when it replaces it.
  SelectionMask baseFor(Combine combine) const;
  // The grips of the shape just made (view coordinates), corners first, then the sides'
  // middles; none when it can no longer be edited.
  std::vector<QPointF> grips() const;
  bool editable() const;
  int gripAt(const QPoint& at) const;
  void changed();

  SelectMode mode_ = SelectMode::Rectangle;
  int tolerance_ = 15;
  Combine combine_ = Combine::Replace;
  std::vector<QPointF> points_;  // picture; a rectangle or ellipse: its two corners
  QPointF hover_;                // the polygon's next point, under the mouse
  QPoint pressView_;
  bool dragging_ = false;
  QRegion drawn_;
  // The rectangle or ellipse just made, still to be sized or moved.
  bool shapeKept_ = false;
  QRectF shape_;            // picture
  SelectionMask shapeBase_;  // what it was combined with
  Combine shapeCombine_ = Combine::Replace;
  QRect madeBox_;           // the bounding box of the selection it made
  int grip_ = -1;           // the grip dragged; -1 while the shape moves
  bool editing_ = false;
  QPointF from_;
  QRectF start_;
};

}  // namespace lumo
