// The pencil, the brush, the eraser and the colour picker on the real window: their
// pages as the settings fill them, and strokes and picks made with the mouse.
#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>

#include "ToolsFixture.h"
#include "core/MainActions.h"
#include "engine/widgets/ColorButton.h"
#include "settings/MainSettings.h"
#include "tools/BrushPage.h"
#include "tools/BrushTextureBox.h"
#include "tools/ColorPickerPage.h"
#include "tools/EraserPage.h"
#include "tools/GradientList.h"
#include "tools/NumericEdit.h"
#include "tools/PencilPage.h"

namespace lumo {
namespace {

// The helpers work in image coordinates: `shown` maps points to the view before dragging. All four
// tools share one paint tool from the palette.
class PaintToolsTest : public ToolsTest {
 protected:
  PaintTool& tool() { return palette().paintTool(); }
  void stroke(QPointF from, QPointF to) { drag(shown(from), shown(to)); }
};

TEST_F(PaintToolsTest, ThePencilDrawsAHardLineAsOneStepThatUndoRestores) {
  open();
  // The setting keeps red in the low byte, so 0x0000FF comes out as qRgb(255, 0, 0) in the checks
  // below.
  window().settings().fCurrentBrushColor = 0x0000FF;  // red
  QTest::mouseClick(button("btnPencilTool"), Qt::LeftButton);
  PencilPage& page = palette().pencilPage();
  EXPECT_EQ(page.edtPencilSize->text(), "5");
  EXPECT_EQ(page.btnPencilColor->color(), 0x0000FFu);
  // A rectangular, non-antialiased pencil leaves pixels in exactly the chosen colour, which lets
  // the checks compare pixels for equality.
  EXPECT_EQ(tool().brush().shape, BrushShape::Rectangle);
  EXPECT_FALSE(tool().brush().antialiased);
  const Bitmap before = background();
  stroke({50, 50}, {250, 150});
  // (50, 50) and (150, 100) lie on the line from (50, 50) to (250, 150). (50, 150) lies off it and
  // keeps the picture's colour.
  EXPECT_EQ(pixel(50, 50), qRgb(255, 0, 0));
  EXPECT_EQ(pixel(150, 100), qRgb(255, 0, 0));
  EXPECT_EQ(pixel(50, 150), qRgb(40, 90, 160));
  EXPECT_EQ(history().undoCaptions(), QStringList({"Pencil"}));
  window().actions().action("ActionUndo")->trigger();
  EXPECT_TRUE(background().samePixels(before));
  // The pencil's colour is the shared one: the brush shows it next.
  page.btnPencilColor->setColor(0x00FF00);
  emit page.btnPencilColor->colorChanged(0x00FF00);
  QTest::mouseClick(button("btnBrushTool"), Qt::LeftButton);
  EXPECT_EQ(palette().brushPage().btnBrushSolidColor->color(), 0x00FF00u);
}

TEST_F(PaintToolsTest, TheBrushPageFillsFromTheSettingsAndScalesItsNumbers) {
  open();
  QTest::mouseClick(button("btnBrushTool"), Qt::LeftButton);
  BrushPage& page = palette().brushPage();
  EXPECT_EQ(page.edtBrushWidth->text(), "20");
  EXPECT_EQ(page.edtBrushFeathering->text(), "5");
  EXPECT_EQ(page.cmbBrushOperation->count(), 38);
  EXPECT_EQ(page.cmbBrushGradientType->count(), 17);
  EXPECT_EQ(page.cmbBrushGradientType->itemText(6), "Diagonal 2");
  EXPECT_EQ(tool().brush().transparency, 255);
  // Opacity in percent becomes the transparency, halves to even.
  for (const auto& [opacity, transparency] : {std::pair{"50", 128}, std::pair{"0", 0}, std::pair{"100", 255}}) {
    page.edtBrushTransparency->setText(opacity);
    EXPECT_EQ(tool().brush().transparency, transparency) << opacity;
  }
  // A texture step typed while the type is "Solid" waits for "Textured".
  page.edtBrushTextureStep->setText("7");
  EXPECT_EQ(tool().brush().step, 0);
  // The texture effect does nothing to a gradient brush.
  page.cmbBrushType->setCurrentIndex(1);
  EXPECT_EQ(tool().brush().fill, BrushFill::Gradient);
  EXPECT_EQ(page.CardPanelBrush->currentWidget()->objectName(), "CardBrushGradient");
  page.chTextureEffect->setChecked(true);
  EXPECT_EQ(tool().brush().fill, BrushFill::Gradient);
  // Spray: density 20 gives 1, 0 gives 0.
  page.cmbBrushType->setCurrentIndex(2);
  page.edtBrushSprayDensity->setText("20");
  EXPECT_DOUBLE_EQ(tool().brush().sprayDensity, 1.0);
  page.edtBrushSprayDensity->setText("0");
  EXPECT_DOUBLE_EQ(tool().brush().sprayDensity, 0.0);
  page.cmbBrushType->setCurrentIndex(3);
  EXPECT_EQ(tool().brush().step, 7);
  EXPECT_EQ(window().settings().fCurrentBrushType, 3);
}

TEST_F(PaintToolsTest, AMissingTextureSelectsTheFirstOneAndTheListHasTheDeliveredTextures) {
  // The name is stored before open(), so the page fills with a texture that does not exist and
  // must fall back to entry 0.
  window().settings().fCurrentBrushTexture_Name = "no such texture";
  open();
  BrushPage& page = palette().brushPage();
  QTest::mouseClick(button("btnBrushTool"), Qt::LeftButton);
  ASSERT_GT(page.cmbexBrushTexture->count(), 0);
  EXPECT_EQ(page.cmbexBrushTexture->currentIndex(), 0);
  page.cmbBrushType->setCurrentIndex(3);
  EXPECT_FALSE(tool().brush().image.isNull()) << "the first texture is read";
}

TEST_F(PaintToolsTest, ABrushStrokeIsOneStepEscapeCancelsItAndTheBracketsResizeTheBrush) {
  open();
  QTest::mouseClick(button("btnBrushTool"), Qt::LeftButton);
  BrushPage& page = palette().brushPage();
  page.edtBrushTransparency->setText("50");
  const Bitmap before = background();
  stroke({60, 60}, {300, 60});
  EXPECT_EQ(history().undoCaptions(), QStringList({"Brush"}));
  // Half opaque white over the picture, once however often the dabs overlapped.
  EXPECT_EQ(pixel(180, 60), qRgb((40 * 127 + 255 * 128 + 127) / 255, (90 * 127 + 255 * 128 + 127) / 255,
                                 (160 * 127 + 255 * 128 + 127) / 255));
  // Escape during a stroke puts it back and leaves no step.
  const Bitmap afterOne = background();
  QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({60, 200}));
  QTest::mouseMove(view()->viewport(), shown({200, 200}));
  // The stroke is painted while the mouse moves, before any release, and Escape must take that
  // back.
  EXPECT_FALSE(background().samePixels(afterOne));
  QTest::keyClick(view()->viewport(), Qt::Key_Escape);
  QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({200, 200}));
  EXPECT_TRUE(background().samePixels(afterOne));
  EXPECT_EQ(history().undoCount(), 1);
  // "]" and "[" step the size, and the page follows.
  view()->setFocus();
  QTest::keyClick(view()->viewport(), Qt::Key_BracketRight);
  EXPECT_EQ(page.edtBrushWidth->text(), "22");
  EXPECT_EQ(window().settings().fCurrentBrushWidth, 22);
  QTest::keyClick(view()->viewport(), Qt::Key_BracketLeft);
  QTest::keyClick(view()->viewport(), Qt::Key_BracketLeft);
  EXPECT_EQ(page.edtBrushHeight->text(), "18");
  // Shift+click draws on from where the last stroke ended.
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ShiftModifier, shown({300, 250}));
  EXPECT_NE(pixel(300, 155), qRgb(40, 90, 160));
  EXPECT_EQ(history().undoCount(), 2);
}

