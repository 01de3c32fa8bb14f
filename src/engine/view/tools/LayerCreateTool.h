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

class ImageView;
class Layer;

// Hooks every creation tool offers its owner.
struct LayerCreation {
  // Called inside the creation's step with the index of the layer just added, before it
  // is drawn: what every new layer gets (the new-layer handler).
  std::function<void(int index)> newLayer{};
  // Called once the step is recorded and the layer reported as created.
  std::function<void(int index)> created{};
  // Called after a click chose a layer of the tool's kind to work on (selected alone and
  // current, without leaving the tool).
  std::function<void(int index)> selected{};
  // Called when a layer being made was taken away again (Escape, another tool).
  std::function<void()> cancelled{};
  QString caption = QStringLiteral("Add Layer");  // of the step, before translation
};

// A layer being made, from the press that adds it to the end of the gesture: one step.
class CreationStep {
 public:
  // Adds `layer` on top of the view's layers, selected alone and current, and gives it
  // what a new layer gets. False (and nothing added) while another change is under way.
  bool begin(ImageView& view, const Translate& translate, const LayerCreation& creation, std::unique_ptr<Layer> layer);
  bool active() const { return index_ >= 0; }
  int index() const { return index_; }
  // Records the step and reports the layer as created.
  void finish(ImageView& view, const LayerCreation& creation);
  // Takes the layer away again; no step is left.
  void cancel(ImageView& view, const LayerCreation& creation);

 private:
  int index_ = -1;
  History::Transaction change_;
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

  bool creating() const { return step_.active(); }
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

  CreationStep step_;
  QPointF pressImage_;
  QPoint pressView_;
  bool dragged_ = false;
};


}  // namespace lumo
