#pragma once
// The layer tool: a click selects the topmost layer under the mouse (Shift adds it, Ctrl
// turns its selection over), a drag on the empty canvas selects the layers it touches,
// and dragging moves the selected layers, or with their grips resizes or turns them.
// Layers of one group are selected and moved together. Each finished drag is one step
// of the history; Escape during a drag puts everything back.
#include <memory>
#include <vector>

#include <QRect>

#include "engine/history/History.h"
#include "engine/layers/LayerGeometry.h"
#include "engine/view/ViewTool.h"

namespace lumo {

struct LayerToolOptions {
  // What drags may do (the transform commands allow one of them only).
  bool moveLayers = true, resizeLayers = true, rotateLayers = true;
  bool keepAspect = true;           // resizing keeps the aspect ratio; Shift inverts it
  bool snapToGrid = false;          // moved and resized layers snap to a grid...
  int snapDistance = 10;            // ...of cells this many pixels wide
  bool preventDeselection = true;   // a click on the empty canvas keeps the selection
  bool protectBackground = true;    // the background is neither taken nor changed
};

class LayerTool : public ViewTool {
 public:
  static constexpr int kDragDistance = 2;       // view pixels before a press becomes a drag
  static constexpr int kRotateGripDistance = 22;  // view pixels above the top side

  LayerTool();
  LayerToolOptions options;

  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  void doubleClick(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers) override;
  void paintOverlay(QPainter& painter) const override;
  QCursor cursor(const QPoint& at) const override;
  void cancel() override;

  // Whether a press has become a drag that is not over yet.
  bool dragging() const { return drag_ != Drag::None && drag_ != Drag::Pending; }
  // The grip of a selected layer at `at` (viewport coordinates), and that layer.
  LayerGrip gripAt(const QPoint& at, int* layer = nullptr) const;
  // Where a grip of `layer` is drawn (viewport coordinates).
  QPointF gripPosition(int layer, LayerGrip grip) const;

 private:
  enum class Drag { None, Pending, Moving, Resizing, Rotating, Banding };
  LayerStack* stack() const;
  bool changeable(int index) const;  // a drag may change the layer
  bool boxed(int index) const;       // its box is drawn
  void selectLayers(const std::vector<int>& layers, bool add, int current);
  void toggleLayer(int index);
  void selectionChanged();
  void beginDrag(const ToolInput& input);
  void dragTo(const ToolInput& input);
  void finishDrag();
  QRectF paintBounds() const;       // of the dragged layers, picture coordinates
  QRect boxArea(int index) const;   // the box with its grips, viewport coordinates
  void redrawDragged(const QRectF& before, const QRegion& boxesBefore);
  QRegion boxesArea() const;

  Drag drag_ = Drag::None;
  QPointF pressImage_;
  QPoint pressView_, bandTo_;
  int pressLayer_ = -1;
  LayerGrip grip_ = LayerGrip::None;
  int gripLayer_ = -1;
  bool selectOnlyOnClick_ = false;  // a click without a drag selects the pressed layer alone
  std::vector<int> dragged_;
  std::vector<std::unique_ptr<Layer>> before_;  // the dragged layers as they were
  History::Transaction change_;
};

}  // namespace lumo
