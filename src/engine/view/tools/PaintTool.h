#pragma once
// The pencil, the brush and the eraser: one tool that paints strokes on the current
// layer with the brush it is given. A press starts a stroke (with Shift, a straight one
// from where the last stroke ended), the drag continues it, the release ends it as one
// step of the history named after the tool; Escape puts the stroke back. The brush's
// outline follows the pointer at the view's zoom; "[" and "]" make the brush smaller and
// larger.
#include <functional>
#include <memory>
#include <optional>

#include <QPointF>
#include <QRect>

#include "engine/history/History.h"
#include "engine/paint/BrushOptions.h"
#include "engine/paint/Stroke.h"
#include "engine/pixels/PixelFormat.h"
#include "engine/view/ViewTool.h"

namespace lumo {

class ImageLayer;
class LayerStack;
class SelectionMask;

// The current layer of `stack` as an image layer with pixels to paint on, and its index;
// a layer holding none is offered to `rasterize` first. Null when there is none.
ImageLayer* paintableLayer(LayerStack& stack, const std::function<bool(int layer)>& rasterize, int& index);

class PaintTool : public ViewTool {
 public:
  PaintTool();
  ~PaintTool() override;

  // The brush the next stroke paints with; the option pages set it.
  BrushOptions& brush() { return brush_; }
  const BrushOptions& brush() const { return brush_; }
  // The caption of a stroke's step ("Pencil", "Brush", "Eraser"), before translation.
  void setCaption(const QString& caption) { caption_ = caption; }
  // Asked before a stroke on a layer that holds no pixels, with its index: true when the
  // layer was made an image layer and the stroke may begin.
  std::function<bool(int layer)> beforePaintingVectorLayer;
  // "[" or "]" changed the brush's size; the owner shows and keeps the new size.
  std::function<void(int width, int height)> sizeChanged;

  bool painting() const { return stroke_ != nullptr; }

  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers) override;
  void paintOverlay(QPainter& painter) const override;
  QCursor cursor(const QPoint& at) const override;
  void cancel() override;

  // The size the keys step to from `size`: a tenth of it, at least one pixel.
  static int smallerSize(int size);
  static int largerSize(int size);

 protected:
  void detaching() override;
  // The stroke a press begins on `layer`; a brush's stroke unless a tool does otherwise.
  virtual std::unique_ptr<Stroke> makeStroke(ImageLayer& layer, const SelectionMask* selection, PixelFormat colourMode,
                                             Stroke::BeforeWrite beforeWrite, uint32_t seed);

 private:
  void showChanges();
  QRect outlineArea() const;  // viewport pixels
  void moveOutline(const QPointF& picture);

  BrushOptions brush_;
  QString caption_;
  std::unique_ptr<Stroke> stroke_;
  History::Transaction change_;
  int layer_ = -1;
  // Where the last stroke ended, on which layer, for a Shift+click.
  std::optional<QPointF> lastEnd_;
  int lastLayer_ = -1;
  std::optional<QPointF> pointer_;  // picture coordinates
};

}  // namespace lumo