TEST_F(PaintToolsTest, AStrokeOnAVectorLayerAsksToRasterizeItAndDecliningPaintsNothing) {
  open();
  const int shape = addLayer(LayerKind::ielkShape, {50, 50, 200, 150});
  view()->version().Layers.setCurrentIndex(shape);
  QTest::mouseClick(button("btnBrushTool"), Qt::LeftButton);
  // Cancel leaves the shape layer as it is, and no step is added beyond the one that created the
  // layer. The second stroke answers yes, which rasterizes the layer and paints it.
  prompter_.answers = {mbCancel};
  stroke({80, 80}, {200, 150});
  EXPECT_EQ(prompter_.asked.size(), 1);
  EXPECT_FALSE(view()->version().Layers.at(shape).isImage());
  EXPECT_EQ(history().undoCaptions(), QStringList({"Add Layer"}));
  prompter_.answers = {mbYes};
  stroke({80, 80}, {200, 150});
  EXPECT_TRUE(view()->version().Layers.at(shape).isImage());
  EXPECT_EQ(history().undoCaptions().last(), "Brush");
}

TEST_F(PaintToolsTest, TheEraserResetsTheSharedBrushAndErasesToTransparency) {
  open();
  QTest::mouseClick(button("btnBrushTool"), Qt::LeftButton);
  palette().brushPage().edtBrushTransparency->setText("50");
  palette().brushPage().cmbBrushOperation->setCurrentIndex(1);
  QTest::mouseClick(button("btnEraserTool"), Qt::LeftButton);
  EraserPage& page = palette().eraserPage();
  // The brush's transparency and operation were changed just before, and choosing the eraser puts
  // both back to full and normal.
  EXPECT_EQ(tool().brush().transparency, 255);
  EXPECT_EQ(tool().brush().operation, RenderOperation::ielNormal);
  EXPECT_EQ(page.edtEraserWidth->text(), "50");
  EXPECT_EQ(page.CardPanelEraser->currentWidget()->objectName(), "CardEraser_Standard");
  EXPECT_FALSE(background().hasAlpha());
  stroke({100, 100}, {200, 100});
  // The picture starts without an alpha channel. Erasing adds one, clearing the stroke's pixels to
  // 0 and leaving the rest at 255, and undo removes the channel again.
  ASSERT_TRUE(background().hasAlpha());
  EXPECT_EQ(background().alphaScanline(100)[150], 0);
  EXPECT_EQ(background().alphaScanline(10)[10], 255);
  EXPECT_EQ(history().undoCaptions(), QStringList({"Eraser"}));
  window().actions().action("ActionUndo")->trigger();
  EXPECT_FALSE(background().hasAlpha());
  // The background eraser shows its card and takes the tolerance.
  page.cmbEraserType->setCurrentIndex(1);
  EXPECT_EQ(page.CardPanelEraser->currentWidget()->objectName(), "CardEraser_Background");
  EXPECT_EQ(tool().brush().fill, BrushFill::SmartEraser);
  EXPECT_EQ(tool().brush().tolerance, 64);
}

