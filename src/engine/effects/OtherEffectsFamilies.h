/*
 * Declares every effect of the "other effects" page, grouped by family. Each has the
 * EffectFunction signature: it takes the working bitmap and its EffectArgs and changes the bitmap
 * in place. The Frames, Dilation and erosion, and Pixelization families read their values from v1
 * to v3 and their colour from args.color.
 */
#pragma once
// The effects of the "other effects" page, one source file a family. Each works in place
// on an ie24RGB picture (see EffectFunction); the table in OtherEffects.cpp says what
// their values mean.
#include "engine/effects/OtherEffectsKit.h"

namespace lumo::othereffects {

// Distortion
void swirl(Bitmap&, const EffectArgs&);
void wave(Bitmap&, const EffectArgs&);
void pinchBulge(Bitmap&, const EffectArgs&);
void ripple(Bitmap&, const EffectArgs&);
void polarCoordinates(Bitmap&, const EffectArgs&);
void kaleidoscope(Bitmap&, const EffectArgs&);
void frostedGlass(Bitmap&, const EffectArgs&);

// Colorization
void sepia(Bitmap&, const EffectArgs&);
void colorize(Bitmap&, const EffectArgs&);
void duotone(Bitmap&, const EffectArgs&);
void solarize(Bitmap&, const EffectArgs&);
void posterize(Bitmap&, const EffectArgs&);
void crossProcess(Bitmap&, const EffectArgs&);
void threshold(Bitmap&, const EffectArgs&);
void negative(Bitmap&, const EffectArgs&);

// Drawing
void sobelNegative(Bitmap&, const EffectArgs&);
void sobelEdges(Bitmap&, const EffectArgs&);
void pencilSketch(Bitmap&, const EffectArgs&);
void coloredPencil(Bitmap&, const EffectArgs&);
void charcoal(Bitmap&, const EffectArgs&);
void emboss(Bitmap&, const EffectArgs&);
void cartoon(Bitmap&, const EffectArgs&);
void watercolor(Bitmap&, const EffectArgs&);

// Pixelization
void pixelate(Bitmap&, const EffectArgs&);
// The cell size is v1 and the seed layout comes from seedOf(v2), so the same values give the same
// cells on every run and in the preview.
void crystallize(Bitmap&, const EffectArgs&);
void pointillize(Bitmap&, const EffectArgs&);
void halftone(Bitmap&, const EffectArgs&);
void colorHalftone(Bitmap&, const EffectArgs&);
void hexagons(Bitmap&, const EffectArgs&);

// Dilation and erosion
void dilate(Bitmap&, const EffectArgs&);
// All seven use an elliptical element 2 × radius + 1 pixels wide, applied v2 times with edge
// pixels replicated, on the colour planes only; a radius of 0 gives a 1 × 1 element, and dilation
// or erosion with it changes nothing.
void erode(Bitmap&, const EffectArgs&);
void morphOpen(Bitmap&, const EffectArgs&);
void morphClose(Bitmap&, const EffectArgs&);
void morphGradient(Bitmap&, const EffectArgs&);
void topHat(Bitmap&, const EffectArgs&);
void blackHat(Bitmap&, const EffectArgs&);

// Texture
void noise(Bitmap&, const EffectArgs&);
void filmGrain(Bitmap&, const EffectArgs&);
void canvas(Bitmap&, const EffectArgs&);
void mosaicTiles(Bitmap&, const EffectArgs&);
void oilPaint(Bitmap&, const EffectArgs&);
void paper(Bitmap&, const EffectArgs&);

// Frames
void simpleBorder(Bitmap&, const EffectArgs&);
// When v3 is 0.5 or more it scales the alpha instead of painting the colour, adding an opaque
// plane first if there is none.
void roundedFrame(Bitmap&, const EffectArgs&);
void vignette(Bitmap&, const EffectArgs&);
void softEdges(Bitmap&, const EffectArgs&);
void fadeToColor(Bitmap&, const EffectArgs&);
// Swaps in a new bitmap of the same size, and drops alpha again when the input had none; v2 goes
// to softShadow, and v3 shifts the shadow by the same amount on both axes.
void dropShadowFrame(Bitmap&, const EffectArgs&);
// Only the colour channels take the glow; the alpha plane is left unchanged.
void glowFrame(Bitmap&, const EffectArgs&);
void bevelFrame(Bitmap&, const EffectArgs&);

// Decoration
void lightRays(Bitmap&, const EffectArgs&);
void lensFlare(Bitmap&, const EffectArgs&);
void bokeh(Bitmap&, const EffectArgs&);
void snow(Bitmap&, const EffectArgs&);
void rain(Bitmap&, const EffectArgs&);
void glow(Bitmap&, const EffectArgs&);
void fog(Bitmap&, const EffectArgs&);

}  // namespace lumo::othereffects
