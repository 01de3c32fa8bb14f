#pragma once
// The operations of the layer commands on a stack: groups, the order of layers, the
// background turned into a layer, masks set and unset. The background (layer 0) never
// moves and nothing goes below it; a mask moves with the layer it masks.
#include <QString>
#include <vector>

#include "engine/layers/LayerKinds.h"
#include "engine/layers/LayerStack.h"

namespace lumo {

// The first group index a mask pair takes: the largest in the stack plus one, at least 1000.
int nextMaskGroupIndex(const LayerStack& stack);

// Gives the selected layers one new group index (the largest plus one); false with fewer
// than two selected.
bool groupSelectedLayers(LayerStack& stack);
// Takes the selected layers out of their groups; false when none was in one.
bool ungroupSelectedLayers(LayerStack& stack);

enum class ArrangeMove { BringToFront, BringForward, SendBackward, SendToBack };
// Moves the selected layers above the background (each with its mask) one place or to
// the end, keeping their order among themselves; false when nothing moved.
bool arrangeSelectedLayers(LayerStack& stack, ArrangeMove how);

// Moves layer `from` together with its mask (or a mask together with its layer) so that
// it lands at `to`, counted in the stack as it is now; never below the background.
// False when nothing moved.
bool moveLayerWithMask(LayerStack& stack, int from, int to);

// A fully transparent image layer of `background`'s size and pixel format at the origin.
std::unique_ptr<ImageLayer> transparentLayerLike(const ImageLayer& background);

// Inserts a fully transparent image layer of the background's size and pixel format
// under it; the old background becomes layer 1, unlocked with its transform box, and
// current; no layer stays selected.
void convertBackgroundToLayer(LayerStack& stack);

// Makes layer `index` a mask of the layer below: mask flag, inversion for shapes and
// text, hidden, named `maskName`, and with `alignSize` the rectangle of the layer below.
void setLayerAsMask(LayerStack& stack, int index, bool alignSize, const QString& maskName);
// Turns the current layer from a mask into an ordinary visible layer that stays grouped
// with the layer below; a layer still named `maskName` loses its name. False when the
// current layer is not a mask.
bool unsetCurrentMask(LayerStack& stack, const QString& maskName);

// The selected layers that are not the background, bottom first.
std::vector<int> selectedAboveBackground(const LayerStack& stack);
// Selects exactly `indices`; the last of them becomes current.
void selectLayers(LayerStack& stack, const std::vector<int>& indices);

}  // namespace lumo
