#pragma once
// Red eyes: the round red spots that a flash leaves in pupils, found and made dark.
#include "engine/pixels/Bitmap.h"

namespace lumo {

class SelectionMask;

// The picture with its red eyes neutralised. A red eye is a blob of strongly red pixels
// (red well above both green and blue, of a hue within 20 degrees of pure red, so not
// orange or brown) that is round (about as wide as high, filling most of its box), small
// (at most an eighth of the picture's shorter side across, or half of the selection's
// when one is given) and stands alone (hardly any warm red around it, as there is
// around a spot of a red shell or cloth). Its pixels, and the reddish fringe around it,
// lose their red to the mean of green and blue, so the pupil turns dark and keeps its
// shading and highlight. Other red, such as red objects, lips or patterned cloth, is
// left alone.
// Only pixels within `within` (over the picture's size; null: everywhere) are looked at
// and changed, partly selected ones partly. The pixel format follows WorkingFormat.h
// (grey pictures stay grey, palette and 1-bit pictures become 24-bit RGB); alpha is kept.
Bitmap removeRedEyes(const Bitmap& source, const SelectionMask* within = nullptr);

}  // namespace lumo
