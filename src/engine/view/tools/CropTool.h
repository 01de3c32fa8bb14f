#pragma once
// The crop tool, on the current image layer's bitmap: a drag draws the area, which is
// then moved by dragging inside it and sized by its corner and side grips, always within
// the bitmap. In perspective mode the four corners move freely and the quadrilateral
// they make is straightened into a rectangle. Enter applies the crop as one step,
// Escape drops the area.
#include <QRegion>

#include "engine/effects/Projective.h"
#include "engine/view/ViewTool.h"
#include "engine/view/tools/LayerArea.h"

namespace lumo {

enum class CropMode { Rectangle, Perspective };

class CropTool : public ViewTool {
 public:
  CropTool();
  void setMode(CropMode mode);
  CropMode mode() const { return mode_; }

  // Shows `area` (bitmap pixels of the current layer, kept within it) with its grips,
  // as a command that offers a crop does.
  void setArea(const QRectF& area);
  // The corners of the area (top left, top right, bottom right, bottom left), bitmap pixels.
  const Quad& corners() const { return quad_; }
  // Whether an area is shown: a crop is in progress.
  bool cropping() const { return shown_; }
  // Applies the crop as one step; false when there is nothing to crop.
  bool enact();
  void cancel() override;

  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers) override;
  void paintOverlay(QPainter& painter) const override;
  QCursor cursor(const QPoint& at) const override;

 protected:
  void detaching() override;

 private:
  enum class Drag { None, Create, Move, Grip };
  std::vector<QPointF> grips() const;  // the corners, then in rectangle mode the sides' middles
  void dragGrip(const QPointF& p);
  void changed();
  void report(UserInteraction event);
  QPolygonF shownQuad() const;  // viewport coordinates

  CropMode mode_ = CropMode::Rectangle;
  LayerArea layer_;
  Quad quad_{};
  bool shown_ = false;
  Drag drag_ = Drag::None;
  int grip_ = -1;
  QPointF from_;
  Quad start_{};
  QRegion drawn_;
};

}  // namespace lumo
