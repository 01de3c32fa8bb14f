#pragma once
// What the line and polyline tools share: the points of the selected layers of their
// kind shown as grips and dragged one at a time, each drag one step of the history
// reported as a moved point. A polyline tool may also add a point with a click on a
// segment, remove the chosen point with Delete or a double click, and bend a point into
// a smooth curve through its neighbours with Alt (and back). A click on a layer of the
// kind chooses it to work on; anywhere else the tool makes a new layer.
#include <optional>
#include <vector>

#include <QPointF>

#include "engine/history/History.h"
#include "engine/view/ViewTool.h"
#include "engine/view/tools/LayerCreateTool.h"

namespace lumo {

class Layer;
class LayerStack;

class PointTool : public ViewTool {
 public:
  static constexpr int kGripReach = 7;  // view pixels around a point that catch it

  LayerCreation creation;

  // A point of a layer: the layer's index and the point's.
  struct PointRef {
    int layer = -1;
    int point = -1;
    bool valid() const { return layer >= 0 && point >= 0; }
  };
  // The point of a selected layer of the kind under `at` (viewport coordinates).
  PointRef pointAt(const QPoint& at) const;
  // The point chosen last (by a press on it); Delete removes it.
  PointRef chosenPoint() const { return chosen_; }
  bool draggingPoint() const { return drag_.has_value(); }

  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  void doubleClick(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers) override;
  void paintOverlay(QPainter& painter) const override;
  void cancel() override;

 protected:
  PointTool();
  virtual bool isKind(const Layer& layer) const = 0;
  virtual std::vector<QPointF> points(const Layer& layer) const = 0;
  virtual void setPoints(Layer& layer, const std::vector<QPointF>& points) const = 0;
  // Whether points may be added, removed and bent (polylines).
  virtual bool editsPointCount() const { return false; }
  // Whether the closing segment of `layer` counts (a closed polyline).
  virtual bool closed(const Layer&) const { return false; }

  LayerStack* stack() const;
  // Offers a left press to the points: true when it was taken (a point dragged, added,
  // bent, or a layer of the kind chosen).
  bool pressPoints(const ToolInput& input);
  // Redraws a layer whose points changed from `before` (its paint bounds before).
  void redrawLayer(int index, const QRectF& before);
  // The view area the grips of points `pts` take.
  QRect gripsArea(const std::vector<QPointF>& pts) const;
  // Changes layer `index` as one step with `caption`, reporting `event`.
  void editLayer(int index, const QString& caption, LayerEvent event, const std::function<void(Layer&)>& change);

 private:
  struct Drag {
    int layer = -1, point = -1;
    std::vector<QPointF> start;  // the points as the drag leaves them unmoved
    LayerEvent event = LayerEvent::ielMovedPoint;  // ielEdited: the press added the point
    History::Transaction change;
    bool moved = false;
  };
  // A point bent into a curve: where its samples are, and the point it was.
  struct Bend {
    LayerGuid layer{};
    size_t first = 0;
    std::vector<QPointF> samples;
    QPointF corner;
  };
  bool toggleCurve(PointRef ref);
  void removePoint(PointRef ref);

  std::optional<Drag> drag_;
  PointRef chosen_;
  std::vector<Bend> bends_;
};

}  // namespace lumo
