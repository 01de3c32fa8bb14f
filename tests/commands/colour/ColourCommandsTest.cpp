// The colour-mode and recolouring commands through the window: one step each, the
// questions they ask first, the selection of layers they keep and the channel viewer.
#include <QDialog>

#include "commands/colour/ConvBW.h"
#include "commands/colour/RGBChannels.h"
#include "core/ProgramSeams.h"
#include "engine/pixels/QImageBridge.h"
#include "support/CommandsFixture.h"

namespace lumo {
namespace {

class ColourCommandsTest : public CommandsTest {
 protected:
  QRgb pixel(int layer, int x, int y) { return toQImage(image(layer).bitmap).pixel(x, y); }
};

// One trigger converts both image layers, so a single caption reaches the history while the text
// layer at index 2 keeps its kind.
TEST_F(ColourCommandsTest, AModeConvertsEveryImageLayerAsOneStep) {
  openPhoto();
  addImageLayer(QRectF(5, 5, 20, 10), 1);
  layers().add(createLayer(LayerKind::ielkText));
  command("ActionModeGrayScale8")->trigger();
  EXPECT_EQ(image(0).bitmap.format(), PixelFormat::ie8g);
  EXPECT_EQ(image(1).bitmap.format(), PixelFormat::ie8g);
  EXPECT_EQ(layers().at(2).kind(), LayerKind::ielkText);  // other kinds stay as they are
  EXPECT_EQ(history().undoCaptions(), QStringList({"Change mode: Gray-Scale"}));
  EXPECT_EQ(CurrentColorMode(), PixelFormat::ie8g);
  EXPECT_TRUE(command("ActionModeGrayScale8")->isChecked());
  // After undo, layer 0 is back in 24-bit RGB, and the mode actions are rechecked from it rather
  // than left on Gray-Scale.
  command("ActionUndo")->trigger();
  EXPECT_EQ(image(0).bitmap.format(), PixelFormat::ie24RGB);
  EXPECT_TRUE(command("ActionModeRGB24")->isChecked());  // the check follows layer 0
}

TEST_F(ColourCommandsTest, ALayerCommandIsOneStepThatUndoesExactly) {
  openPhoto();
  const QRgb before = pixel(0, 3, 3);
  command("ActionNegative")->trigger();
  // Negative maps each channel c to 255 - c, so a red of 30 reads back as 225.
  EXPECT_EQ(pixel(0, 3, 3), qRgb(255 - qRed(before), 255 - qGreen(before), 255 - qBlue(before)));
  EXPECT_EQ(history().undoCaptions(), QStringList({"Negative"}));
  command("ActionRGB_BGR")->trigger();
  // After the negative, the RGB/BGR swap moves the negated blue into red, so red equals 255 minus
  // the original blue.
  EXPECT_EQ(qRed(pixel(0, 3, 3)), 255 - qBlue(before));
  // Two undos, one per command, must give back the exact original pixel.
  command("ActionUndo")->trigger();
  command("ActionUndo")->trigger();
  EXPECT_EQ(pixel(0, 3, 3), before);
}

TEST_F(ColourCommandsTest, SeveralSelectedLayersAreOneStepAndStaySelected) {
  openPhoto();
  addImageLayer(QRectF(5, 5, 20, 10), 1);
  addImageLayer(QRectF(10, 8, 20, 10), 2);
  // Only layers 1 and 2 are selected, and the background is deselected, so the command works on
  // the two added layers.
  for (int i : {1, 2}) layers().at(i).fSelected = true;
  layers().at(0).fSelected = false;
  // The copies are taken first so that samePixels can tell whether each layer changed and whether
  // undo restored it.
  const Bitmap one = image(1).bitmap, two = image(2).bitmap;
  command("ActionGrayscale")->trigger();
  // Two layers change, yet the history holds one step.
  EXPECT_EQ(history().undoCount(), 1);
  EXPECT_FALSE(image(1).bitmap.samePixels(one));
  EXPECT_FALSE(image(2).bitmap.samePixels(two));
  EXPECT_EQ(layers().selectedIndices(), std::vector<int>({1, 2}));
  command("ActionUndo")->trigger();
  EXPECT_TRUE(image(1).bitmap.samePixels(one));
  EXPECT_TRUE(image(2).bitmap.samePixels(two));
}

TEST_F(ColourCommandsTest, TheQuestionsComeFirstAndCancelChangesNothing) {
  openPhoto();
  // The prompter answers the three triggers in order: cancel, then "0", which is refused, then
  // "16"; only the last adds a history step.
  prompter_.texts = {std::nullopt, QString("0"), QString("16")};
  for (int i = 0; i < 3; ++i) command("ActionReduceColors")->trigger();
  EXPECT_EQ(history().undoCaptions(), QStringList({"Reduce Colors: 16"}));

  // Rejecting the black-and-white dialog must leave the history at the single Reduce Colors step.
  prompter_.dialogs.push_back([](QDialog& shown) {
    EXPECT_NE(dynamic_cast<TfrmConvertBW*>(&shown), nullptr);
    return int(QDialog::Rejected);
  });
  command("ActionConvertBW")->trigger();
  EXPECT_EQ(history().undoCount(), 1);
  prompter_.dialogs.push_back([](QDialog&) { return int(QDialog::Accepted); });  // automatic threshold
  command("ActionConvertBW")->trigger();
  EXPECT_EQ(history().undoCaption(), "Convert to Black and White");
  const QImage bw = toQImage(image(0).bitmap);
  // Every pixel of the result must be pure black or pure white.
  for (int y = 0; y < bw.height(); ++y)
    for (int x = 0; x < bw.width(); ++x)
      ASSERT_TRUE(bw.pixel(x, y) == qRgb(0, 0, 0) || bw.pixel(x, y) == qRgb(255, 255, 255));
}

TEST_F(ColourCommandsTest, TheChannelViewerShowsTheVersionAndLeavesItAlone) {
  openPhoto();
  const Bitmap before = image(0).bitmap;
  bool shown = false;
  // The handler shows the viewer so that it builds its picture, records whether one was made,
  // hides it, then rejects.
  prompter_.dialogs.push_back([&](QDialog& dialog) {
    auto* viewer = dynamic_cast<TFormRGBChannels*>(&dialog);
    EXPECT_NE(viewer, nullptr);
    if (viewer) {
      viewer->show();
      shown = !viewer->shownPicture().isNull();
      viewer->hide();
    }
    return int(QDialog::Rejected);
  });
  command("ActionShowChannels")->trigger();
  EXPECT_TRUE(shown);
  // Viewing channels leaves layer 0's pixels as they were and adds no history step.
  EXPECT_TRUE(image(0).bitmap.samePixels(before));
  EXPECT_FALSE(history().canUndo());
}

}  // namespace
}  // namespace lumo
