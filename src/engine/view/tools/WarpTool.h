#pragma once
// The warp and perspective tool, on the current image layer's bitmap: a drag selects
// the area, then its grips (4, 8 or 12 on its outline; the 4 corners in perspective
// mode) are dragged and the area's picture follows them, shown live. Enter applies the
// warp as one step, Escape puts the grips back and drops the area.
#include <QImage>
#include <QRegion>

#include "engine/view/ViewTool.h"
#include "engine/view/tools/LayerArea.h"

namespace lumo {

class WarpSurface;

class WarpTool : public ViewTool {
 public:
  WarpTool();
  // Perspective mode: 4 corners and a projective transform; otherwise the grip count.
  void setPerspective(bool on);
  bool perspective() const { return perspective_; }
  // 4, 8 or 12 (others are taken as 12); a warp in progress starts again with them.
  void setGripCount(int count);
  int gripCount() const { return perspective_ ? 4 : gripCount_; }

  // Selects `area` (bitmap pixels of the current layer, kept within it) with its grips
  // at rest, as a command that offers a warp does.
  void setArea(const QRectF& area);
  bool transforming() const { return phase_ != Phase::Idle; }
  const QRectF& area() const { return area_; }
  // The grips (bitmap pixels), clockwise from the top left corner.
  const std::vector<QPointF>& grips() const { return grips_; }
  // Moves one grip, as a drag does.
  void moveGrip(int index, const QPointF& to);
  // Applies the warp as one step; false when there is nothing to apply.
  bool enact();
  void cancel() override;

  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers) override;
  void paintOverlay(QPainter& painter) const override;
  QCursor cursor(const QPoint& at) const override;

  // The preview of the moved area as the view shows it now (viewport coordinates): what
  // is drawn while grips are dragged. Null while nothing is moved.
  const QImage& preview() const { return preview_; }
  QPoint previewAt() const { return previewAt_; }

 protected:
  void detaching() override;

 private:
  enum class Phase { Idle, Selecting, Grips };
  WarpSurface surface() const;
  void restGrips();
  void makePreview();
  void changed();
  void report(UserInteraction event);
  QPolygonF outline() const;  // the moved area's outline (viewport coordinates)

  bool perspective_ = false;
  int gripCount_ = 12;
  LayerArea layer_;
  Phase phase_ = Phase::Idle;
  QRectF area_;
  std::vector<QPointF> grips_;
  bool moved_ = false;
  int grip_ = -1;
  QPointF from_;
  QImage source_;  // the layer's pixels for the preview, reduced by sourceStep_
  int sourceStep_ = 1;
  QImage preview_;
  QPoint previewAt_;
  QRegion drawn_;
};

}  // namespace lumo
