/*
 * A fixed table pairs each effect's description (number, name, family, up to three value ranges
 * with defaults and, for some, a default colour) with the function that draws it. otherEffects and
 * otherEffect hand out the descriptions alone, indexed by number. applyOtherEffect looks the
 * number up, clamps the values into the entry's ranges, picks the colour, converts the source to
 * 24-bit RGB and runs the function on the converted picture. Unknown numbers, null pictures,
 * OpenCV failures and cancellation give back the source unchanged.
 */
#include "engine/effects/OtherEffects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/effects/OtherEffectsFamilies.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

using namespace othereffects;
using F = OtherEffectFamily;

// One row of the table: the description otherEffects hands out, and the function applyOtherEffect
// calls with the converted picture and the checked arguments.
struct Entry {
  OtherEffectInfo info;
  EffectFunction apply;
};

// The numbering is stored in presets: new effects go at the end, numbers are never reused.
// Sizes in pixels are pixels of the picture; sizes in percent are of its shorter side
// unless the effect says otherwise.
constexpr Entry kEntries[] = {
    {{0, "Swirl", F::Distortion, {{"Angle", -720, 720, 180}, {"Radius", 1, 100, 60}}}, swirl},
    {{1, "Wave", F::Distortion, {{"Amplitude", 0, 200, 10}, {"Wavelength", 2, 1000, 60}, {"Angle", 0, 360, 0}}}, wave},
    {{2, "Pinch / Bulge", F::Distortion, {{"Amount", -100, 100, 50}, {"Radius", 1, 100, 70}}}, pinchBulge},
    {{3, "Ripple", F::Distortion, {{"Amplitude", 0, 100, 8}, {"Wavelength", 2, 500, 30}, {"Phase", 0, 360, 0}}}, ripple},
    {{4, "Polar Coordinates", F::Distortion, {{"Inverse", 0, 1, 0}}}, polarCoordinates},
    {{5, "Kaleidoscope", F::Distortion, {{"Segments", 2, 32, 6}, {"Angle", 0, 360, 0}}}, kaleidoscope},
    {{6, "Frosted Glass", F::Distortion, {{"Amount", 1, 50, 5}, {"Seed", 0, 9999, 1}}}, frostedGlass},

    {{7, "Sepia", F::Colorization, {{"Amount", 0, 100, 100}}}, sepia},
    {{8, "Colorize", F::Colorization, {{"Amount", 0, 100, 100}}, true, rgbColor(255, 150, 50)}, colorize},
    {{9, "Duotone", F::Colorization, {{"Highlight Hue", 0, 360, 45}, {"Amount", 0, 100, 100}}, true, rgbColor(30, 40, 110)},
     duotone},
    {{10, "Solarize", F::Colorization, {{"Threshold", 0, 255, 128}}}, solarize},
    {{11, "Posterize", F::Colorization, {{"Tones", 2, 32, 4}}}, posterize},
    {{12, "Cross Process", F::Colorization, {{"Amount", 0, 100, 100}}}, crossProcess},
    {{13, "Threshold", F::Colorization, {{"Threshold", 0, 255, 128}}}, threshold},
    {{14, "Negative", F::Colorization, {}}, negative},

    {{15, "EdgeDetect_Sobel (and Negative)", F::Drawing, {{"Amount", 10, 1000, 200}}}, sobelNegative},
    {{16, "Edge Detect (Sobel)", F::Drawing, {{"Amount", 10, 1000, 200}}}, sobelEdges},
    {{17, "Pencil Sketch", F::Drawing, {{"Radius", 1, 50, 5}, {"Darkness", 0, 100, 30}}}, pencilSketch},
    {{18, "Colored Pencil", F::Drawing, {{"Radius", 1, 50, 4}, {"Darkness", 0, 100, 30}, {"Strokes", 0, 100, 35}}},
     coloredPencil},
    {{19, "Charcoal", F::Drawing, {{"Radius", 0.5, 10, 1.5}, {"Amount", 10, 500, 100}}}, charcoal},
    {{20, "Emboss", F::Drawing, {{"Angle", 0, 360, 135}, {"Amount", 10, 1000, 100}}}, emboss},
    {{21, "Cartoon", F::Drawing, {{"Tones", 2, 20, 6}, {"Edges", 0, 100, 50}}}, cartoon},
    {{22, "Watercolor", F::Drawing, {{"Smoothness", 1, 200, 60}, {"Detail", 1, 100, 45}}}, watercolor},

    {{23, "Pixelate", F::Pixelization, {{"Cell Size", 2, 200, 10}}}, pixelate},
    {{24, "Crystallize", F::Pixelization, {{"Cell Size", 3, 200, 16}, {"Seed", 0, 9999, 1}}}, crystallize},
    {{25, "Pointillize", F::Pixelization, {{"Cell Size", 3, 100, 10}, {"Dot Size", 10, 100, 70}, {"Seed", 0, 9999, 1}},
      true, clWhite},
     pointillize},
    {{26, "Halftone", F::Pixelization, {{"Cell Size", 3, 100, 8}, {"Angle", 0, 90, 45}}, true, clBlack}, halftone},
    {{27, "Color Halftone", F::Pixelization, {{"Cell Size", 3, 100, 8}, {"Angle", 0, 90, 0}}}, colorHalftone},
    {{28, "Hexagons", F::Pixelization, {{"Cell Size", 3, 200, 14}}}, hexagons},

    {{29, "Dilate", F::DilationErosion, {{"Radius", 1, 50, 2}, {"Iterations", 1, 10, 1}}}, dilate},
    {{30, "Erode", F::DilationErosion, {{"Radius", 1, 50, 2}, {"Iterations", 1, 10, 1}}}, erode},
    {{31, "Opening", F::DilationErosion, {{"Radius", 1, 50, 2}, {"Iterations", 1, 10, 1}}}, morphOpen},
    {{32, "Closing", F::DilationErosion, {{"Radius", 1, 50, 2}, {"Iterations", 1, 10, 1}}}, morphClose},
    {{33, "Morphological Gradient", F::DilationErosion, {{"Radius", 1, 50, 1}, {"Iterations", 1, 10, 1}}}, morphGradient},
    {{34, "Top Hat", F::DilationErosion, {{"Radius", 1, 50, 8}, {"Iterations", 1, 10, 1}}}, topHat},
    {{35, "Black Hat", F::DilationErosion, {{"Radius", 1, 50, 8}, {"Iterations", 1, 10, 1}}}, blackHat},

    {{36, "Noise", F::Texture, {{"Amount", 0, 100, 25}, {"Monochrome", 0, 1, 0}, {"Seed", 0, 9999, 1}}}, noise},
    {{37, "Film Grain", F::Texture, {{"Amount", 0, 100, 35}, {"Size", 0.5, 5, 1.2}, {"Seed", 0, 9999, 1}}}, filmGrain},
    {{38, "Canvas", F::Texture, {{"Amount", 0, 100, 50}, {"Scale", 2, 40, 6}}}, canvas},
    {{39, "Mosaic Tiles", F::Texture, {{"Tile Size", 4, 200, 28}, {"Grout Width", 0, 20, 3}}, true, rgbColor(80, 80, 80)},
     mosaicTiles},
    {{40, "Oil Paint", F::Texture, {{"Radius", 1, 10, 3}, {"Tones", 2, 64, 20}}}, oilPaint},
    {{41, "Paper", F::Texture, {{"Amount", 0, 100, 50}, {"Scale", 1, 200, 12}, {"Seed", 0, 9999, 1}}}, paper},

    {{42, "Simple Border", F::Frames, {{"Width", 1, 1000, 20}}, true, clWhite}, simpleBorder},
    {{43, "Rounded Frame", F::Frames, {{"Corner Radius", 0, 50, 10}, {"Width", 0, 500, 10}, {"Transparent", 0, 1, 0}},
      true, clWhite},
     roundedFrame},
    {{44, "Vignette", F::Frames, {{"Amount", 0, 100, 70}, {"Size", 0, 100, 35}, {"Softness", 1, 100, 60}}, true, clBlack},
     vignette},
    {{45, "Soft Edges", F::Frames, {{"Width", 1, 500, 30}}}, softEdges},
    {{46, "Fade to Color", F::Frames, {{"Width", 1, 500, 40}}, true, clWhite}, fadeToColor},
    {{47, "Drop Shadow Frame", F::Frames, {{"Margin", 0, 500, 30}, {"Shadow Radius", 0, 100, 12}, {"Offset", 0, 100, 8}},
      true, clWhite},
     dropShadowFrame},
    {{48, "Glow Frame", F::Frames, {{"Radius", 1, 300, 30}}, true, clWhite}, glowFrame},
    {{49, "Bevel Frame", F::Frames, {{"Width", 1, 300, 16}, {"Depth", 0, 100, 60}}, true, rgbColor(128, 128, 128)},
     bevelFrame},

    {{50, "Light Rays", F::Decoration, {{"Center X", 0, 100, 50}, {"Center Y", 0, 100, 20}, {"Length", 0, 100, 60}}, true,
      rgbColor(255, 240, 200)},
     lightRays},
    {{51, "Lens Flare", F::Decoration, {{"Center X", 0, 100, 25}, {"Center Y", 0, 100, 25}, {"Brightness", 0, 200, 100}},
      true, rgbColor(255, 236, 216)},
     lensFlare},
    {{52, "Bokeh", F::Decoration, {{"Count", 1, 300, 40}, {"Size", 1, 30, 6}, {"Seed", 0, 9999, 1}}}, bokeh},
    {{53, "Snow", F::Decoration, {{"Amount", 0, 100, 40}, {"Size", 0.1, 5, 1.2}, {"Seed", 0, 9999, 1}}, true, clWhite},
     snow},
    {{54, "Rain", F::Decoration, {{"Amount", 0, 100, 40}, {"Length", 1, 30, 6}, {"Angle", -60, 60, 15}}, true,
      rgbColor(208, 220, 232)},
     rain},
    {{55, "Glow", F::Decoration, {{"Radius", 1, 100, 12}, {"Amount", 0, 100, 60}}}, glow},
    {{56, "Fog", F::Decoration, {{"Amount", 0, 100, 50}, {"Scale", 1, 100, 30}, {"Seed", 0, 9999, 1}}, true,
      rgbColor(240, 240, 240)},
     fog},
};

