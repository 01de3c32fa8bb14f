// The retouch and heal tools on the real window: their pages as the settings fill them,
// the numbers as the tools take them, and strokes made with the mouse.
#include <QComboBox>
#include <QStackedWidget>

#include "ToolsFixture.h"
#include "core/MainActions.h"
#include "settings/MainSettings.h"
#include "tools/HealPage.h"
#include "tools/NumericEdit.h"
#include "tools/RetouchPage.h"

namespace lumo {
namespace {

class HealRetouchToolsTest : public ToolsTest {
 protected:
  // Stripes of dark and light grey, a step, so that retouching shows.
  void stripes() {
    // The transaction opens on layer 0 and only becomes an undo step at commit(). Each pixel's
    // three bytes get one grey: columns where x % 6 < 3 are 50 and the rest are 200. For example,
    // x = 4 gives 4 % 6 = 4, which is 200.
    History::Transaction step = view()->model().begin("Stripes", StepKind::LayerPixels, {0});
    Bitmap& b = layerAs<ImageLayer>(&view()->version().Layers.at(0))->bitmap;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) std::fill_n(b.mutableScanline(y) + 3 * x, 3, uint8_t(x % 6 < 3 ? 50 : 200));
    step.commit();
  }
  // A stroke left to right across the middle; the pixels before it.
  Bitmap stroke() {
    // The copy is taken before the drag, so callers can compare the stroke's result against the
    // untouched pixels.
    const Bitmap before = background();
    drag(shown({100, 150}), shown({300, 150}));
    return before;
  }
  // Compares all three bytes of every pixel outside `footprint` with the current background and
  // returns false at the first pixel that differs. Pixels inside the rectangle may differ freely.
  bool sameOutside(const Bitmap& before, const QRect& footprint) {
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x)
        if (!footprint.contains(x, y) && std::memcmp(before.scanline(y) + 3 * x, background().scanline(y) + 3 * x, 3)) return false;
    return true;
  }
};

