// Blur outside the selection, blend, fill and border on the real window, with their
// dialogs answered as a user would.
#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>

#include "EditFixture.h"
#include "edit/FormFillSelection.h"
#include "edit/FormSelectionBorder.h"
#include "engine/view/tools/PaintTool.h"
#include "tools/GradientList.h"
#include "tools/NumericEdit.h"
#include "settings/MainSettings.h"

namespace lumo {
namespace {

class SelectionCommandsTest : public EditTest {
 protected:
  // Answers the next dialog: shown, filled by `fill`, confirmed with "OK".
  template <class Form>
  void answer(std::function<void(Form&)> fill) {
    prompter_.dialogs.push_back([fill](QDialog& dialog) {
      auto& form = static_cast<Form&>(dialog);
      form.show();
      fill(form);
      form.btnFinish1->click();
      return form.result();
    });
  }
  int red(int x, int y) { return background().scanline(y)[3 * x + 2]; }
  // A checkerboard of black and white on the background.
  void checkerboard() {
    Bitmap& b = imageLayer(0).bitmap;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) std::fill_n(b.mutableScanline(y) + 3 * x, 3, uint8_t((x + y) % 2 ? 255 : 0));
  }
};

TEST_F(SelectionCommandsTest, BlurOutsideTheEllipseLeavesItSharpAndSelected) {
  openFocused();
  checkerboard();
  selectEllipse(QRectF(100, 50, 200, 200));
  const SelectionMask before = selection();
  ASSERT_TRUE(command("ActionBlurOutsideSelection0")->isEnabled());
  run("ActionBlurOutsideSelection_High");
  EXPECT_EQ(red(200, 150), 0);
  EXPECT_EQ(red(201, 150), 255);
  EXPECT_NEAR(red(10, 10), 128, 20);
  EXPECT_NEAR(red(11, 10), 128, 20);
  EXPECT_EQ(selection().boundingBox(), before.boundingBox());
  EXPECT_EQ(history().undoCaptions(), QStringList{"Blur Outside Selection"});
  history().undo();
  EXPECT_EQ(red(10, 10), 0);
}

TEST_F(SelectionCommandsTest, FillWithAlphaAndColour) {
  openFocused();
  select(QRect(10, 10, 100, 50));
  // 50 % opacity gives 128: 127.5 goes to the even neighbour.
  answer<TFormFillSelection>([](TFormFillSelection& f) {
    EXPECT_EQ(f.ComboBox1->count(), 3);
    EXPECT_EQ(f.combobox3->currentText(), "Horizontal");  // the first of the sixteen directions
    f.ComboBox1->setCurrentIndex(2);
    EXPECT_FALSE(f.Edit2->isEnabled());
    f.Edit1->setText("50");
  });
  run("ActionFill");
  EXPECT_EQ(alphaAt(0, 50, 30), 128);
  EXPECT_EQ(alphaAt(0, 5, 5), 255);
  EXPECT_EQ(history().undoCaption(), "Fill");
  // An opacity of 300 is held to 100, never wrapped around.
  answer<TFormFillSelection>([](TFormFillSelection& f) {
    f.ComboBox1->setCurrentIndex(2);
    f.Edit1->setText("300");
  });
  run("ActionFill");
  EXPECT_EQ(alphaAt(0, 50, 30), 255);
  // A horizontal alpha gradient from 100 to 0 fades across the selection.
  answer<TFormFillSelection>([](TFormFillSelection& f) {
    f.ComboBox1->setCurrentIndex(2);
    f.ComboBox2->setCurrentIndex(1);
    EXPECT_TRUE(f.Edit2->isEnabled());
    f.Edit1->setText("100");
    f.Edit2->setText("0");
  });
  run("ActionFill");
  EXPECT_EQ(alphaAt(0, 10, 30), 255);
  EXPECT_EQ(alphaAt(0, 109, 30), 0);
  // The colour card fills with its colour.
  answer<TFormFillSelection>([](TFormFillSelection& f) { EXPECT_EQ(f.CardPanel1->currentIndex(), 0); });
  run("ActionFill");
  EXPECT_EQ(red(50, 30), 241);
  EXPECT_EQ(red(5, 5), 40);
  // Text that is no number stops with the conversion error, painting nothing.
  const int steps = history().undoCount();
  answer<TFormFillSelection>([](TFormFillSelection& f) {
    f.ComboBox1->setCurrentIndex(2);
    f.Edit1->setText("abc");
  });
  run("ActionFill");
  EXPECT_EQ(history().undoCount(), steps);
  EXPECT_EQ(prompter_.asked.back(), "'abc' is not a valid integer value.");
  // Cancel changes nothing.
  prompter_.dialogs.push_back([](QDialog&) { return int(QDialog::Rejected); });
  run("ActionFill");
  EXPECT_EQ(history().undoCount(), steps);
}

TEST_F(SelectionCommandsTest, BorderPaintsAlongEachOutline) {
  openFocused();
  // A square with a hole: both edges get a stroke.
  SelectionMask mask(400, 300);
  mask.addRect(QRect(100, 50, 200, 200));
  mask.addRect(QRect(150, 100, 100, 100), SelectionOp::Subtract);
  view()->model().setSelection(mask);
  const BrushOptions brushBefore = palette().paintTool().brush();
  answer<TFormSelectionBorder>([](TFormSelectionBorder& f) {
    EXPECT_EQ(f.cmbBrushOperation->count(), 38);
    f.edtBrushHeight->setText("6");
  });
  run("ActionBorder");
  EXPECT_EQ(red(100, 150), 241);  // the outer edge
  EXPECT_EQ(red(150, 150), 241);  // the hole's edge
  EXPECT_EQ(red(125, 150), 40);   // between them
  EXPECT_EQ(red(200, 150), 40);   // inside the hole
  EXPECT_EQ(history().undoCaptions(), QStringList{"Border"});
  EXPECT_EQ(palette().paintTool().brush().width, brushBefore.width);
  // A size of 0 is held to 1.
  answer<TFormSelectionBorder>([](TFormSelectionBorder& f) { f.edtBrushHeight->setText("0"); });
  run("ActionBorder");
  EXPECT_EQ(history().undoCount(), 2);
}

TEST_F(SelectionCommandsTest, BorderWithTheCurrentBrushOrAroundTheVisibleArea) {
  openFocused();
  window().settings().fCurrentBrushColor = 0x00FF00;  // green
  window().settings().fCurrentBrushWidth = window().settings().fCurrentBrushHeight = 4;
  answer<TFormSelectionBorder>([](TFormSelectionBorder& f) {
    f.ComboBox1->setCurrentIndex(1);
    EXPECT_FALSE(f.edtBrushHeight->isEnabled());
    EXPECT_FALSE(f.cmbBrushOperation->isEnabled());
  });
  run("ActionBorder");
  // Nothing was selected: the stroke runs around the part of the picture in sight.
  const QRect seen = view()->visibleImageRect();
  const uint8_t* edge = background().scanline(seen.center().y()) + 3 * seen.left();
  EXPECT_GT(edge[1], 120);  // toward green from 90
  EXPECT_LT(edge[2], 40);
  EXPECT_EQ(red(200, 150), 40);
  EXPECT_TRUE(button("btnSelectTool")->isChecked());
}

TEST_F(SelectionCommandsTest, BlendMixesAFileByTheWeightGiven) {
  openFocused();
  const QString file = picture("white.png", 20, 10, Qt::white);
  prompter_.openFiles = {{file}};
  prompter_.texts = {QString("150")};
  run("ActionBlend");
  EXPECT_EQ(red(5, 5), 40);  // out of range: nothing merged
  EXPECT_EQ(history().undoCount(), 0);
  prompter_.openFiles = {{file}};
  prompter_.texts = {QString("50")};
  run("ActionBlend");
  EXPECT_NEAR(red(5, 5), (40 + 255) / 2, 1);
  EXPECT_NEAR(red(399, 299), (40 + 255) / 2, 1);  // stretched over the whole layer
  EXPECT_EQ(history().undoCaption(), "Blend");
  // A file that cannot be read says so.
  prompter_.openFiles = {{root_.filePath("missing.png")}};
  prompter_.texts = {QString("50")};
  run("ActionBlend");
  ASSERT_FALSE(prompter_.asked.isEmpty());
  EXPECT_TRUE(prompter_.asked.back().startsWith("Unable to open file:"));
  EXPECT_EQ(history().undoCount(), 1);
}

}  // namespace
}  // namespace lumo
