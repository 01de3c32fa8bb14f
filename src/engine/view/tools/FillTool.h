#pragma once
// The fill tool: a click fills the region of similar colour around the pixel under the
// pointer on the current layer (a colour fill or an alpha fill), as one step of the
// history.
#include <functional>

#include "engine/paint/FloodFill.h"
#include "engine/view/ViewTool.h"

namespace lumo {

class FillTool : public ViewTool {
 public:
  FillTool();

  // What the next click does; the fill page sets it.
  FillOptions options;
  // Asked before filling a layer that holds no pixels, with its index: true when the
  // layer was made an image layer and the fill may go on.
  std::function<bool(int layer)> beforePaintingVectorLayer;

  void press(const ToolInput& input) override;
};

}  // namespace lumo
