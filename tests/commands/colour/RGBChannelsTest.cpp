// The channel viewer: each kind of channel of the merged version, and the document left
// as it was.
#include "commands/colour/RGBChannels.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "ColourFixtures.h"
#include "commands/colour/RadioGroup.h"
#include "engine/view/ImageView.h"
#include "support/WidgetEnvironment.h"

namespace lumo {
namespace {

using test::colourAt;

// An orange background with a blue square layer over its right half.
LayerStack twoLayers() {
  LayerStack layers;
  layers.add(test::imageLayer(test::plain(20, 10, 250, 120, 20)));
  auto square = test::imageLayer(test::plain(10, 10, 30, 60, 200));
  // The 10x10 square at x 10 covers columns 10 to 19, the right half of the 20-wide background.
  square->PosX = 10;
  layers.add(std::move(square));
  return layers;
}

// Member order matters: layers is built first, then background copies layer 0's bitmap for the
// later sharing check, then the form is built; SetUp sets the source before showing.
class RGBChannelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.setSource(&layers);
    form.show();
  }
  // left() samples (2, 5), where only the background lies; right() samples (15, 5) inside the
  // square.
  uint32_t left() const { return colourAt(form.shownPicture(), 2, 5); }
  uint32_t right() const { return colourAt(form.shownPicture(), 15, 5); }

  LayerStack layers = twoLayers();
  const Bitmap background = test::pixelsOf(layers, 0);
  TFormRGBChannels form;
};

TEST_F(RGBChannelsTest, ShowsTheMergedVersionAtFirst) {
  EXPECT_TRUE(form.rbRGBChannels->isChecked());
  for (QCheckBox* box : {form.chRed, form.chGreen, form.chBlue}) EXPECT_TRUE(box->isChecked() && box->isEnabled());
  EXPECT_FALSE(form.rgCMYK->isEnabled());
  EXPECT_FALSE(form.rgHSV->isEnabled());
  // The merged picture shows the background's (250, 120, 20) on the left and the square's (30, 60,
  // 200) on the right.
  EXPECT_EQ(left(), 0xFA7814u);
  EXPECT_EQ(right(), 0x1E3CC8u);
}

TEST_F(RGBChannelsTest, CheckBoxesLeaveOutChannelsAndOneShowsAsGrey) {
  // Unchecking blue sets the blue byte to zero on both sides.
  form.chBlue->click();
  EXPECT_EQ(left(), 0xFA7800u);
  EXPECT_EQ(right(), 0x1E3C00u);
  // With only red left, the picture turns 8-bit grey and the red value 250 (0xFA) fills all three
  // channels.
  form.chGreen->click();  // red alone, as grey
  EXPECT_EQ(form.shownPicture().format(), PixelFormat::ie8g);
  EXPECT_EQ(left(), 0xFAFAFAu);
  EXPECT_EQ(right(), 0x1E1E1Eu);
  form.chRed->click();  // none: the full colour again
  EXPECT_EQ(left(), 0xFA7814u);
  form.chGreen->click();
  // Green alone shows 120, which is 0x78.
  EXPECT_EQ(left(), 0x787878u);
}

TEST_F(RGBChannelsTest, CmykAndHsvChannelsShowAsGrey) {
  form.rbCMYBChannels->click();
  for (QCheckBox* box : {form.chRed, form.chGreen, form.chBlue}) EXPECT_FALSE(box->isEnabled());
  EXPECT_TRUE(form.rgCMYK->isEnabled());
  EXPECT_FALSE(form.rgHSV->isEnabled());
  // Orange (250, 120, 20): no cyan beyond the black of 5, and yellow ink 230.
  EXPECT_EQ(left(), 0xFFFFFFu);
  form.rgCMYK->item(2)->click();
  // Yellow ink 255 - 20 - 5 = 230 shows as 25, which is 0x19.
  EXPECT_EQ(left(), 0x191919u);
  form.rgCMYK->item(3)->click();
  // The black ink of 5 shows as 250.
  EXPECT_EQ(left(), 0xFAFAFAu);

  form.rbHSVChannels->click();
  EXPECT_FALSE(form.rgCMYK->isEnabled());
  EXPECT_TRUE(form.rgHSV->isEnabled());
  form.rgHSV->item(2)->click();  // value: the largest channel
  EXPECT_EQ(left(), 0xFAFAFAu);
  // Value is the largest channel: 250 on the left and 200 (0xC8) on the right.
  EXPECT_EQ(right(), 0xC8C8C8u);

  form.rbRGBChannels->click();
  EXPECT_TRUE(form.chRed->isEnabled());
  EXPECT_EQ(left(), 0xFA7814u);
}

TEST_F(RGBChannelsTest, ShowingAgainKeepsTheChosenKindAndTheDocumentIsUntouched) {
  form.rbHSVChannels->click();
  form.rgHSV->item(1)->click();
  // Button3 sets the view's zoom to 100, and Button1 hides the form.
  form.Button3->click();
  EXPECT_EQ(form.iev->zoom(), 100);
  form.Button1->click();
  EXPECT_FALSE(form.isVisible());
  // Layer 0 still shares its pixels with the earlier copy, so the viewer neither wrote to nor
  // replaced them.
  EXPECT_TRUE(test::pixelsOf(layers, 0).sharesPixelsWith(background));
  EXPECT_EQ(layers.count(), 2);

  form.show();
  EXPECT_TRUE(form.rgHSV->isEnabled());
  // 170 / 200 * 255 = 216.75, which is shown as 217 (0xD9).
  EXPECT_EQ(right(), 0xD9D9D9u);  // saturation of (30, 60, 200): 170 / 200 of 255
}

}  // namespace
}  // namespace lumo
