#include "commands/colour/ColourCommandTable.h"

#include <array>

#include "settings/Translation.h"

namespace lumo {
namespace {

using F = PixelFormat;

constexpr std::array<ModeCommand, 5> kModes = {{
    {"ActionModeGrayScale8", "Gray-Scale", F::ie8g},
    {"ActionModeRGB8", "RGB 8bit", F::ie8p},
    {"ActionModeRGB24", "RGB 24bit", F::ie24RGB},
    {"ActionModeRGB32", "RGB 32bit", F::ie32RGB},
    {"ActionModeCMYK", "CMYK", F::ieCMYK},
}};

// The codes are read in stored order (blue, green, red) and the captions in red, green,
// blue: "RGB->RBG" keeps red and exchanges green and blue, which is "GBR".
constexpr std::array<SwapCommand, 5> kSwaps = {{
    {"ActionRGB_RBG", 1, "RGB->RBG", "GBR"},
    {"ActionRGB_BGR", 2, "RGB->BGR", "RGB"},
    {"ActionRGB_BRG", 3, "RGB->BRG", "RBG"},
    {"ActionRGB_GRB", 4, "RGB->GRB", "BRG"},
    {"ActionRGB_GBR", 5, "RGB->GBR", "GRB"},
}};

}  // namespace

std::span<const ModeCommand> modeCommands() { return kModes; }

const ModeCommand* modeCommandOfFormat(PixelFormat format) {
  for (const ModeCommand& command : kModes)
    if (command.format == format) return &command;
  return nullptr;
}

QString modeHistoryCaption(const ModeCommand& command) {
  return TranslateText("Change mode:") + " " + TranslateText(QString::fromLatin1(command.caption));
}

std::span<const SwapCommand> swapCommands() { return kSwaps; }

const SwapCommand* swapCommandOfTag(int tag) {
  for (const SwapCommand& command : kSwaps)
    if (command.tag == tag) return &command;
  return nullptr;
}

}  // namespace lumo
