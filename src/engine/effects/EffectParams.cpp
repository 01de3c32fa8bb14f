/*
 * Defines, as constexpr tables, the parameters of each effect kind in the order of the text form:
 * key, type, bounds, default, label and help text, plus a '|' list of choice names for some
 * integers and a default text for the text parameters. A second table, indexed by kind number,
 * gives each kind its description name, dialog title and parameter span. The lookups below guard
 * the kind with isEffectKind and fall back to entry 0 or an empty span, while findEffectParam
 * looks a key up across all kinds. Choice names are picked by value minus the lower bound, and
 * every list here has exactly max - min + 1 names.
 */
#include "engine/effects/EffectParams.h"

#include <array>

#include "engine/effects/PreviewEffect.h"

namespace lumo {
namespace {

using T = ParamType;
// Upper bound of positions, sizes and margins in pixels, and, negated, the lower bound of the crop
// margins.
constexpr double kPixels = 100000;  // farthest edge or margin in pixels

// The parameters of every kind, in the order of the text form. Colours are 0x00BBGGRR.
constexpr EffectParam kContrast[] = {
    {"CONTRAST_CONTRAST", T::Int, -100, 100, 0, "contrast", "contrast change: -100 turns the picture flat grey, 100 into hard black and white"},
    {"CONTRAST_BRIGHTNESS", T::Int, -100, 100, 0, "brightness", "brightness change in percent of the tonal range: -100 black, 100 white"},
};
// Hue ±180 degrees reaches every hue from either side; all three defaults are zero changes.
constexpr EffectParam kHsv[] = {
    {"HSV_H", T::Int, -180, 180, 0, "hue", "hue turned by this many degrees"},
    {"HSV_S", T::Int, -100, 100, 0, "saturation", "saturation change in percent: -100 grey, 100 twice as saturated"},
    {"HSV_V", T::Int, -100, 100, 0, "value", "change of the strongest channel in percent: -100 black"},
};
// The default range 0 ... 359 spans every hue, and with HSL_R at its default 0 ("all colors") the
// range is not used anyway. A wrapped range such as minimum 300, maximum 30 covers 300 ... 359 and
// then 0 ... 30.
constexpr EffectParam kHsl[] = {
    {"HSL_H", T::Int, -180, 180, 0, "hue", "hue turned by this many degrees"},
    {"HSL_S", T::Int, -100, 100, 0, "saturation", "saturation change in percent: -100 grey, 100 twice as saturated"},
    {"HSL_L", T::Int, -100, 100, 0, "luminosity", "lightness change in percent: -100 black, 100 white"},
    {"HSL_R", T::Int, 0, 1, 0, "range", "which colours change: all, or only the hues from minimum to maximum hue (fading out over 15 degrees beyond both ends)", "all colors|hue range"},
    {"HSL_M", T::Int, 0, 359, 0, "minimum hue", "first hue of the range in degrees: 0 red, 60 yellow, 120 green, 180 cyan, 240 blue, 300 magenta"},
    {"HSL_X", T::Int, 0, 359, 359, "maximum hue", "last hue of the range in degrees; below the minimum the range wraps round through red"},
};
// RGB_I picks its choice by index: 0 all tones, 1 shadows, 2 midtones, 3 highlights; the three
// channel offsets default to zero.
constexpr EffectParam kRgb[] = {
    {"RGB_R", T::Int, -255, 255, 0, "red", "added to red, in 255ths of its range"},
    {"RGB_G", T::Int, -255, 255, 0, "green", "added to green, in 255ths of its range"},
    {"RGB_B", T::Int, -255, 255, 0, "blue", "added to blue, in 255ths of its range"},
    {"RGB_I", T::Int, 0, 3, 0, "range", "the tones that change: all of them fully, or mainly the shadows, midtones or highlights", "all tones|shadows|midtones|highlights"},
};
// The user filter and colour replacement keep all their settings in presets, each in
// its own field under its own key, and read them back from there: a preset must give
// back the filter and the replacement that were saved.
constexpr EffectParam kUserFilter[] = {
    {"USERFILTER_KERNEL", T::Text, 0, 0, 0, "kernel", "the weights of the neighbourhood row by row: 9 (3 x 3) or 25 (5 x 5) whole numbers separated by ','", nullptr, "0,0,0,0,1,0,0,0,0"},
    {"USERFILTER_DIVISOR", T::Int, -10000, 10000, 1, "divisor", "each weighted sum is divided by it; 0 divides by the sum of the weights (by 1 when that is 0)"},
    {"USERFILTER_BIAS", T::Int, -255, 255, 0, "bias", "added to each result, in 255ths of the range"},
};
// With the defaults (automatic on, by luminance off) the thresholds and outputs are unused, and
// the three channel flags, all set, decide which channels change. The bounds 0 ... 255 of the
// thresholds and outputs hold for each channel of a triple.
constexpr EffectParam kEqualize[] = {
    {"EQUALIZATION_THRESHOLDDOWN", T::ColorTriple, 0, 255, 0, "lower threshold", "per channel: darker values stay out of the histogram and become the lower output"},
    {"EQUALIZATION_THRESHOLDUP", T::ColorTriple, 0, 255, 255, "upper threshold", "per channel: lighter values stay out of the histogram and become the upper output"},
    {"EQUALIZATION_EQDOWN", T::ColorTriple, 0, 255, 0, "lower output", "per channel: the darkest result"},
    {"EQUALIZATION_EQUP", T::ColorTriple, 0, 255, 255, "upper output", "per channel: the lightest result"},
    {"EQUALIZATION_AUTOEQUALIZE", T::Flag, 0, 1, 1, "automatic", "equalise over the whole tonal range; thresholds and outputs are not used"},
    {"EQUALIZATION_GRAY", T::Flag, 0, 1, 0, "by luminance", "one curve from the luminance histogram for all three channels, so colours keep their balance"},
    {"EQUALIZATION_BLUE", T::Flag, 0, 1, 1, "blue", "equalise blue (when not by luminance)"},
    {"EQUALIZATION_GREEN", T::Flag, 0, 1, 1, "green", "equalise green (when not by luminance)"},
    {"EQUALIZATION_RED", T::Flag, 0, 1, 1, "red", "equalise red (when not by luminance)"},
};
// The lit area defaults to 200 x 200 at the top-left corner; width and height start at 1, so it is
// never empty. BUMPMAP_AUTO defaults to on, so the area matters only once it is cleared.
constexpr EffectParam kBumpMap[] = {
    {"BUMPMAP_LEFT", T::Int, 0, kPixels, 0, "left", "left edge of the lit area in pixels"},
    {"BUMPMAP_TOP", T::Int, 0, kPixels, 0, "top", "top edge of the lit area in pixels"},
    {"BUMPMAP_WIDTH", T::Int, 1, kPixels, 200, "width", "width of the lit area in pixels"},
    {"BUMPMAP_HEIGHT", T::Int, 1, kPixels, 200, "height", "height of the lit area in pixels"},
    {"BUMPMAP_COL", T::ColorTriple, 0, 255, 255, "light", "colour of the light"},
    {"BUMPMAP_SRC", T::Int, 0, 100, 50, "picture", "how much of the picture's own colour shows on the relief, in percent (0: a grey relief)"},
    {"BUMPMAP_AUTO", T::Flag, 0, 1, 1, "whole picture", "light the whole picture evenly from its centre; the lit area is not used"},
};
// Colour parameters carry no numeric range (0, 0); the defaults run from black to white in 256
// steps, and at least 2 steps are required.
constexpr EffectParam kGradientMap[] = {
    {"GRADIENTMAP_COL1", T::Color, 0, 0, 0x000000, "dark color", "colour of the shadows"},
    {"GRADIENTMAP_COL2", T::Color, 0, 0, 0xFFFFFF, "light color", "colour of the highlights"},
    {"GRADIENTMAP_COLORSNUM", T::Int, 2, 256, 256, "colors", "number of colour steps along the gradient"},
};
// MORPH_FILTER 0 is maximum, 1 minimum, 2 opening and 3 closing; the window side runs 1 ... 101
// with default 3.
constexpr EffectParam kMorph[] = {
    {"MORPH_FILTER", T::Int, 0, 3, 0, "filter", "maximum spreads light areas, minimum dark ones; opening removes small light specks, closing small dark ones", "maximum|minimum|opening|closing"},
    {"MORPH_WINSIZE", T::Int, 1, 101, 3, "window", "side of the square neighbourhood in pixels"},
};
// The angle is a real number in -360 ... 360; the crop shape only matters with ROTATE_ANDCROP set.
// Anti-aliasing defaults to 2, "bicubic", and the background to white; this background and
// CROP_BACKGROUNDCOLOR are the only entries that set both trailing flags true.
constexpr EffectParam kRotate[] = {
    {"ROTATE_ANGLE", T::RealDot, -360, 360, 0, "angle", "degrees clockwise"},
    {"ROTATE_ANDCROP", T::Flag, 0, 1, 0, "crop", "cut the turned picture to a rectangle that shows no background"},
    {"ROTATE_CROPALGORITHM", T::Int, 0, 1, 0, "crop to", "the rectangle kept when cropping: the largest with the picture's proportions, or the largest of any shape", "same proportions|largest area"},
    {"ROTATE_BACKGROUNDCOLOR", T::Color, 0, 0, 0xFFFFFF, "background", "fills the corners the turned picture leaves; clNone leaves them transparent", nullptr, nullptr, true, true},
    {"ROTATE_ANTIALIAS", T::Int, 0, 2, 2, "anti-aliasing", "how turned pixels are sampled", "none|bilinear|bicubic"},
    {"FLIP_HORZ", T::Flag, 0, 1, 0, "horizontal flip", "mirror the picture left to right after turning it"},
    {"FLIP_VERT", T::Flag, 0, 1, 0, "vertical flip", "mirror the picture top to bottom after turning it"},
};
// The defaults give plain luminance (0.30 R + 0.59 G + 0.11 B): a pure colour's share
// is its luminance, and each mixed colour the sum of its two primaries.
constexpr EffectParam kGrayScaleBalance[] = {
    {"BW_R", T::Int, -200, 300, 30, "red", "grey of a pure red, in percent of white"},
    {"BW_G", T::Int, -200, 300, 59, "green", "grey of a pure green, in percent of white"},
    {"BW_B", T::Int, -200, 300, 11, "blue", "grey of a pure blue, in percent of white"},
    {"BW_Y", T::Int, -200, 300, 89, "yellow", "grey of a pure yellow, in percent of white"},
    {"BW_C", T::Int, -200, 300, 70, "cyan", "grey of a pure cyan, in percent of white"},
    {"BW_M", T::Int, -200, 300, 41, "magenta", "grey of a pure magenta, in percent of white"},
};
// The minimum 0.01 keeps gamma above zero; the default 1 comes with all three channels set.
constexpr EffectParam kGamma[] = {
    {"GAMMACORRECTION_VALUE", T::RealDot, 0.01, 10, 1, "gamma", "above 1 brightens the middle tones, below 1 darkens them"},
    {"GAMMACORRECTION_RED", T::Flag, 0, 1, 1, "red", "correct red"},
    {"GAMMACORRECTION_GREEN", T::Flag, 0, 1, 1, "green", "correct green"},
    {"GAMMACORRECTION_BLUE", T::Flag, 0, 1, 1, "blue", "correct blue"},
};
// SHARPEN_AUTOSHARP is off by default, so the amount of 100 percent and the radius of 2 pixels are
// what apply.
constexpr EffectParam kSharpen[] = {
    {"SHARPEN_SHARPEN", T::Int, 1, 500, 100, "amount", "strength of the added detail in percent"},
    {"SHARPEN_SIZE", T::Int, 1, 20, 2, "radius", "radius in pixels of the detail that is strengthened"},
    {"SHARPEN_AUTOSHARP", T::Flag, 0, 1, 0, "automatic", "choose amount and radius from the picture's size and the softness of its edges"},
};
// The defaults, 100 by 100 with by percent set, keep the picture's size, and keeping the aspect
// ratio is on. Filter 18, the last of the 19 choices, is "High-Quality Cubic".
constexpr EffectParam kResize[] = {
    {"RESIZE_WIDTH", T::RealLocale, 0, kPixels, 100, "width", "new width in pixels, or in percent of the width; 0 follows the height"},
    {"RESIZE_HEIGHT", T::RealLocale, 0, kPixels, 100, "height", "new height in pixels, or in percent of the height; 0 follows the width"},
    {"RESIZE_MAINTAINAR", T::Flag, 0, 1, 1, "keep aspect ratio", "fit the picture inside width x height with its own proportions"},
    {"RESIZE_QUALITYFILTER", T::Int, 0, 18, 18, "filter", "the resampling filter",
     "None|Triangle|Hermite|Bell|Spline|Lanczos 3|Mitchell|Nearest|Linear|Fast Linear|Bilinear|Bicubic|Project Black|Project White|Nearest Neighbor|Plain Linear|Plain Cubic|Area|High-Quality Cubic"},
    {"RESIZE_BYPERCENT", T::Flag, 0, 1, 1, "by percent", "width and height are percentages"},
};
// Position indexes a 3 x 3 grid row by row, 4 being "all around"; the default 8 is bottom right, 5
// pixels off with a blur radius of 3.
constexpr EffectParam kSoftShadow[] = {
    {"SHADOW_RADIUS", T::Int, 1, 100, 3, "radius", "blur of the shadow in pixels"},
    {"SHADOW_OFFSET", T::Int, 0, 200, 5, "offset", "distance of the shadow from the picture in pixels"},
    {"SHADOW_POSITION", T::Int, 0, 8, 8, "position", "where the shadow falls", "top left|top|top right|left|all around|right|bottom left|bottom|bottom right"},
    {"SHADOW_COLOR", T::Color, 0, 0, 0x000000, "color", "colour of the shadow"},
};
// Keys marked AUTOENHANCE1 belong to method 1 (tone mapping) and those marked AUTOENHANCE3 to
// method 3 (enhance contrast); methods 0 and 2 have no settings of their own. The tone-mapping
// range default of 10 means a tenth of the shorter side.
constexpr EffectParam kAutoEnhance[] = {
    {"AUTOENHANCE_METHOD", T::Int, 0, 3, 0, "method",
     "auto levels stretches each channel (removes casts); tone mapping lifts shadows and holds highlights by their surroundings; auto contrast stretches the tones keeping colours; enhance contrast adds an automatic gamma and saturation",
     "auto levels|tone mapping|auto contrast|enhance contrast"},
    {"AUTOENHANCE1_SLOPE", T::Int, 0, 100, 50, "slope", "tone mapping: how strongly dark surroundings are lifted and light ones held, in percent"},
    {"AUTOENHANCE1_RANGE", T::Int, 1, 100, 10, "range", "tone mapping: size of the surroundings, in percent of the picture's shorter side"},
    {"AUTOENHANCE1_QUALITY", T::Int, 0, 1, 1, "quality", "tone mapping: quick surroundings, or edge-preserving ones that leave no halos", "quick|edge-preserving"},
    {"AUTOENHANCE3_GAMMA", T::RealLocale, 0, 2, 1, "gamma", "enhance contrast: share of the automatic gamma that brings the average tone to the middle (1 all of it, 0 none)"},
    {"AUTOENHANCE3_SATURATION", T::Int, -100, 100, 20, "saturation", "enhance contrast: saturation change in percent"},
};
// Margins may go down to -kPixels to add canvas, and zero cuts nothing; the lock flag is the only
// entry here with its trailing flag false.
constexpr EffectParam kCrop[] = {
    {"CROP_LEFT", T::Int, -kPixels, kPixels, 0, "left", "pixels cut from the left; a negative number adds that many of background"},
    {"CROP_TOP", T::Int, -kPixels, kPixels, 0, "top", "pixels cut from the top; a negative number adds that many of background"},
    {"CROP_RIGHT", T::Int, -kPixels, kPixels, 0, "right", "pixels cut from the right; a negative number adds that many of background"},
    {"CROP_BOTTOM", T::Int, -kPixels, kPixels, 0, "bottom", "pixels cut from the bottom; a negative number adds that many of background"},
    {"CROP_BACKGROUNDCOLOR", T::Color, 0, 0, 0xFFFFFF, "background", "fills added canvas; clNone leaves it transparent", nullptr, nullptr, true, true},
    {"CROP_LOCKASPECTRATIO", T::Flag, 0, 1, 0, "lock aspect ratio", "the dialog keeps the proportions while margins change", nullptr, nullptr, false},
};
// The default points 0,0;255,255 form the straight identity curve; channel 0, "RGB", applies it to
// all three channels.
constexpr EffectParam kColorCurve[] = {
    {"COLORCURVE_CHANNEL", T::Int, 0, 3, 0, "channel", "the channels the curve changes", "RGB|red|green|blue"},
    {"COLORCURVE_POINTS", T::Text, 0, 0, 0, "points", "the curve's points as input,output pairs 0 ... 255 separated by ';'", nullptr, "0,0;255,255"},
};
// Midtone 100 is gamma 1.00, so its range 10 ... 999 spans 0.10 ... 9.99; the defaults map input 0
// ... 255 onto output 0 ... 255.
constexpr EffectParam kLevels[] = {
    {"LEVELS_SHADOW", T::Int, 0, 254, 0, "shadow", "input level that becomes the output shadow"},
    {"LEVELS_MIDTONE", T::Int, 10, 999, 100, "midtone", "gamma of the middle tones in hundredths: 100 keeps them, more brightens, less darkens"},
    {"LEVELS_HIGHLIGHT", T::Int, 1, 255, 255, "highlight", "input level that becomes the output highlight"},
    {"LEVELS_OUTSHADOW", T::Int, 0, 255, 0, "output shadow", "darkest output level"},
    {"LEVELS_OUTHIGHLIGHT", T::Int, 0, 255, 255, "output highlight", "lightest output level"},
    {"LEVELS_CHANNEL", T::Int, 0, 3, 0, "channel", "the channels the levels change", "RGB|red|green|blue"},
};
// Method 0 is Gaussian blur, 1 median, 2 bilateral and 3 denoise; strength runs 1 ... 100 with
// default 3.
constexpr EffectParam kSmoothing[] = {
    {"SMOOTH_METHOD", T::Int, 0, 3, 0, "method", "Gaussian blur softens everything; median removes specks; bilateral smooths keeping edges; denoise removes noise keeping detail", "Gaussian blur|median|bilateral|denoise"},
    {"SMOOTH_STRENGTH", T::Int, 1, 100, 3, "strength", "radius in pixels; for denoise the filter strength (more removes more noise, and detail)"},
};
// In 0x00BBGGRR the defaults replace red (0x0000FF) with blue (0xFF0000). With tolerance 20 and
// softness 10, colours within 20 percent of the largest distance change fully and those up to 30
// percent change partly.
constexpr EffectParam kReplaceColor[] = {
    {"REPLACECOLOR_OLD", T::Color, 0, 0, 0x0000FF, "color", "the colour to replace"},
    {"REPLACECOLOR_NEW", T::Color, 0, 0, 0xFF0000, "new color", "the colour it becomes"},
    {"REPLACECOLOR_TOLERANCE", T::Int, 0, 100, 20, "tolerance", "colours this close to it are replaced fully, in percent of the largest distance"},
    {"REPLACECOLOR_SOFTNESS", T::Int, 0, 100, 10, "softness", "colours up to this much further are replaced partly, in percent of the largest distance"},
    {"REPLACECOLOR_KEEPSHADING", T::Flag, 0, 1, 1, "keep shading", "replaced pixels take the new colour's hue and saturation and keep their own lightness"},
};
// White runs 1 ... 255 and black 0 ... 254; the defaults 255 and 0 sit at the two ends of the
// range.
constexpr EffectParam kWhiteBlackRange[] = {
    {"WHITEBACKRANGE_WHITE", T::Int, 1, 255, 255, "white", "input level from which pixels become white"},
    {"WHITEBACKRANGE_BLACK", T::Int, 0, 254, 0, "black", "input level up to which pixels become black"},
};
// The values are generic reals up to ±1e9, since their meaning depends on the chosen effect;
// describeEffect falls back to each effect's own defaults when they are absent.
constexpr EffectParam kOtherEffects[] = {
    {"OTHEREFFECT_METHOD", T::Int, 0, 1000000, 0, "effect", "the number of the effect on the effects page"},
    {"EF_VALUE1", T::RealDot, -1e9, 1e9, 0, "value 1", "first value; its meaning and range are the effect's"},
    {"EF_VALUE2", T::RealDot, -1e9, 1e9, 0, "value 2", "second value; its meaning and range are the effect's"},
    {"EF_VALUE3", T::RealDot, -1e9, 1e9, 0, "value 3", "third value; its meaning and range are the effect's"},
    {"EF_COLOR", T::Color, 0, 0, 0x000000, "color", "colour of the effects that use one"},
};

// Ties a kind to its names and parameters; kKinds is indexed by kind number, entry 0 being the
// fallback with no parameters.
struct Kind {
  const char* name;   // in descriptions
  const char* title;  // of the dialog's page
  std::span<const EffectParam> params;
};

// Index = kind number.
constexpr std::array<Kind, kPreviewEffectCount> kKinds{{
    {"Effect", "Effect", {}},
    {"Contrast/Brightness", "Contrast / Brightness", kContrast},
    {"HSV", "Hue / Saturation / Value", kHsv},
    {"HSL", "Hue / Saturation / Luminosity", kHsl},
    {"RGB", "Red / Green / Blue", kRgb},
    {"User Filter", "Custom Filter", kUserFilter},
    {"Equalization", "Equalization", kEqualize},
    {"Bump Map", "Bump Map", kBumpMap},
    {"Gradient Map", "Gradient Map", kGradientMap},
    {"Morphological Filter", "Morphing", kMorph},
    {"Rotate", "Rotate", kRotate},
    {"Grayscale Balance", "Gray-Scale Balance", kGrayScaleBalance},
    {"Gamma", "Gamma", kGamma},
    {"Sharpen", "Sharpen", kSharpen},
    {"Resize", "Resize", kResize},
    {"Soft Shadow", "Shadow", kSoftShadow},
    {"Automatic Enhancement", "Auto-enhancement", kAutoEnhance},
    {"Crop", "Crop", kCrop},
    {"Color Curve", "Color Curve", kColorCurve},
    {"Levels", "Levels", kLevels},
    {"Smoothing", "Blur / Smooth / Denoise", kSmoothing},
    {"Replace Color", "Replace Color", kReplaceColor},
    {"White and Black Range", "White / Black Range", kWhiteBlackRange},
    {"Other Effects", "Effects", kOtherEffects},
}};

}  // namespace

// A kind failing isEffectKind gets an empty span, so callers can loop over the result without
// checking.
std::span<const EffectParam> effectParams(int kind) {
  return isEffectKind(kind) ? kKinds[size_t(kind)].params : std::span<const EffectParam>{};
}

// Unknown kinds fall back to entry 0, "Effect".
const char* effectKindName(int kind) { return isEffectKind(kind) ? kKinds[size_t(kind)].name : kKinds[0].name; }

// Unknown kinds get entry 0's title, also "Effect".
const char* effectKindTitle(int kind) { return isEffectKind(kind) ? kKinds[size_t(kind)].title : kKinds[0].title; }

// Searches every kind's parameters in kind order and returns the first key that matches, or
// nullptr; the cost grows with the total number of parameters.
const EffectParam* findEffectParam(std::string_view key) {
  for (const Kind& kind : kKinds)
    for (const EffectParam& param : kind.params)
      if (key == param.key) return &param;
  return nullptr;
}

}  // namespace lumo
