#pragma once
// Making a layer by dragging its rectangle on the picture, for the kinds that fill a box
// (shapes, text). The press puts the new layer where it is, the drag sizes it from there
// (Shift: a square), and the release finishes it as one step of the history; a click
// alone gives it a usual size. The new layer is selected alone and reported as created.
// Escape while dragging takes it away again and leaves no step.
#include <functional>
#include <memory>

#include <QRectF>
#include <QSizeF>

#include "engine/history/History.h"
#include "engine/view/ViewTool.h"

namespace lumo {

class Layer;
class LayerStack;

// Hooks every creation tool offers its owner.
struct LayerCreation {
  // Called inside the creation's step with the index of the layer just added, before it
  // is drawn: what every new layer gets (the new-layer handler).
  std::function<void(int index)> newLayer{};
  // Called once the step is recorded and the layer reported as created.
  std::function<void(int index)> created{};
  QString caption = QStringLiteral("Add Layer");  // of the step, before translation
};

class LayerCreateTool : public ViewTool {
 public:
  static constexpr int kDragDistance = 3;          // view pixels before a press becomes a drag
  static constexpr QSizeF kClickSize{160, 100};    // picture pixels, for a click alone

  LayerCreateTool();

  // The layer a press begins (its kind and what it holds); required.
  std::function<std::unique_ptr<Layer>()> makeLayer;
  // Offered each left press first: true when the press went to something else (a layer
  // to edit) and makes no layer.
  std::function<bool(const ToolInput&)> pressElsewhere;
  LayerCreation creation;

  bool creating() const { return index_ >= 0; }
  // The rectangle a drag from `from` to `to` makes (Shift: `square`), whole pixels.
  static QRectF dragRect(const QPointF& from, const QPointF& to, bool square);

  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers) override;
  void paintOverlay(QPainter& painter) const override;
  void cancel() override;

 protected:
  void detaching() override;

 private:
  void resizeTo(const QRectF& rect);

  int index_ = -1;  // the layer being made
  QPointF pressImage_;
  QPoint pressView_;
  bool dragged_ = false;
  History::Transaction change_;
};

// Adds `layer` on top of `stack` inside an open step: selected alone, current, and given
// what a new layer gets. Returns its index.
int addCreatedLayer(LayerStack& stack, std::unique_ptr<Layer> layer, const LayerCreation& creation);

}  // namespace lumo
