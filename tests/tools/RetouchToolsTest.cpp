// The fill and clone tools on the real window: their pages as the settings fill them,
// and fills and clone strokes made with the mouse.
#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>

#include "ToolsFixture.h"
#include "core/MainActions.h"
#include "engine/widgets/ColorButton.h"
#include "settings/MainSettings.h"
#include "tools/ClonePage.h"
#include "tools/FillPage.h"
#include "tools/NumericEdit.h"

namespace lumo {
namespace {

class RetouchToolsTest : public ToolsTest {
 protected:
  void click(QPointF at) { QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown(at)); }
};

TEST_F(RetouchToolsTest, TheFillPageFillsFromTheSettingsAndScalesItsNumbers) {
  open();
  MainSettings& s = window().settings();
  s.fCurrentBrushColor = 0x00FF00;
  s.fCurrentFillMode = 1;
  QTest::mouseClick(button("btnFillTool"), Qt::LeftButton);
  FillPage& page = palette().fillPage();
  EXPECT_EQ(pages()->currentWidget()->objectName(), "TabCardFillTool");
  EXPECT_EQ(page.cmbFillType->currentIndex(), 1);
  EXPECT_EQ(page.CardPanelFill->currentWidget()->objectName(), "CardFill_Opacity");
  EXPECT_EQ(page.btnFillColor->color(), 0x00FF00u);
  EXPECT_EQ(page.edtFillAlpha->text(), "50");
  EXPECT_EQ(page.edtFillTolerance->text(), "0");
  FillTool& tool = page.tool();
  EXPECT_EQ(tool.options.mode, FillMode::Alpha);
  EXPECT_EQ(tool.options.alpha, 128) << "50 % is 127.5, to even";
  EXPECT_EQ(tool.options.tolerance, 0);
  for (const auto& [typed, level] : {std::pair{"100", 255}, std::pair{"0", 0}, std::pair{"10", 26}, std::pair{"30", 76}}) {
    page.edtFillTolerance->setText(typed);
    page.edtFillAlpha->setText(typed);
    EXPECT_EQ(tool.options.tolerance, level) << typed;
    EXPECT_EQ(tool.options.alpha, level) << typed;
  }
  EXPECT_EQ(s.fCurrentFillTolerance, 30);
  EXPECT_EQ(s.fCurrentFillOpacityValue, 30);
  page.cmbFillType->setCurrentIndex(0);
  EXPECT_EQ(tool.options.mode, FillMode::Colour);
  EXPECT_EQ(page.CardPanelFill->currentWidget()->objectName(), "CardFill_Color");
  EXPECT_EQ(s.fCurrentFillMode, 0);
  // The fill colour is the shared one.
  page.btnFillColor->setColor(0x0000FF);
  emit page.btnFillColor->colorChanged(0x0000FF);
  EXPECT_EQ(s.fCurrentBrushColor, 0x0000FFu);
  EXPECT_EQ(tool.options.colour, 0x0000FFu);
}

TEST_F(RetouchToolsTest, AClickFillsTheRegionAsOneStepThatUndoRestores) {
  open();
  window().settings().fCurrentBrushColor = 0x0000FF;  // red
  QTest::mouseClick(button("btnFillTool"), Qt::LeftButton);
  // A wall across the picture: the fill stops at it.
  {
    History::Transaction step = view()->model().begin("Wall", StepKind::LayerPixels, {0});
    Bitmap& b = layerAs<ImageLayer>(&view()->version().Layers.at(0))->bitmap;
    for (int y = 0; y < b.height(); ++y) std::fill_n(b.mutableScanline(y) + 3 * 200, 3, uint8_t(255));
    step.commit();
  }
  const Bitmap before = background();
  click({50, 50});
  EXPECT_EQ(pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(pixel(199, 299), qRgb(255, 0, 0));
  EXPECT_EQ(pixel(200, 10), qRgb(255, 255, 255));
  EXPECT_EQ(pixel(201, 10), qRgb(40, 90, 160));
  EXPECT_EQ(history().undoCaptions().last(), "Fill");
  window().actions().action("ActionUndo")->trigger();
  EXPECT_TRUE(background().samePixels(before));
  // An alpha fill gives the region the opacity.
  palette().fillPage().cmbFillType->setCurrentIndex(1);
  click({300, 50});
  ASSERT_TRUE(background().hasAlpha());
  EXPECT_EQ(background().alphaScanline(10)[300], 128);
  EXPECT_EQ(background().alphaScanline(10)[100], 255);
  EXPECT_EQ(history().undoCaptions().last(), "Alpha Fill");
  // A click beside the picture fills nothing.
  const int steps = int(history().undoCaptions().size());
  click({-20, 50});
  EXPECT_EQ(int(history().undoCaptions().size()), steps);
}

TEST_F(RetouchToolsTest, CloningIsASessionWithAFixedOffsetThatFinishOrEscapeEnds) {
  open();
  // The left half dark, the right half light: cloning from the right shows at once.
  {
    History::Transaction step = view()->model().begin("Halves", StepKind::LayerPixels, {0});
    Bitmap& b = layerAs<ImageLayer>(&view()->version().Layers.at(0))->bitmap;
    for (int y = 0; y < b.height(); ++y) std::fill_n(b.mutableScanline(y) + 3 * 200, 3 * 200, uint8_t(250));
    step.commit();
  }
  QTest::mouseClick(button("btnCloneTool"), Qt::LeftButton);
  ClonePage& page = palette().clonePage();
  EXPECT_EQ(page.edtCloneWidth->text(), "50");
  EXPECT_EQ(page.edtCloneFeathering->text(), "0");
  EXPECT_FALSE(page.btnFinish3->isEnabled());
  EXPECT_EQ(view()->tool(), &page.tool());
  EXPECT_EQ(view()->tool()->look.hint, cloneHint());
  EXPECT_EQ(cloneHint().count('\n'), 2);
  EXPECT_TRUE(view()->showHint());
  const int before = int(history().undoCaptions().size());
  // The source, then a stroke 150 pixels left of it.
  click({300, 150});
  EXPECT_TRUE(page.btnFinish3->isEnabled());
  EXPECT_EQ(int(history().undoCaptions().size()), before) << "picking the source paints nothing";
  drag(shown({150, 150}), shown({150, 160}));
  EXPECT_EQ(pixel(150, 155), qRgb(250, 250, 250));
  EXPECT_EQ(pixel(150, 100), qRgb(40, 90, 160));
  EXPECT_EQ(history().undoCaptions().last(), "Clone");
  // The next stroke keeps the offset: its dab straddles the edge 150 pixels left of it.
  drag(shown({40, 250}), shown({40, 260}));
  EXPECT_EQ(pixel(40, 255), qRgb(40, 90, 160));
  EXPECT_EQ(pixel(60, 255), qRgb(250, 250, 250));
  EXPECT_EQ(int(history().undoCaptions().size()), before + 2);
  // Escape during a drag puts back only that drag.
  QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({100, 50}));
  QTest::mouseMove(view()->viewport(), shown({100, 60}));
  EXPECT_EQ(pixel(100, 55), qRgb(250, 250, 250));
  QTest::keyClick(view()->viewport(), Qt::Key_Escape);
  QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({100, 60}));
  EXPECT_EQ(pixel(100, 55), qRgb(40, 90, 160));
  EXPECT_TRUE(page.tool().inSession());
  EXPECT_TRUE(page.btnFinish3->isEnabled());
  // Escape now ends the session and keeps the strokes.
  QTest::keyClick(view()->viewport(), Qt::Key_Escape);
  EXPECT_FALSE(page.tool().inSession());
  EXPECT_FALSE(page.btnFinish3->isEnabled());
  EXPECT_EQ(pixel(150, 155), qRgb(250, 250, 250));
  // A new session: the next click is a source again, and "Finish" ends it.
  click({350, 20});
  EXPECT_TRUE(page.btnFinish3->isEnabled());
  QTest::mouseClick(page.btnFinish3, Qt::LeftButton);
  EXPECT_FALSE(page.tool().inSession());
  EXPECT_FALSE(page.btnFinish3->isEnabled());
  // Another shape ends a session too.
  click({350, 20});
  page.cmbCloneShape->setCurrentIndex(1);
  EXPECT_FALSE(page.tool().inSession());
  EXPECT_EQ(window().settings().fCurrentCloneShape, 1);
  EXPECT_EQ(page.tool().brush().shape, BrushShape::Rectangle);
}

}  // namespace
}  // namespace lumo
