// The histogram dialog: its channels and styles, and the picture it counts.
#include <QComboBox>
#include <QPushButton>
#include <numeric>

#include "DialogsFixture.h"
#include "dialogs/Histogram.h"
#include "dialogs/HistogramBox.h"
#include "engine/layers/LayerKinds.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

using HistogramDialogTest = DialogsTest;

// Sums all 256 bins; starting from 0u keeps the total an unsigned 32-bit value.
uint32_t total(const std::array<uint32_t, 256>& counts) { return std::accumulate(counts.begin(), counts.end(), 0u); }

TEST_F(HistogramDialogTest, EachChannelAndStyleItemChoosesItsKindsAndStyle) {
  TfrmHistogram d;
  EXPECT_EQ(d.size(), QSize(319, 223));
  EXPECT_EQ(d.ComboBox1->currentText(), "RGB (Gray)");
  EXPECT_EQ(d.ComboBox2->currentText(), "Combined");
  EXPECT_EQ(d.HistogramBox1->kinds(), unsigned(hkGray));
  EXPECT_EQ(d.HistogramBox1->style(), HistogramStyle::hsFilledLines);
  const unsigned kinds[] = {hkGray, hkRed | hkGreen | hkBlue, hkRed, hkGreen, hkBlue, hkHue};
  // Runs backwards so that index 0 is a real change from 5; setting the index that is already
  // current would signal nothing.
  for (int i = 5; i >= 0; --i) {
    d.ComboBox1->setCurrentIndex(i);
    EXPECT_EQ(d.HistogramBox1->kinds(), kinds[i]) << i;
  }
  const HistogramStyle styles[] = {HistogramStyle::hsBars, HistogramStyle::hsLines, HistogramStyle::hsFilledLines};
  for (int i = 0; i < 3; ++i) {
    d.ComboBox2->setCurrentIndex(i);
    EXPECT_EQ(d.HistogramBox1->style(), styles[i]) << i;
  }
}

TEST_F(HistogramDialogTest, ShowingTranslatesTheItemsAndKeepsTheChoices) {
  TfrmHistogram d;
  d.ComboBox1->setCurrentIndex(4);
  d.ComboBox2->setCurrentIndex(0);
  // Switches to the second language of a small table before the first showing, so show() must
  // retranslate items that were chosen earlier by index.
  translation().TranslationTable = LanguageTable::parse(
      "2\nEnglish\nDeutsch\nen\nde\nHistogram\nHistogramm\nBlue\nBlau\nBars\nBalken\nClose\nSchließen\n");
  translation().CurrentLanguageIndex = 1;
  d.show();
  EXPECT_EQ(d.windowTitle(), "Histogramm");
  EXPECT_EQ(d.ComboBox1->currentText(), "Blau");
  EXPECT_EQ(d.ComboBox2->currentText(), "Balken");
  EXPECT_EQ(d.Button1->text(), "Schließen");
  EXPECT_EQ(d.HistogramBox1->kinds(), unsigned(hkBlue));
}

TEST_F(HistogramDialogTest, TheHistogramOfAVersionLeavesItsPathsOut) {
  // A red picture of 4 x 3 with a thick white path across it.
  LayerStack layers;
  auto background = std::make_unique<ImageLayer>();
  background->bitmap = Bitmap(4, 3, PixelFormat::ie24RGB);
  // Sets byte 2 of every pixel to 200 and leaves the others 0; the red count below finds all 12
  // pixels at 200, so that byte holds red.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) background->bitmap.mutableScanline(y)[3 * x + 2] = 200;
  background->setRect(QRectF(0, 0, 4, 3));
  layers.add(std::move(background));
  auto path = std::make_unique<PolylineLayer>();
  path->fIsPath = true;
  // Points far past the 4 × 3 rect with a white fill and border: were the path drawn, white would
  // show up in the counts.
  path->Points = {{0, 0}, {1000, 1000}, {0, 1000}};
  path->fPolylineClosed = true;
  path->fFillColor = clWhite;
  path->fBorderColor = clWhite;
  path->fBorderWidth = 3;
  path->setRect(QRectF(0, 0, 4, 3));
  layers.add(std::move(path));

  HistogramCounts shown;
  prompter_.dialogs = {[&shown](QDialog& dialog) {
    auto& d = static_cast<TfrmHistogram&>(dialog);
    d.ComboBox1->setCurrentIndex(1);  // "RGB (All)"
    shown = d.HistogramBox1->counts();
    d.Button1->click();
    return d.result();
  }};
  ShowHistogram(layers, nullptr);
  // All 4 × 3 = 12 pixels count as red 200 and green 0, so nothing of the white path was merged
  // in.
  EXPECT_EQ(shown.of(hkRed)[200], 12u);
  EXPECT_EQ(shown.of(hkGreen)[0], 12u);
  EXPECT_EQ(total(shown.of(hkGray)), 12u);  // "RGB (Gray)" was shown first
}

}  // namespace
}  // namespace lumo