// This is checked at compile time, so otherEffect and applyOtherEffect can use an effect's number
// directly as the index into kInfos and kEntries; an entry placed out of order stops the build.
constexpr bool numberedInOrder() {
  for (size_t i = 0; i < std::size(kEntries); ++i)
    if (kEntries[i].info.method != int(i)) return false;
  return true;
}
static_assert(numberedInOrder(), "an effect's number is its place in the table");

// The descriptions are copied out at compile time, so otherEffects can return a span without the
// function pointers.
constexpr auto kInfos = [] {
  std::array<OtherEffectInfo, std::size(kEntries)> infos{};
  for (size_t i = 0; i < infos.size(); ++i) infos[i] = kEntries[i].info;
  return infos;
}();

// A slot without a name yields its default, such as Swirl's third, since Swirl has two values. NaN
// also yields the default, and anything else is clamped: Swirl's Angle of 1000 becomes 720, and
// NaN becomes 180.
double withinRange(double value, const OtherEffectValue& range) {
  if (!range.name) return range.def;
  if (std::isnan(value)) return range.def;
  return std::clamp(value, range.min, range.max);
}

}  // namespace

const char* otherEffectFamilyName(OtherEffectFamily family) {
  static constexpr const char* kNames[kOtherEffectFamilyCount] = {
      "All", "Distortion", "Colorization", "Drawing", "Pixelization", "Dilation / Erosion", "Texture", "Frame", "Decoration"};
  const int i = int(family);
  // A family number outside the table falls back to the first name.
  return i >= 0 && i < kOtherEffectFamilyCount ? kNames[i] : kNames[0];
}