TEST_F(PaintToolsTest, ThePickerTakesTheColourUnderTheClickAndReplacesItOnTheLayer) {
  open();
  QTest::mouseClick(button("btnColorPickerTool"), Qt::LeftButton);
  ColorPickerPage& page = palette().colorPickerPage();
  // The replace button stays disabled until replacing is switched on.
  EXPECT_FALSE(page.btnReplaceColorOK->isEnabled());
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({20, 20}));
  EXPECT_EQ(window().settings().fCurrentBrushColor, rgbColor(40, 90, 160));
  EXPECT_EQ(page.btnColorPickerColorPicker->color(), rgbColor(40, 90, 160));
  page.chReplaceColor->setChecked(true);
  EXPECT_TRUE(page.btnReplaceColorOK->isEnabled());
  page.colbtnColorToReplace->setColor(rgbColor(1, 2, 3));
  // Not a number: the conversion message, and nothing replaced.
  page.edReplaceTolerance->setText("abc");
  page.btnReplaceColorOK->click();
  ASSERT_EQ(prompter_.asked.size(), 1);
  EXPECT_TRUE(prompter_.asked.front().contains("abc"));
  EXPECT_EQ(history().undoCount(), 0);
  page.edReplaceTolerance->setText("20");
  page.btnReplaceColorOK->click();
  // The whole plain picture has the picked colour, so a tolerance of 20 replaces it at (100, 100).
  EXPECT_EQ(pixel(100, 100), qRgb(1, 2, 3));
  EXPECT_EQ(history().undoCaptions(), QStringList({"Replace Color"}));
}

