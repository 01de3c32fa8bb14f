/*
 * Picks on a left click. The pointer's picture position is floored to a pixel, and the layers
 * there are composed over the view's outer background colour. The result is sent as the event's
 * integer argument.
 */
#include "engine/view/tools/ColorPickerTool.h"

#include <cmath>

#include "engine/paint/ColourPick.h"
#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"

namespace lumo {

ColorPickerTool::ColorPickerTool() {
  look.cursor = crCrosshair;
  look.autoCursors = true;
  look.menus = ievEditing | ievSelection;
}

void ColorPickerTool::press(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !view() || !view()->layers()) return;
  // Where the picture is transparent the colour is the one shown around it.
  const QColor around = view()->backgroundOuter();
  const TColor background = rgbColor(uint8_t(around.red()), uint8_t(around.green()), uint8_t(around.blue()));
  // Flooring keeps negative fractions on the right pixel: -0.5 goes to -1, not 0.
  const QPoint pixel(int(std::floor(input.image.x())), int(std::floor(input.image.y())));
  const TColor picked = pickedColour(*view()->layers(), pixel, background);
  emit view()->userInteraction(UserInteraction::ieiColorPickerClick, int(picked));
}

}  // namespace lumo