TEST_F(HealRetouchToolsTest, TheRetouchPageFillsFromTheSettingsAndGivesTheToolScaledNumbers) {
  open();
  MainSettings& s = window().settings();
  // Index 9 of the 13-entry type list is the darkening card. The blur radius of 0 checks that the
  // page does not pass a zero radius on to the tool.
  s.fCurrentRetouchType = 9;
  s.fCurrentRetouch_BrightnessAdjustment_Down = 40;
  s.fCurrentRetouch_BlurRadius = 0;  // as an edited store may hold it
  QTest::mouseClick(button("btnRetouchTool"), Qt::LeftButton);
  RetouchPage& page = palette().retouchPage();
  RetouchTool& tool = page.tool();
  EXPECT_EQ(pages()->currentWidget()->objectName(), "tabCardRetouchTool");
  EXPECT_EQ(view()->tool(), &tool);
  EXPECT_EQ(tool.look.menus, ViewMenus(ievEditing | ievSelection));
  EXPECT_TRUE(tool.look.autoCursors);
  EXPECT_FALSE(view()->showHint());
  EXPECT_EQ(page.cmbRetouchTool->count(), 13);
  EXPECT_EQ(page.cmbRetouchTool->currentIndex(), 9);
  EXPECT_EQ(page.CardPanelRetouchSettings->currentWidget()->objectName(), "CardRetouch_BrightnessDown");
  EXPECT_EQ(tool.retouch().mode, RetouchMode::Brightness);
  // The darkening amount reaches the tool negated, so a stored 40 becomes -40.
  EXPECT_EQ(tool.retouch().brightness, -40) << "the lightening card's value is pushed later, yet darkening stays";
  EXPECT_EQ(tool.brush().width, 50);
  EXPECT_EQ(tool.brush().height, 50);
  EXPECT_EQ(page.edtRetouch_Width->text(), "50");
  // Lightening with its own value.
  page.cmbRetouchTool->setCurrentIndex(8);
  EXPECT_EQ(tool.retouch().brightness, 10);
  EXPECT_EQ(page.CardPanelRetouchSettings->currentWidget()->objectName(), "CardRetouch_BrightnessUp");
  // A blur radius of 0 is raised to 1 and kept: 0.1 pixels.
  page.cmbRetouchTool->setCurrentIndex(1);
  EXPECT_EQ(tool.retouch().mode, RetouchMode::Blur);
  EXPECT_DOUBLE_EQ(tool.retouch().blurRadius, 0.1);
  EXPECT_EQ(s.fCurrentRetouch_BlurRadius, 1);
  // Each box gives its own number, scaled, and leaves the mode.
  struct Typed {
    const char* edit;
    const char* text;
    std::function<double()> given;
    double expected;
  };
  // `o` refers to the tool's live options, so each lambda reads the value as it stands after its
  // box is edited.
  const RetouchOptions& o = tool.retouch();
  // Each row gives a box's object name, the text typed, a reader for the option it sets, and the
  // scaled value expected. For example, 25 becomes 2.5 and 7 becomes 0.07. The saturation row
  // types 60 while blur is the current type, and the tool is given 30.
  const Typed typed[] = {
      {"edtRetouch_SmudgeBlur", "25", [&] { return o.smudgeBlur; }, 2.5},
      {"edtRetouch_SmudgePressure", "20000", [&] { return o.smudgePressure; }, 5},  // outside 0 ... 20
      {"edtRetouch_AutoSharpenRate", "50", [&] { return o.autoSharpenRate; }, 0.5},
      {"edtRetouch_UnsharpenThreshold", "7", [&] { return o.unsharpenThreshold; }, 0.07},
      {"edtRetouch_UnsharpenAmount", "15", [&] { return o.unsharpenAmount; }, 1.5},
      {"edtRetouch_MotionBlurAngle", "-30", [&] { return o.motionAngle; }, -30},
      {"edtRetouch_WaveAmplitude", "12", [&] { return o.waveAmplitude; }, 12},
      {"edtRetouch_SaturationDown", "60", [&] { return o.saturation; }, 30},  // not its card's type
  };
  for (const Typed& t : typed) {
    // Boxes are found by object name on whichever card holds them. A missing one stops the test
    // before it is dereferenced.
    NumericEdit* edit = page.cardEdit(t.edit);
    ASSERT_NE(edit, nullptr) << t.edit;
    edit->setText(t.text);
    EXPECT_DOUBLE_EQ(t.given(), t.expected) << t.edit;
  }
  EXPECT_EQ(tool.retouch().mode, RetouchMode::Blur);
  EXPECT_EQ(s.fCurrentRetouch_SaturationAmount_Down, 60);
  // Only once the saturation-lowering type is chosen does the stored 60 reach the tool, negated,
  // as -60.
  page.cmbRetouchTool->setCurrentIndex(11);
  EXPECT_EQ(tool.retouch().saturation, -60);
  page.edtRetouch_Feathering->setText("7");
  // Shape index 1 is the rectangle, and it is stored in the settings as 1.
  page.cmbRetouchShape->setCurrentIndex(1);
  EXPECT_EQ(tool.brush().feathering, 7);
  EXPECT_EQ(tool.brush().shape, BrushShape::Rectangle);
  EXPECT_EQ(s.fCurrentRetouchShape, 1);
}