// The span views the static kInfos, so it stays valid for the program's whole run.
std::span<const OtherEffectInfo> otherEffects() { return kInfos; }

const OtherEffectInfo* otherEffect(int method) {
  // Negative and too-large numbers give nullptr.
  return method >= 0 && size_t(method) < kInfos.size() ? &kInfos[size_t(method)] : nullptr;
}

Bitmap applyOtherEffect(int method, double value1, double value2, double value3, TColor color, const Bitmap& source,
                        const std::atomic<bool>* cancel) {
  const OtherEffectInfo* info = otherEffect(method);
  // The source itself, in its own format, comes back for an unknown number or a null picture.
  if (!info || source.isNull()) return source;
  EffectArgs args;
  args.v1 = withinRange(value1, info->values[0]);
  args.v2 = withinRange(value2, info->values[1]);
  args.v3 = withinRange(value3, info->values[2]);
  // Any bit set in the colour's top byte selects the entry's default colour; Colorize, for
  // example, then uses rgbColor(255, 150, 50).
  args.color = (color & 0xFF000000U) ? info->defaultColor : color;
  args.cancel = cancel;
  // Every effect works on 24-bit RGB, so a successful result is in that format whatever the
  // source's was.
  Bitmap image = convertToRGB24(source);
  try {
    // The effect writes into `image` in place; args carries the cancel flag, which is checked
    // again after the call.
    kEntries[size_t(method)].apply(image, args);
  } catch (const cv::Exception&) {
    return source;  // a picture the library cannot take (over 32767 pixels across for a remap)
  }
  // A cancelled run discards its partial work and gives back the source.
  if (args.cancelled()) return source;
  return image;
}

}  // namespace lumo
