// The numeric edit boxes of the option pages with their pop-up slider, and the tool-size
// adjuster: what is applied, what is put back on leaving a box, and what stays.
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include "ToolsFixture.h"
#include "core/Forms.h"
#include "tools/FormToolSizeAdjustment.h"
#include "tools/FormTrackBar.h"
#include "tools/NumericEdit.h"

namespace lumo {
namespace {

class NumericEditTest : public ToolsTest {
 protected:
  // Edit boxes of the table's rows on a page of their own, each applying to `applied`.
  void SetUp() override {
    ToolsTest::SetUp();
    page = new QWidget(&window());
    grid = new QGridLayout(page);
  }
  NumericEdit* edit(const char* name) {
    NumericEdit* e = addNumericEdit(grid, lines++, name, window());
    onNumericChange(e, window(), {}, [this, name](int v) { applied.emplace_back(name, v); });
    return e;
  }
  // Types `text` into the box and leaves it.
  void typeAndLeave(NumericEdit* e, const QString& text) {
    e->setText(text);
    NumericEditExit(e);
  }
  QWidget* page = nullptr;
  QGridLayout* grid = nullptr;
  int lines = 0;
  std::vector<std::pair<std::string, int>> applied;
};

TEST_F(NumericEditTest, OnlyIntegersInRangeAreAppliedAndLeavingBringsAnOutOfRangeNumberToTheBound) {
  NumericEdit* curve = edit("edtCurve");                    // -1000 to 1000
  NumericEdit* pressure = edit("edtRetouch_SmudgePressure");  // 0 to 20
  EXPECT_EQ(curve->text(), "0");
  struct Case {
    NumericEdit* box;
    QString typed;
    std::vector<int> appliedNow;  // while typing, then after leaving
    QString replacement, textAfterLeaving;
  } cases[] = {
      {curve, "-", {}, "", "-"},
      {curve, "-5", {-5}, "", "-5"},
      {curve, "abc", {}, "", "abc"},
      {curve, "", {}, "", ""},
      {curve, "1001", {1000}, "1000", "1000"},
      {pressure, "20000", {20}, "20", "20"},
      {pressure, "-1", {0}, "0", "0"},
      {pressure, "7", {7}, "", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    applied.clear();
    c.box->setText(c.typed);
    EXPECT_EQ(c.box->replacementText(), c.replacement);
    NumericEditExit(c.box);
    std::vector<int> values;
    for (const auto& [name, v] : applied) values.push_back(v);
    EXPECT_EQ(values, c.appliedNow);
    EXPECT_EQ(c.box->text(), c.textAfterLeaving);
    EXPECT_TRUE(c.box->replacementText().isEmpty());
  }
  // Nothing is applied while the program fills the boxes.
  applied.clear();
  window().SkipChangeEvent = true;
  curve->setText("12");
  window().SkipChangeEvent = false;
  EXPECT_TRUE(applied.empty());
  // The box is left by the focus going elsewhere.
  window().show();
  window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
  pressure->setFocus();
  pressure->setText("99");
  curve->setFocus();
  EXPECT_EQ(pressure->text(), "20");
}

TEST_F(NumericEditTest, ThePopUpSliderWritesIntoTheBoxAndItsRangeMayDifferFromTheBoxs) {
  NumericEdit* wave = edit("edtRetouch_WaveLength");  // slider 0 to 100, accepted 1 to 100000
  page->setGeometry(0, 0, 250, 40);
  window().show();
  grid->activate();
  auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget());
  auto* dropDown = page->findChild<QToolButton*>("SpeedButton29");
  ASSERT_NE(dropDown, nullptr);
  EXPECT_EQ(label->text(), "Length (>0):");
  EXPECT_EQ(dropDown->accessibleName(), "Length (>0):");
  wave->setText("40");
  applied.clear();
  QTest::mousePress(dropDown, Qt::LeftButton);
  TFormTrackBar& slider = *window().forms().FormTrackBar;
  ASSERT_TRUE(slider.isVisible());
  EXPECT_EQ(slider.AssociatedEdit, wave);
  EXPECT_EQ(slider.TrackBar1->minimum(), 0);
  EXPECT_EQ(slider.TrackBar1->maximum(), 100);
  EXPECT_EQ(slider.TrackBar1->value(), 40);
  EXPECT_EQ(slider.pos(), label->mapToGlobal(QPoint(0, label->height())));
  EXPECT_EQ(slider.width(), dropDown->mapToGlobal(QPoint(dropDown->width(), 0)).x() - label->mapToGlobal(QPoint()).x());
  EXPECT_TRUE(applied.empty());  // opening it changes nothing
  slider.TrackBar1->setValue(70);
  EXPECT_EQ(wave->text(), "70");
  slider.TrackBar1->setValue(0);  // the slider reaches below what the box accepts
  EXPECT_EQ(wave->text(), "0");
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied.back().second, 70);
  NumericEditExit(wave);
  EXPECT_EQ(wave->text(), "1");
  EXPECT_EQ(applied.back().second, 1);
  slider.close();
  QTest::mouseRelease(dropDown, Qt::LeftButton);

