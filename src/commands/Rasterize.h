#pragma once
// The check every image command runs first: the layers it will work on must be image
// layers whose flip is in their pixels.
namespace lumo {

class VersionModel;

// With `selectedOnly` the selected layers and the current one are concerned, otherwise
// every layer. When any of them is not an image layer the user is asked whether to
// rasterize them: Cancel returns false and changes nothing; Yes records the step
// "Rasterize layers" and converts them (with `selectedOnly` clear, after the sizes and
// rotations of all image layers were fixed), mirroring the pixels of flipped layers
// instead. True when the command may go on.
bool RasterizeBeforeProcessing(VersionModel& version, bool selectedOnly);

}  // namespace lumo
