/*
 * Builds the colour commands, each a translated history caption plus a function from a layer to
 * its new pixels, and runs one over the target layers of a stack. layerCommandTargets chooses the
 * indices, and runLayerCommand applies runOn to each of them. With several selected layers, it
 * makes each target current and selected in turn and afterwards puts the selection flags back. The
 * input box text of "Reduce Colors" and the parsing of its answer live here too.
 */
#include "commands/colour/LayerCommands.h"

#include "commands/colour/ColourCommandTable.h"
#include "engine/effects/BlackWhite.h"
#include "engine/effects/ChannelSwap.h"
#include "engine/effects/ColourModes.h"
#include "engine/effects/LayerColours.h"
#include "engine/effects/RedEye.h"
#include "engine/effects/ReduceColours.h"
#include "engine/selection/SelectionOutline.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

// Replaces the layer's pixels with the operation's result and marks the layer changed. The cast
// relies on layerCommandTargets having kept only image layers.
void runOn(LayerStack& layers, int index, const ColourLayerCommand& command) {
  auto& image = static_cast<ImageLayer&>(layers.at(index));
  image.bitmap = command.operation(image);
  image.Changed = true;
}

}  // namespace

ColourLayerCommand grayscaleCommand() {
  return {TranslateText("Grayscale"), [](const ImageLayer& layer) { return greyScale(layer.bitmap); }};
}

ColourLayerCommand negativeCommand() {
  return {TranslateText("Negative"), [](const ImageLayer& layer) { return negative(layer.bitmap); }};
}

ColourLayerCommand removeRedEyesCommand(const SelectionMask& selection) {
  // The selection is captured by reference, so the mask is read when the command runs, not when it
  // is built.
  return {TranslateText("Remove Red Eyes"), [&selection](const ImageLayer& layer) {
            if (selection.isEmpty()) return removeRedEyes(layer.bitmap);
            // A non-empty selection is cut down to this layer, using the layer's rectangle and
            // bitmap size, and passed on as a mask.
            const SelectionMask onLayer =
                selectionInLayer(selection, layer.rect(), QSize(layer.bitmap.width(), layer.bitmap.height()));
            return removeRedEyes(layer.bitmap, &onLayer);
          }};
}

ColourLayerCommand convertBWCommand(bool ordered, int threshold) {
  return {TranslateText("Convert to Black and White"), [ordered, threshold](const ImageLayer& layer) {
            return ordered ? orderedBlackWhite(layer.bitmap) : thresholdBlackWhite(layer.bitmap, threshold);
          }};
}

ColourLayerCommand reduceColorsCommand(int colours) {
  return {TranslateText("Reduce Colors") + ": " + QString::number(colours),
          [colours](const ImageLayer& layer) { return reduceColours(layer.bitmap, colours); }};
}

std::optional<ColourLayerCommand> swapColorsCommand(int tag) {
  const SwapCommand* swap = swapCommandOfTag(tag);
  if (!swap) return std::nullopt;
  // The code is copied into a std::string that the lambda captures by value. The trailing true
  // turns on matchBackgroundFormat.
  const std::string code = swap->code;
  return ColourLayerCommand{TranslateText("Swap Colors") + ": " + "RGB->" + QString::fromLatin1(swap->code),
                            [code](const ImageLayer& layer) { return swapChannels(layer.bitmap, code); }, true};
}

std::vector<int> layerCommandTargets(const LayerStack& layers) {
  std::vector<int> targets = layers.selectedIndices();
  // With zero or one selected layers, the current layer is the only target. For example, selected
  // {2} with current 5 yields {5}.
  if (targets.size() <= 1) targets = {layers.currentIndex()};
  // Drops a current index of -1 or one out of range, and every non-image layer, so runOn's cast
  // holds.
  std::erase_if(targets, [&](int index) { return index < 0 || index >= layers.count() || !layers.at(index).isImage(); });
  return targets;
}

std::vector<int> runLayerCommand(LayerStack& layers, const ColourLayerCommand& command) {
  const std::vector<int> targets = layerCommandTargets(layers);
  // This is the same test as in layerCommandTargets. On this path the current layer and the
  // selection flags are left alone, and matchBackgroundFormat is not applied.
  if (layers.selectedIndices().size() <= 1) {
    for (const int index : targets) runOn(layers, index, command);
    return targets;
  }
  // Snapshot of every layer's fSelected flag, taken before the loop sets any of them.
  std::vector<bool> selected(size_t(layers.count()));
  for (int i = 0; i < layers.count(); ++i) selected[size_t(i)] = layers.at(i).fSelected;
  // Its destructor writes the flags back both on return and while an exception unwinds. The
  // current index set in the loop is not restored.
  struct RestoreSelection {
    LayerStack& layers;
    const std::vector<bool>& selected;
    ~RestoreSelection() {
      for (int i = 0; i < layers.count(); ++i) layers.at(i).fSelected = selected[size_t(i)];
    }
  } restore{layers, selected};
  for (const int index : targets) {
    layers.setCurrentIndex(index);
    layers.at(index).fSelected = true;
    runOn(layers, index, command);
    if (command.matchBackgroundFormat) matchBackgroundFormat(layers, index);
  }
  return targets;
}

std::optional<int> reduceColorsAnswer(const std::optional<QString>& answer) {
  if (!answer) return std::nullopt;
  bool number = false;
  const int colours = answer->trimmed().toInt(&number);
  // For example, " 12 " gives 12, while "0", "-3" and "abc" give nothing.
  if (!number || colours <= 0) return std::nullopt;
  return colours;
}

InputQuestion reduceColorsQuestion() {
  return {TranslateText("Reduce Colors"), TranslateText("Specify number of colors for image:"), QStringLiteral("256")};
}

}  // namespace lumo
