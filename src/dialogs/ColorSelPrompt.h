#pragma once
// The colour question of the whole program: every colour button and colour prompt shows
// the colour selector and takes its colour only when the user pressed "OK".
#include <optional>

#include <QString>

#include "engine/layers/LayerTypes.h"

class QWidget;

namespace lumo {

// The folder of the colour categories (the "colors" data folder), set once the data
// folders are set up.
QString& ColorCategoriesFolder();

// Shows a new colour selector starting from `current`, placed under `anchor` (the colour
// button that asks) when one is given, otherwise centred on the active window. Returns
// the chosen colour after "OK", nothing after "Cancel" or closing. A colour without
// pixels of its own (clNone, system colours) starts as black.
std::optional<TColor> PromptForColorWithSelector(TColor current, QWidget* anchor);

// The button whose click is asking for a colour, for a caller that is not told which:
// the button under the pointer, or else the button with the keyboard focus (pressed
// with Space); nullptr when neither is a button.
QWidget* askingButton();

}  // namespace lumo
