#pragma once
#include <QRect>
#include <vector>

namespace lumo {

// What a step of the history keeps, and so what a change through it may touch.
enum class StepKind {
  Region,       // the pixels of an area of one image layer; the area may grow while the step is open
  LayerPixels,  // every pixel of one or more image layers
  Properties,   // everything but the pixels of one or more layers
  Stack,        // the layers themselves: added, removed, reordered, merged
};

// What changed in a version after a step was committed, undone or redone (or a change
// cancelled, or the lists cleared, which leaves the layers as they are), for the views to
// redraw exactly that and the panels to refresh once.
struct HistoryChange {
  enum Cause { Committed, Undone, Redone, Cancelled, Cleared };
  Cause cause = Committed;
  StepKind kind = StepKind::Stack;
  std::vector<int> layers{};  // Region, LayerPixels, Properties: the layers changed
  QRect area{};               // Region: the area of the layer's bitmap that changed
};

}  // namespace lumo
