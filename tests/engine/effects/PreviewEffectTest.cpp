/*
 * Checks the bit masks of preview effect pages: each page has its own bit, a mask built from pages
 * shows exactly those pages, and the peAll bit expands to all 23 pages in order.
 */
#include "engine/effects/PreviewEffect.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

using P = PreviewEffect;

TEST(PreviewEffect, PageMasks) {
  EXPECT_EQ(previewEffectBit(P::peContrast), 2u);
  EXPECT_EQ(previewEffectBit(P::peOtherEffects), 1u << 23);
  const PreviewEffects crop = previewEffectMask({P::peCrop});
  EXPECT_TRUE(showsPreviewEffect(crop, P::peCrop));
  EXPECT_FALSE(showsPreviewEffect(crop, P::peResize));
  EXPECT_EQ(previewEffectPages(crop), std::vector<P>{P::peCrop});
  // peAll stands for every page.
  const auto all = previewEffectPages(previewEffectBit(P::peAll));
  ASSERT_EQ(all.size(), 23u);
  EXPECT_EQ(all.front(), P::peContrast);
  EXPECT_EQ(all.back(), P::peOtherEffects);
  // kAllAdjustmentPages expands to its twelve pages in enum order.
  EXPECT_EQ(previewEffectPages(kAllAdjustmentPages),
            (std::vector<P>{P::peContrast, P::peHSV, P::peHSL, P::peRGB, P::peEqualize, P::peGrayScaleBalance, P::peGamma,
                            P::peAutoEnhance, P::peColorCurve, P::peLevels, P::peReplaceColor, P::peWhiteBlackRange}));
}

}  // namespace
}  // namespace lumo