TEST(BrushTextureBox, ListsEveryPngWithAThumbnailAndSurvivesABrokenOne) {
  QTemporaryDir folder;
  QImage good(40, 30, QImage::Format_RGB32);
  good.fill(qRgb(10, 200, 30));
  ASSERT_TRUE(good.save(folder.filePath("b-good.png")));
  QFile broken(folder.filePath("a-broken.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The bytes form a PNG signature and header whose data is invalid, so reading this file must
  // fail without breaking the listing.
  broken.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff\x08\x02", 26));
  broken.close();
  QDir(folder.path()).mkdir("c-folder.png");
  QFile(folder.filePath("notes.txt")).open(QIODevice::WriteOnly);
  BrushTextureBox box(nullptr);
  box.populate(folder.path());
  // Only the two regular .png files are listed, named without their extension and sorted. The
  // folder and the text file are left out, while the broken file still appears.
  ASSERT_EQ(box.count(), 2);
  EXPECT_EQ(box.itemText(0), "a-broken");
  EXPECT_EQ(box.itemText(1), "b-good");
  const QImage thumbnail = box.itemIcon(1).pixmap(BrushTextureBox::kThumbnail).toImage();
  EXPECT_EQ(QColor(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2)), QColor(10, 200, 30));
  box.choose("b-good");
  EXPECT_EQ(box.currentIndex(), 1);
  // An unknown name selects entry 0.
  box.choose("gone");
  EXPECT_EQ(box.currentIndex(), 0);
  EXPECT_TRUE(loadBrushTexture(folder.filePath("a-broken.png")).isNull());
  EXPECT_EQ(loadBrushTexture(brushTextureFile(folder.path(), "b-good")).size(), QSize(40, 30));
}

TEST(ReplaceTolerance, ReadsARealNumberHeldToTheRange) {
  // The percentage is scaled to 0 to 255 and rounded half to even, then held to the range. For
  // example, 12.5 gives 31.875, which becomes 32, and 150 is held at 255. Non-numbers, infinity
  // and NaN yield no value.
  EXPECT_EQ(replaceTolerance("20"), 51);
  EXPECT_EQ(replaceTolerance("50"), 128);  // 127.5 to the even neighbour
  EXPECT_EQ(replaceTolerance("150"), 255);
  EXPECT_EQ(replaceTolerance("-3"), 0);
  EXPECT_EQ(replaceTolerance("12.5"), 32);
  EXPECT_FALSE(replaceTolerance("abc"));
  EXPECT_FALSE(replaceTolerance("inf"));
  EXPECT_FALSE(replaceTolerance("nan"));
}

TEST(BrushNumbers, OpacityAndDensityScaling) {
  EXPECT_EQ(brushTransparency(50), 128);
  EXPECT_EQ(brushTransparency(0), 0);
  EXPECT_EQ(brushTransparency(100), 255);
  EXPECT_DOUBLE_EQ(sprayDensity(20), 1.0);
  EXPECT_DOUBLE_EQ(sprayDensity(0), 0.0);
  EXPECT_DOUBLE_EQ(sprayDensity(10000), 1.0);
}

}  // namespace
}  // namespace lumo
