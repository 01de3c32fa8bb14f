#pragma once
// The commands of the Colors and Filters menus that open the previews dialog, and the
// buttons of the right panel's "Colors" and "Filters" pages.
#include <span>

#include "engine/effects/PreviewEffect.h"

namespace lumo {

// Works on every selected layer; its history step carries `historyCaption`.
struct AdjustmentCommand {
  const char* action;
  PreviewEffects pages;
  const char* historyCaption;  // English, a translation key
};

// Works on the current layer alone; its history step carries the command's caption.
struct FilterCommand {
  const char* action;
  PreviewEffect page;
  int initialOtherEffect = -1;  // the family of the effects page to open on; -1: none
};

struct CommandButton {
  const char* name;    // the button's object name
  const char* action;  // the command it runs
};

std::span<const AdjustmentCommand> adjustmentCommands();
std::span<const FilterCommand> filterCommands();
std::span<const CommandButton> colorsPageButtons();
std::span<const CommandButton> filtersPageButtons();

}  // namespace lumo
