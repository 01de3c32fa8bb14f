#pragma once
#include <QRect>
#include <cstddef>
#include <memory>

#include "engine/layers/LayerStack.h"

namespace lumo {

// One undo or redo step: the part of a version's state that a change replaced. Undoing
// and redoing are the same exchange: the stored state and the version's current one
// trade places, so a step undone once is redone by exchanging again.
class HistoryStep {
 public:
  virtual ~HistoryStep() = default;
  // Trades the stored state with the one in `stack`. Throws, leaving both as they were,
  // when `stack` no longer has the layers the step was made for.
  virtual void exchange(LayerStack& stack) = 0;
  // Called once the change the step guards is done, and after every exchange: lets go of
  // whatever the step holds in common with `stack`, which is then the state it will be
  // exchanged with.
  virtual void settle(const LayerStack& /*stack*/) {}
  // Called for steps that are no longer among the newest: packs what it holds smaller.
  virtual void pack() {}
  // Bytes the step holds (pixels and layer records).
  virtual size_t bytes() const = 0;
};

// The pixels (and alpha) of `area` of image layer `layer`, clipped to its bitmap.
std::unique_ptr<HistoryStep> makeRegionStep(const LayerStack& stack, int layer, const QRect& area);
// The whole bitmap of image layer `layer`, kept copy-on-write.
std::unique_ptr<HistoryStep> makeLayerPixelsStep(const LayerStack& stack, int layer);
// Every property of layer `layer` except its pixels.
std::unique_ptr<HistoryStep> makeLayerPropertiesStep(const LayerStack& stack, int layer);
// The whole stack: its layers, their order and the current layer.
std::unique_ptr<HistoryStep> makeStackStep(const LayerStack& stack);

// The same pixels in the same memory, with the same palette and properties: a copy
// that neither side changed yet.
bool sharesBitmap(const Bitmap& a, const Bitmap& b);

// Approximate bytes of a layer's record without its pixels.
size_t layerRecordBytes(const Layer& layer);

}  // namespace lumo
