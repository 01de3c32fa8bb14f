#pragma once
#include <QRect>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/history/HistoryChange.h"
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
  // A region step keeps `area` of its layer as it is now, before it is written; the
  // others keep everything they guard from the start.
  virtual void capture(const LayerStack& /*stack*/, const QRect& /*area*/) {}
  // Takes over from `later`, a step of the same kind made after this one's change, what
  // this one does not hold yet, so that exchanging this one undoes both changes.
  virtual void absorb(HistoryStep& later) = 0;
  // What exchanging this step changes.
  virtual HistoryChange change() const = 0;
};

// The pixels (and alpha) of image layer `layer`, kept tile by tile as capture() reaches
// them; none at first.
std::unique_ptr<HistoryStep> makeRegionStep(const LayerStack& stack, int layer);
// The whole bitmaps of image layers `layers`, kept copy-on-write.
std::unique_ptr<HistoryStep> makeLayerPixelsStep(const LayerStack& stack, const std::vector<int>& layers);
// Every property of layers `layers` except their pixels.
std::unique_ptr<HistoryStep> makeLayerPropertiesStep(const LayerStack& stack, const std::vector<int>& layers);
// The whole stack: its layers, their order and the current layer.
std::unique_ptr<HistoryStep> makeStackStep(const LayerStack& stack);

// The same pixels in the same memory, with the same palette and properties: a copy
// that neither side changed yet.
bool sharesBitmap(const Bitmap& a, const Bitmap& b);

// Approximate bytes of a layer's record without its pixels.
size_t layerRecordBytes(const Layer& layer);

}  // namespace lumo
