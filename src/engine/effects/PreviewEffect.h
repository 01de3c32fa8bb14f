#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace lumo {

// The pages of the previews dialog, which are also the effect kinds of ImageEffect. The
// numbers are stored in presets and in the batch converter's settings: never renumber.
enum class PreviewEffect : int {
  peAll = 0,
  peContrast = 1,
  peHSV = 2,
  peHSL = 3,
  peRGB = 4,
  peUserFilt = 5,
  peEqualize = 6,
  peBumpMap = 7,
  peGradientMap = 8,
  peMorph = 9,
  peRotate = 10,
  peGrayScaleBalance = 11,
  peGamma = 12,
  peSharpen = 13,
  peResize = 14,
  peSoftShadow = 15,
  peAutoEnhance = 16,
  peCrop = 17,
  peColorCurve = 18,
  peLevels = 19,
  peSmoothing = 20,
  peReplaceColor = 21,
  peWhiteBlackRange = 22,
  peOtherEffects = 23,
};
constexpr int kPreviewEffectCount = 24;

// A set of pages as commands pass it to the dialog: bit n stands for page n. A mask
// holding peAll stands for every page.
using PreviewEffects = uint32_t;

constexpr PreviewEffects previewEffectBit(PreviewEffect page) { return PreviewEffects(1) << int(page); }

constexpr PreviewEffects previewEffectMask(std::initializer_list<PreviewEffect> pages) {
  PreviewEffects mask = 0;
  for (const PreviewEffect page : pages) mask |= previewEffectBit(page);
  return mask;
}

// Whether the dialog opened with `mask` shows `page`.
constexpr bool showsPreviewEffect(PreviewEffects mask, PreviewEffect page) {
  return (mask & (previewEffectBit(page) | previewEffectBit(PreviewEffect::peAll))) != 0;
}

// The pages the dialog opened with `mask` shows, in page order (peAll itself is no page).
inline std::vector<PreviewEffect> previewEffectPages(PreviewEffects mask) {
  std::vector<PreviewEffect> pages;
  for (int page = 1; page < kPreviewEffectCount; ++page)
    if (showsPreviewEffect(mask, PreviewEffect(page))) pages.push_back(PreviewEffect(page));
  return pages;
}

// The colour adjustments that "Color Adjustments" offers together.
constexpr PreviewEffects kAllAdjustmentPages = previewEffectMask(
    {PreviewEffect::peContrast, PreviewEffect::peHSV, PreviewEffect::peHSL, PreviewEffect::peRGB,
     PreviewEffect::peEqualize, PreviewEffect::peGrayScaleBalance, PreviewEffect::peGamma,
     PreviewEffect::peAutoEnhance, PreviewEffect::peColorCurve, PreviewEffect::peLevels,
     PreviewEffect::peReplaceColor, PreviewEffect::peWhiteBlackRange});
static_assert(kAllAdjustmentPages == 7149662);

// Whether `kind` (a stored number) names one of the pages 1 ... 23.
constexpr bool isEffectKind(int kind) { return kind >= 1 && kind < kPreviewEffectCount; }

}  // namespace lumo