TEST_F(HealRetouchToolsTest, ARetouchStrokeIsOneStepInsideItsFootprintThatUndoRestores) {
  open();
  stripes();
  MainSettings& s = window().settings();
  s.fCurrentRetouchType = 1;  // blur
  s.fCurrentRetouch_BlurRadius = 30;
  s.fCurrentRetouchWidth = s.fCurrentRetouchHeight = 20;
  QTest::mouseClick(button("btnRetouchTool"), Qt::LeftButton);
  // The step count is taken before the stroke, so the check after it can prove that exactly one
  // step was added.
  const int steps = history().undoCount();
  const Bitmap before = stroke();
  EXPECT_EQ(history().undoCount(), steps + 1);
  EXPECT_EQ(history().undoCaption(), "Retouch");
  // This reads the first byte at x = 200 on row 150. The stripes put 50 there, since 200 % 6 = 2,
  // so a value strictly between the two greys shows that blurring mixed in the 200 columns.
  const int middle = background().scanline(150)[3 * 200];
  EXPECT_GT(middle, 60);
  EXPECT_LT(middle, 190) << "the stripes blurred";
  // The stroke runs from x = 100 to x = 300 along y = 150 with a 20 x 20 brush. That gives half a
  // brush, 10 pixels, plus one pixel of slack on each side: x 89 to 310 and y 139 to 160.
  EXPECT_TRUE(sameOutside(before, QRect(89, 139, 222, 22)));
  window().actions().action("ActionUndo")->trigger();
  EXPECT_TRUE(background().samePixels(before));
  // Escape during a stroke puts it back and leaves no step.
  QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({100, 150}));
  QTest::mouseMove(view()->viewport(), shown({200, 150}));
  QTest::keyClick(view()->viewport(), Qt::Key_Escape);
  QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({200, 150}));
  EXPECT_TRUE(background().samePixels(before));
  // The earlier stroke was undone, so the count is back to where it was before any retouching.
  EXPECT_EQ(history().undoCount(), steps);
}

TEST_F(HealRetouchToolsTest, TheHealPageSetsARectangleInpaintingAndAStrokeHealsAScratch) {
  open();
  MainSettings& s = window().settings();
  QTest::mouseClick(button("btnHealingTool"), Qt::LeftButton);
  HealPage& page = palette().healPage();
  RetouchTool& tool = page.tool();
  EXPECT_EQ(pages()->currentWidget()->objectName(), "tabCardHealingTool");
  EXPECT_EQ(view()->tool(), &tool);
  // These are the heal page's starting values, expected when nothing is set before opening.
  EXPECT_EQ(page.edHealingWidth->text(), "20");
  EXPECT_EQ(page.edHealingRange->text(), "4");
  EXPECT_EQ(page.cmbHealingMethod->currentIndex(), 1);
  EXPECT_EQ(tool.retouch().mode, RetouchMode::Inpaint);
  EXPECT_EQ(tool.retouch().inpaintMethod, 1);
  EXPECT_EQ(tool.brush().shape, BrushShape::Rectangle);
  // Each edit passes straight to the tool's options and to the settings, without any stroke in
  // between.
  page.cmbHealingMethod->setCurrentIndex(0);
  page.edHealingRange->setText("6");
  page.edHealingHeight->setText("8");
  EXPECT_EQ(tool.retouch().inpaintMethod, 0);
  EXPECT_EQ(tool.retouch().inpaintRange, 6);
  EXPECT_EQ(tool.brush().height, 8);
  EXPECT_EQ(s.fCurrentHealingMethod, 0);
  EXPECT_EQ(s.fCurrentHealing_Range, 6);
  // A scratch across the plain picture.
  {
    // A white line one pixel high is drawn on row 150 from x = 110 to x = 289, as its own step
    // before the heal.
    History::Transaction step = view()->model().begin("Scratch", StepKind::LayerPixels, {0});
    Bitmap& b = layerAs<ImageLayer>(&view()->version().Layers.at(0))->bitmap;
    for (int x = 110; x < 290; ++x) std::fill_n(b.mutableScanline(150) + 3 * x, 3, uint8_t(255));
    step.commit();
  }
  const Bitmap before = stroke();
  EXPECT_EQ(history().undoCaption(), "Heal");
  // Every tenth pixel along the scratch must come back within 8 of (40, 90, 160), the colour the
  // untouched picture has elsewhere.
  for (int x = 110; x < 290; x += 10) {
    const QRgb healed = pixel(x, 150);
    EXPECT_NEAR(qRed(healed), 40, 8) << x;
    EXPECT_NEAR(qGreen(healed), 90, 8) << x;
    EXPECT_NEAR(qBlue(healed), 160, 8) << x;
  }
  // With the brush height at 8 the footprint covers rows 146 to 153. The width of 20 gives the
  // same x span as the blur test.
  EXPECT_TRUE(sameOutside(before, QRect(89, 146, 222, 8)));
  window().actions().action("ActionUndo")->trigger();
  EXPECT_TRUE(background().samePixels(before));
}

}  // namespace
}  // namespace lumo
