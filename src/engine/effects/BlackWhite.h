#pragma once
// Black and white pictures: every pixel black or white by its luminance (Rec. 601),
// either against one threshold or by ordered dithering.
#include "engine/pixels/Bitmap.h"

namespace lumo {

// The threshold that best parts the picture's luminance into a dark and a light class
// (Otsu's method: the largest variance between the two classes). Pixels of this
// luminance or darker belong to the dark class. 0 for a null picture.
int otsuThreshold(const Bitmap& source);

// Pixels lighter than `threshold` white, the others black. A threshold of -1 means
// otsuThreshold(source); any other value is taken as it is, so a threshold below 0
// makes every pixel white and one of 255 or more every pixel black.
// Leaves the source's format with only black and white in it (a palette picture gets
// the palette black, white in the order they first appear); alpha is kept.
Bitmap thresholdBlackWhite(const Bitmap& source, int threshold);

// Ordered dithering with the 8 x 8 Bayer matrix: each tile of a flat grey holds as many
// white pixels, out of 64, as the grey's share of white. Leaves the format as
// thresholdBlackWhite does.
Bitmap orderedBlackWhite(const Bitmap& source);

}  // namespace lumo
