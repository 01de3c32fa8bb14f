#pragma once
// The ruler: a drag measures a length with its direction, a rectangle or a circle; the
// angle is measured between two legs, the first dragged from the vertex and the second
// ended by a click. The measure is drawn over the picture with its values and stays
// until the next one starts or the tool is taken off the view.
#include <vector>

#include <QPointF>
#include <QRegion>
#include <QStringList>

#include "engine/view/ViewTool.h"
#include "engine/view/tools/RulerMeasure.h"

namespace lumo {

struct RulerOptions {
  RulerType type = RulerType::Length;
  MeasureUnit unit = MeasureUnit::Pixels;
  Resolution dpi;
};

class RulerTool : public ViewTool {
 public:
  RulerTool();
  // Takes new options; the measure shown is written again in them.
  void setOptions(const RulerOptions& options);
  const RulerOptions& options() const { return options_; }

  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers) override;
  void paintOverlay(QPainter& painter) const override;
  void cancel() override;

  // The points of the measure (picture coordinates): the two ends of the length, the
  // corners of the rectangle, the centre and a point of the circle, or the first leg's
  // end, the vertex and the second leg's end of the angle. Empty when none is shown.
  const std::vector<QPointF>& points() const { return points_; }
  // Whether the measure is being made (a drag, or the angle's second leg).
  bool measuring() const { return phase_ != Phase::Idle && phase_ != Phase::Done; }
  // The values as they are written beside the measure.
  QStringList values() const;

 protected:
  void detaching() override;

 private:
  enum class Phase { Idle, Dragging, SecondLeg, Done };
  void changed();
  QRegion area() const;  // where the measure is drawn (viewport coordinates)
  QPointF shown(const QPointF& picture) const;
  QPointF labelAnchor() const;

  RulerOptions options_;
  Phase phase_ = Phase::Idle;
  std::vector<QPointF> points_;
  QRegion drawn_;
};

}  // namespace lumo
