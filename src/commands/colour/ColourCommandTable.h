#pragma once
// The colour-mode commands of the Image menu's "Mode" submenu and the five channel swaps
// of the Colors menu's "Swap Colors" submenu.
#include <QString>
#include <span>

#include "engine/pixels/PixelFormat.h"

namespace lumo {

struct ModeCommand {
  const char* action;   // object name of the command
  const char* caption;  // English caption, the translation key
  PixelFormat format;   // what every image layer becomes
};

// "Gray-Scale", "RGB 8bit", "RGB 24bit", "RGB 32bit", "CMYK", in menu order.
std::span<const ModeCommand> modeCommands();
// The command whose format is `format`; nullptr for a format no command sets.
const ModeCommand* modeCommandOfFormat(PixelFormat format);
// The history caption of a mode change: "Change mode:", a space and the caption, both
// translated.
QString modeHistoryCaption(const ModeCommand& command);

struct SwapCommand {
  const char* action;
  int tag;              // the command's tag, which tells the shared handler which it is
  const char* caption;  // "RGB->RBG": the channels of the result, read as red, green, blue
  const char* code;     // what the channel rearrangement is given (see ChannelSwap.h)
};

std::span<const SwapCommand> swapCommands();
// The command of `tag`; nullptr for a tag of none.
const SwapCommand* swapCommandOfTag(int tag);

}  // namespace lumo
