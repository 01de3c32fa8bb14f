#pragma once
// The polyline tool, and the path tool as one of its kind that makes and edits paths.
// By clicks: the first click begins a polyline, each further click adds a point, the
// last segment follows the mouse; Enter, a double click or finish() ends it, Escape takes
// it away. Freehand: a drag draws a trace that becomes a polyline of few points (at most
// kFreehandPoints) that stays close to it. Either way the new layer is one step. The
// points of the selected layers of the tool's kind are edited as with every point tool.
#include "engine/view/tools/PointTool.h"

namespace lumo {

class PolylineTool : public PointTool {
 public:
  enum class Input { Click, Freehand };
  static constexpr size_t kFreehandPoints = 300;
  // How far the kept points may stray from the trace at first, in screen pixels (the
  // trace is drawn on the screen); more when the points would be too many.
  static constexpr double kFreehandTolerance = 0.5;

  // `paths`: the tool makes and edits paths, else polylines that are not paths.
  explicit PolylineTool(bool paths);

  Input input = Input::Click;
  bool paths() const { return paths_; }
  bool creating() const { return step_.active() || tracing_; }
  // Ends the polyline being made by clicks as it is; false when none is.
  bool finish();

  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  void doubleClick(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers) override;
  void paintOverlay(QPainter& painter) const override;
  void cancel() override;

  // A freehand trace as the layer keeps it: thinned to at most kFreehandPoints points,
  // staying within `tolerance` (picture pixels) of it where so few can.
  static std::vector<QPointF> freehandPoints(const std::vector<QPointF>& trace, double tolerance);

 protected:
  bool isKind(const Layer& layer) const override;
  std::vector<QPointF> points(const Layer& layer) const override;
  void setPoints(Layer& layer, const std::vector<QPointF>& points) const override;
  bool editsPointCount() const override { return true; }
  bool closed(const Layer& layer) const override;
  void detaching() override { cancel(); }

 private:
  void showPoints();

  bool paths_;
  CreationStep step_;
  std::vector<QPointF> points_;  // of the polyline being made; the last follows the mouse
  bool tracing_ = false;
  std::vector<QPointF> trace_;   // the freehand trace, picture coordinates
};

}  // namespace lumo
