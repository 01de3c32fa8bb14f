/*
 * Builds each stroke as a RetouchStroke that uses the current brush and retouch options; the
 * colour mode and the seed are not used.
 */
#include "engine/view/tools/RetouchTool.h"

#include "engine/paint/RetouchStroke.h"

namespace lumo {

RetouchTool::RetouchTool(const QString& caption) { setCaption(caption); }

std::unique_ptr<Stroke> RetouchTool::makeStroke(ImageLayer& layer, const SelectionMask* selection, PixelFormat,
                                                Stroke::BeforeWrite beforeWrite, uint32_t) {
  return std::make_unique<RetouchStroke>(layer, selection, brush(), retouch_, std::move(beforeWrite));
}

}  // namespace lumo
