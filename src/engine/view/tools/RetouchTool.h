#pragma once
// The retouch and heal tools: strokes that smudge, blur, sharpen, lighten, ... or heal
// what lies under the dabs (one mode a stroke), with the painting tools' press, drag,
// release, Escape and outline. Each stroke is one step of the history, named after the
// tool ("Retouch", "Heal").
#include "engine/paint/RetouchOptions.h"
#include "engine/view/tools/PaintTool.h"

namespace lumo {

class RetouchTool : public PaintTool {
 public:
  // A tool whose steps are named `caption` (before translation).
  explicit RetouchTool(const QString& caption);

  // The mode and its numbers the next stroke works with; the dab is `brush()`'s shape,
  // size and feathering.
  RetouchOptions& retouch() { return retouch_; }
  const RetouchOptions& retouch() const { return retouch_; }

 protected:
  std::unique_ptr<Stroke> makeStroke(ImageLayer& layer, const SelectionMask* selection, PixelFormat colourMode,
                                     Stroke::BeforeWrite beforeWrite, uint32_t seed) override;

 private:
  RetouchOptions retouch_;
};

}  // namespace lumo
