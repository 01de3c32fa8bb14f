/*
 * Static tables that tie action names to previews-dialog pages and to the right panel's buttons.
 * They are exposed as spans over constexpr arrays, so callers iterate them without copying.
 * Adjustment rows carry a page mask and an English history caption. Filter rows carry one page
 * and, for the other-effects page, the family to open on: nine actions share that page with
 * families 0 to 8. Button rows name an action, which the button code looks up when binding.
 */
#include "commands/ImageCommandTable.h"

namespace lumo {
namespace {

using PE = PreviewEffect;

// Turns one effect into the mask form that the adjustment rows store.
constexpr PreviewEffects page(PE kind) { return previewEffectBit(kind); }

// The last row opens every adjustment page at once through kAllAdjustmentPages.
constexpr AdjustmentCommand kAdjustments[] = {
    {"ActionAdjustContrastBrightness", page(PE::peContrast), "Adjust Contrast / Brightness"},
    {"ActionAdjustHSV", page(PE::peHSV), "Adjust Hue / Saturation / Value"},
    {"ActionAdjustHSL", page(PE::peHSL), "Adjust Hue / Saturation / Luminosity"},
    {"ActionAdjustRGB", page(PE::peRGB), "Adjust R / G / B"},
    {"ActionAdjustEqualization", page(PE::peEqualize), "Adjust Equalization"},
    {"ActionGrayScaleBalance", page(PE::peGrayScaleBalance), "Grayscale Balance"},
    {"ActionAdjustGamma", page(PE::peGamma), "Adjust Gamma"},
    {"ActionAdjustAutoenhance", page(PE::peAutoEnhance), "Automatic Enhancement"},
    {"ActionAdjustColorCurve", page(PE::peColorCurve), "Adjust Color Curve"},
    {"ActionAdjustLevels", page(PE::peLevels), "Adjust Levels"},
    {"ActionWhiteBlackRange", page(PE::peWhiteBlackRange), "White and Black Range"},
    {"ActionAllAdjustments", kAllAdjustmentPages, "Color Adjustments"},
};

// Rows without a third value take initialOtherEffect's default of -1.
constexpr FilterCommand kFilters[] = {
    {"ActionFiltersBlurSmoothDenoise", PE::peSmoothing},
    {"ActionFilterSharpen", PE::peSharpen},
    {"ActionFilterShadow", PE::peSoftShadow},
    {"ActionFilterBumpMap", PE::peBumpMap},
    {"ActionFilterCustomFilter", PE::peUserFilt},
    {"ActionFilterMorphing", PE::peMorph},
    {"ActionFilterGradientMap", PE::peGradientMap},
    {"ActionReplaceColor", PE::peReplaceColor},
    {"ActionEffects_Browser", PE::peOtherEffects, 0},
    {"ActionFilterDistortion", PE::peOtherEffects, 1},
    {"ActionFilterColorize", PE::peOtherEffects, 2},
    {"ActionFilterDrawing", PE::peOtherEffects, 3},
    {"ActionFilterPixelize", PE::peOtherEffects, 4},
    {"ActionFilterDilateErode", PE::peOtherEffects, 5},
    {"ActionFilterTexture", PE::peOtherEffects, 6},
    {"ActionFilterFrames", PE::peOtherEffects, 7},
    {"ActionFilterDecoration", PE::peOtherEffects, 8},
};

// Each page has ten rows, filling two rows of the five-column grid. btnColorsReplaceColor runs a
// filter command, not an adjustment.
constexpr CommandButton kColorsPage[] = {
    {"btnColorsBrightness", "ActionAdjustContrastBrightness"},
    {"btnColorsHSL", "ActionAdjustHSL"},
    {"btnColorsRGB", "ActionAdjustRGB"},
    {"btnColorsEqualization", "ActionAdjustEqualization"},
    {"btnColorsConvertToGray", "ActionGrayScaleBalance"},
    {"btnColorsGamma", "ActionAdjustGamma"},
    {"btnColorsAutoEnhancement", "ActionAdjustAutoenhance"},
    {"btnColorsCurve", "ActionAdjustColorCurve"},
    {"btnColorsLevels", "ActionAdjustLevels"},
    {"btnColorsReplaceColor", "ActionReplaceColor"},
};

constexpr CommandButton kFiltersPage[] = {
    {"btnEffectsBlur", "ActionFiltersBlurSmoothDenoise"},
    {"btnEffectsSharpen", "ActionFilterSharpen"},
    {"btnEffectsShadow", "ActionFilterShadow"},
    {"btnEffectsDistort", "ActionFilterDistortion"},
    {"btnEffectsColorization", "ActionFilterColorize"},
    {"btnEffectsDrawing", "ActionFilterDrawing"},
    {"btnEffectsPixelization", "ActionFilterPixelize"},
    {"btnEffectsErode", "ActionFilterDilateErode"},
    {"btnEffectsTextured", "ActionFilterTexture"},
    {"btnEffectsFrames", "ActionFilterFrames"},
};

}  // namespace

// The arrays have static storage, so the spans stay valid for the whole run.
// ImageCommands::bindActions captures rows by reference and depends on this.
std::span<const AdjustmentCommand> adjustmentCommands() { return kAdjustments; }
std::span<const FilterCommand> filterCommands() { return kFilters; }
std::span<const CommandButton> colorsPageButtons() { return kColorsPage; }
std::span<const CommandButton> filtersPageButtons() { return kFiltersPage; }

}  // namespace lumo