  // On a box that holds no integer the slider does not open, and says why.
  wave->setText("abc");
  QTest::mousePress(dropDown, Qt::LeftButton);
  EXPECT_FALSE(slider.isVisible());
  ASSERT_FALSE(prompter_.asked.isEmpty());
  EXPECT_TRUE(prompter_.asked.last().contains("abc"));
  QTest::mouseRelease(dropDown, Qt::LeftButton);
}

TEST_F(NumericEditTest, TheSizeAdjusterMovesBothSizesWhileLinked) {
  window().show();
  const SizePairRow& brush = sizePairRows()[0];
  auto [width, height] = addSizePair(grid, lines++, brush, window(), [] { return 1; });
  EXPECT_EQ(width->objectName(), "edtBrushWidth");
  EXPECT_EQ(height->objectName(), "edtBrushHeight");
  width->setText("20");
  height->setText("30");
  QTest::mousePress(page->findChild<QToolButton*>(brush.button), Qt::LeftButton);
  TFormToolSizeAdjustment& adjuster = *window().forms().FormToolSizeAdjustment;
  ASSERT_TRUE(adjuster.isVisible());
  EXPECT_EQ(adjuster.size(), QSize(159, 148));
  EXPECT_EQ(adjuster.trkBrushWidth->value(), 20);
  EXPECT_EQ(adjuster.trkBrushHeight->value(), 30);
  EXPECT_EQ(adjuster.trkBrushWidth->maximum(), 120);
  EXPECT_TRUE(adjuster.btnLink->isChecked());
  const QImage before = adjuster.ievPreview->pixmap().toImage();
  adjuster.trkBrushWidth->setValue(60);
  EXPECT_EQ(width->text(), "60");
  EXPECT_EQ(height->text(), "60");
  EXPECT_EQ(adjuster.trkBrushHeight->value(), 60);
  EXPECT_NE(adjuster.ievPreview->pixmap().toImage(), before);
  adjuster.btnLink->setChecked(false);
  adjuster.trkBrushHeight->setValue(10);
  EXPECT_EQ(width->text(), "60");
  EXPECT_EQ(height->text(), "10");
  adjuster.close();
}

TEST(BrushOutline, TheOutlineHasTheBrushsShapeAndProportions) {
  const QRgb ground = QColor(0x24, 0x22, 0x20).rgb();
  auto coloured = [&](const QImage& image, int x, int y) { return image.pixel(x, y) != ground; };
  // A wide rectangle: its outline runs along the edges of a 96 x 48 box.
  const QImage wide = brushOutline(200, 100, 1, 100);
  EXPECT_TRUE(coloured(wide, 50, 26));
  EXPECT_TRUE(coloured(wide, 2, 50));
  EXPECT_FALSE(coloured(wide, 50, 10));
  // A circle leaves the corners of its box clear; a rectangle does not.
  const QImage circle = brushOutline(40, 40, 0, 100), square = brushOutline(40, 40, 1, 100);
  EXPECT_FALSE(coloured(circle, 31, 31));
  EXPECT_TRUE(coloured(square, 31, 31));
}

}  // namespace
}  // namespace lumo
