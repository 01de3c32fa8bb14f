// Text far larger than font engines lay out (the text page takes 1000 points for a
// headline and 100000 points for formatted text; files may hold more) is drawn at its
// size as outlines clipped to the layer's box, not as stand-in boxes of a small font.
#include <gtest/gtest.h>

#include "engine/layers/LayerKinds.h"
#include "engine/render/VectorRaster.h"

namespace lumo {
namespace {

// A capital I in a box 0.3 em wide and 60 pixels high across the middle of its line:
// its stem crosses the box from top to bottom, whatever the size.
TextLayer stripThroughI(int points, bool formatted) {
  TextLayer l;
  l.fFillColor = clNone;
  l.fBorderColor = clNone;
  l.Width = std::round(0.3 * points * 96 / 72);
  l.Height = 60;
  l.fFont.Color = 0x0000FF;
  l.fFont.Height = fontHeightFromSize(points);
  l.fLayout = 2;  // centred: the box shows the middle of the line
  l.fWordWrap = false;
  l.fText = "I";
  if (formatted) {
    l.fEnableFormatting = true;
    l.fRichText = QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs%1 I}").arg(points * 2);
  }
  return l;
}

double redShare(const QImage& img) {
  int ink = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      ink += qAlpha(p) > 128 && qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
    }
  return double(ink) / (img.width() * img.height());
}

TEST(HugeText, IsDrawnAtItsSizeClippedToTheBox) {
  for (const bool formatted : {false, true}) {
    // At a size the font engine lays out itself.
    const double ordinary = redShare(rasterizeVectorLayer(stripThroughI(200, formatted)));
    ASSERT_GT(ordinary, 0.15);
    ASSERT_LT(ordinary, 0.6);
    for (const int points : {1000, 5000, formatted ? 100000 : 20000}) {
      const QImage img = rasterizeVectorLayer(stripThroughI(points, formatted));
      ASSERT_FALSE(img.isNull());
      EXPECT_NEAR(redShare(img), ordinary, 0.05) << points << " points, formatted " << formatted;
    }
  }
}

TEST(HugeText, ShrinkingStillFitsHugeFormattedText) {
  TextLayer l = stripThroughI(100000, true);
  l.Width = 400;
  l.Height = 300;
  l.fWordWrap = true;
  l.fTextOverflow = 1;  // shrink until it fits
  const double share = redShare(rasterizeVectorLayer(l));
  EXPECT_GT(share, 0.0);
  EXPECT_LT(share, 0.2);
}

}  // namespace
}  // namespace lumo
