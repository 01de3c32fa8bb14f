#pragma once
// The Colors commands that recolour the selected layers in one step without a dialog of
// previews: what each does to a layer, and the one pattern that runs it over the
// selected layers of a version. The window records the history step (one layer's
// pixels, or the stack for several) before running the pattern, and refreshes after.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "engine/layers/LayerStack.h"

namespace lumo {

class SelectionMask;

// What a command does to one image layer: its new pixels.
using LayerOperation = std::function<Bitmap(const ImageLayer&)>;

struct ColourLayerCommand {
  QString historyCaption;  // translated
  LayerOperation operation;
  // After each layer of several, the layer takes the background's pixel format.
  bool matchBackgroundFormat = false;
};

// Every command keeps each layer's pixel format (see the engine function it names).
// Grey scale (greyScale): "Grayscale".
ColourLayerCommand grayscaleCommand();
// Negative (negative): "Negative".
ColourLayerCommand negativeCommand();
// Red eyes (removeRedEyes) within `selection`, the version's selection over the picture
// (empty: each whole layer): "Remove Red Eyes". The selection is read when the command
// runs and must live until then.
ColourLayerCommand removeRedEyesCommand(const SelectionMask& selection);
// Black and white: ordered dithering (orderedBlackWhite), or the threshold (-1: Otsu's)
// (thresholdBlackWhite); 2 colours in the layer's format. "Convert to Black and White".
ColourLayerCommand convertBWCommand(bool ordered, int threshold);
// Reduce to `colours` (1 or more) with ordered dithering (reduceColours); at most that
// many colours in the layer's format. "Reduce Colors" + ": " + colours.
ColourLayerCommand reduceColorsCommand(int colours);
// The channel swap of the command tagged `tag` (1 ... 5, swapChannels), each of several
// layers then given the background's format. "Swap Colors" + ": " + "RGB->" + code.
// Nothing for another tag.
std::optional<ColourLayerCommand> swapColorsCommand(int tag);

// The layers the pattern processes, in ascending order: the current layer when at most
// one layer is selected, otherwise every selected layer. Non-image layers among them
// (left when the user kept them) are skipped.
std::vector<int> layerCommandTargets(const LayerStack& layers);

// Runs `command` on every target: with several, each in ascending order becomes the
// current layer and is marked selected while it is processed, and the selection of
// layers is restored afterwards (even when an operation throws, which then passes on;
// the current layer is the last one processed). Returns the layers processed.
std::vector<int> runLayerCommand(LayerStack& layers, const ColourLayerCommand& command);

// The answer to the input box of "Reduce Colors" as a number of colours: nothing when
// cancelled, not a number, zero or negative (the command then does nothing and says
// nothing).
std::optional<int> reduceColorsAnswer(const std::optional<QString>& answer);

// The input box of "Reduce Colors": its caption, prompt and first value, translated.
struct InputQuestion {
  QString caption, prompt, value;
};
InputQuestion reduceColorsQuestion();

}  // namespace lumo
