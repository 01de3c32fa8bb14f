#pragma once
// What the reusable widgets ask of the program that uses them: the translation of their
// texts, and a colour chosen by the user.
#include <functional>
#include <optional>

#include <QString>

#include "engine/layers/LayerTypes.h"
#include "engine/view/Translate.h"

namespace lumo {

// Asks the user for a colour, starting from `current`; nothing when the user cancels.
using AskColor = std::function<std::optional<TColor>(TColor current)>;

}  // namespace lumo
