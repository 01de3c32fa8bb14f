#pragma once
// The colour picker: a click takes the colour of the composed picture under the pointer
// and reports it as the view's colour-picker event.
#include "engine/view/ViewTool.h"

namespace lumo {

class ColorPickerTool : public ViewTool {
 public:
  ColorPickerTool();
  void press(const ToolInput& input) override;
};

}  // namespace lumo
