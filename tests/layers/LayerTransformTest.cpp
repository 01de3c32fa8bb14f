// The effects and position pages, the transform commands and "Change Position" on the
// real window: what the layers and the history hold afterwards.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "LayersFixture.h"
#include "dialogs/ChangePosition.h"
#include "engine/view/tools/BackgroundRotateTool.h"
#include "engine/widgets/ColorButton.h"
#include "tools/EffectsPage.h"
#include "tools/NumericEdit.h"
#include "tools/PositionPage.h"

namespace lumo {
namespace {

// Short names for the palette's two pages and for the background. type() sets the text just as
// typing would, so the edit's handlers fire.
class LayerTransformTest : public LayersTest {
 protected:
  EffectsPage& effects() { return palette().effectsPage(); }
  PositionPage& position() { return palette().positionPage(); }
  const ImageLayer& backgroundLayer() { return *layers().background(); }
  void type(NumericEdit* edit, const QString& text) { edit->setText(text); }
  // The align buttons are found by object name among the siblings of cmbLayersAlign.
  QToolButton* alignButton(const char* name) { return position().cmbLayersAlign->parentWidget()->findChild<QToolButton*>(name); }
};

// Edits to layers 1, 2 and a path, made with the layer tool, apply to every selected layer except
// the path, and all of them together make one undo step.
TEST_F(LayerTransformTest, EffectsChangesMakeOneStepPerRunOverTheSelectedLayersButPaths) {
  open();
  addNamedLayers(2);
  const int path = addLayer(LayerKind::ielkPolyline, {5, 5, 30, 30});
  static_cast<PolylineLayer&>(layers().at(path)).fIsPath = true;
  select({1, 2, path});
  // The effects handlers act only with this tool; the next test shows the Hand tool leaving the
  // layer unchanged.
  palette().chooseTool(ToolId::Cursor);
  const int steps = history().undoCount();
  const ShadowRecord before = layers().at(2).SoftShadow;

  effects().chSoftShadow->setChecked(true);
  EXPECT_TRUE(effects().edSoftShadowSize->isEnabled());
  EXPECT_FALSE(effects().edInnerGlowSize->isEnabled());
  type(effects().edSoftShadowSize, "20");
  type(effects().edSoftShadowOffsetX, "-7");
  // The colour queued here is what the prompter answers when the colour button opens its dialog.
  prompter_.colors.push_back(rgbColor(200, 0, 0));
  effects().btnSoftShadowColor->click();
  type(effects().edFeatherEdgesSize, "3");

  for (int i : {1, 2}) {
    const Layer& l = layers().at(i);
    EXPECT_TRUE(l.SoftShadow.Enabled);
    EXPECT_EQ(l.SoftShadow.Radius, 20);
    EXPECT_EQ(l.SoftShadow.OffsetX, -7);
    // The record holds the colour's components in the opposite order to rgbColor's arguments.
    EXPECT_EQ(l.SoftShadow.ShadowColor, (RGB24{0, 0, 200}));
    EXPECT_EQ(l.fAlphaEdgeFeathering, 3);
  }
  EXPECT_FALSE(layers().at(path).SoftShadow.Enabled);
  EXPECT_EQ(layers().at(path).fAlphaEdgeFeathering, 0);
  // Four separate edits, yet only one new step.
  EXPECT_EQ(history().undoCount(), steps + 1);
  EXPECT_EQ(history().undoCaption(), "Edit Layer Effects");

  // Undo takes the whole run back.
  action("ActionUndo")->trigger();
  EXPECT_FALSE(layers().at(1).SoftShadow.Enabled);
  EXPECT_EQ(layers().at(2).SoftShadow, before);
}

TEST_F(LayerTransformTest, TheEffectsPageShowsTheCurrentLayerAndItsFillingChangesNothing) {
  open();
  addNamedLayers(2);
  layers().at(2).InnerGlow.Enabled = true;
  layers().at(2).InnerGlow.Radius = 12.4;
  select({2});
  const int steps = history().undoCount();
  palette().chooseTool(ToolId::Cursor);
  EXPECT_TRUE(effects().chInnerGlow->isChecked());
  // A radius of 12.4 is shown as the whole number 12.
  EXPECT_EQ(effects().edInnerGlowSize->text(), "12");
  EXPECT_TRUE(effects().btnInnerGlowColor->isEnabled());
  EXPECT_FALSE(effects().chSoftShadow->isChecked());
  EXPECT_FALSE(effects().btnSoftShadowColor->isEnabled());
  EXPECT_TRUE(effects().edFeatherEdgesSize->isEnabled());
  // Filling the page from the layer records no step.
  EXPECT_EQ(history().undoCount(), steps);
  // Only with the layer tool do the handlers act.
  palette().chooseTool(ToolId::Hand);
  type(effects().edInnerGlowSize, "30");
  EXPECT_EQ(layers().at(2).InnerGlow.Radius, 12.4);
}

// Both buttons, in both canvas modes, ask for more layers when only one is selected: four prompts.
// With three layers, each alignment is a single step.
TEST_F(LayerTransformTest, AlignmentNeedsSeveralLayersAndIsOneStep) {
  open();
  addNamedLayers(3);
  select({2});
  palette().chooseTool(ToolId::Cursor);
  for (int canvas : {0, 1}) {
    position().cmbLayersAlign->setCurrentIndex(canvas);
    alignButton("SpeedButton44")->click();
    alignButton("SpeedButton49")->click();
  }
  ASSERT_EQ(prompter_.asked.size(), 4);
  for (const QString& asked : prompter_.asked) EXPECT_EQ(asked, "Please select multiple layers.");

  select({1, 2, 3});
  position().cmbLayersAlign->setCurrentIndex(1);
  const int steps = history().undoCount();
  // The modified flag is cleared, so the check below shows that aligning sets it.
  version().setModified(false);
  alignButton("SpeedButton45")->click();  // right edges, to the canvas
  // Aligning right edges to the 400-wide canvas puts every 40-wide layer at x = 360.
  for (int i : {1, 2, 3}) EXPECT_EQ(layers().at(i).PosX, 400 - 40);
  EXPECT_EQ(history().undoCount(), steps + 1);
  EXPECT_EQ(history().undoCaption(), "Align Right Edges");
  EXPECT_TRUE(version().isModified());

  position().cmbLayersAlign->setCurrentIndex(0);
  // Equal gaps between tops at 0, 150 and 400, each 100 high: the span from 0 to 500 holds 300 of
  // layer height, which leaves two gaps of 100. The middle layer moves to 200, and the outer
  // layers stay.
  layers().at(1).PosY = 0, layers().at(2).PosY = 150, layers().at(3).PosY = 400;
  for (int i : {1, 2, 3}) layers().at(i).Height = 100;
  alignButton("SpeedButton49")->click();
  EXPECT_EQ(layers().at(2).PosY, 200);
  EXPECT_EQ(layers().at(3).PosY, 400);
  EXPECT_EQ(history().undoCaption(), "Equal Gaps");
}

TEST_F(LayerTransformTest, FlippingTheBackgroundWithALayerIsOneStepThatUndoesBoth) {
  open();
  addNamedLayers(1);
  // A background whose left half is dark.
  Bitmap& pixels = layers().background()->bitmap;
  // Three bytes per pixel times 200 pixels is the left half of each 400-pixel row, set to 0.
  for (int y = 0; y < pixels.height(); ++y) std::fill_n(pixels.mutableScanline(y), 3 * 200, uint8_t(0));
  const QRgb left = pixel(0, 0), right = pixel(399, 0);
  select({0, 1});
  const int steps = history().undoCount();
  run("ActionLayerTransform_FlipHorizontally");
  // After a horizontal flip, the left corner takes the colour that was at the right.
  EXPECT_EQ(pixel(0, 0), right);
  EXPECT_EQ(layers().at(1).fFlip, 1);
  EXPECT_EQ(history().undoCount(), steps + 1);
  EXPECT_EQ(history().undoCaption(), "Horizontal Flip");
  action("ActionUndo")->trigger();
  EXPECT_EQ(pixel(0, 0), left);
  EXPECT_EQ(layers().at(1).fFlip, 0);
}

// fFlip is 0 for none, 1 for horizontal and 2 for vertical. A horizontal flip on a vertically
// flipped layer replaces the flip instead of combining them, and a second horizontal flip clears
// it.
TEST_F(LayerTransformTest, FlipsAndQuarterTurnsOfLayersAreProperties) {
  open();
  addNamedLayers(1);
  const int text = addLayer(LayerKind::ielkText, {50, 50, 80, 30});
  select({1});
  layers().at(1).fFlip = 2;  // vertical
  run("ActionLayerTransform_FlipHorizontally");
  EXPECT_EQ(layers().at(1).fFlip, 1);  // horizontal only
  run("ActionLayerTransform_FlipHorizontally");
  EXPECT_EQ(layers().at(1).fFlip, 0);
  run("ActionLayerTransform_FlipVertically");
  EXPECT_EQ(layers().at(1).fFlip, 2);

  select({text});
  run("ActionLayerTransform_Rotate90");
  run("ActionLayerTransform_Rotate90");
  // Each Rotate90 subtracts 90 from fRotate and Rotate90Back adds 90 back, so two turns and one
  // turn back give -90.
  EXPECT_EQ(layers().at(text).fRotate, -180);
  run("ActionLayerTransform_Rotate90Back");
  EXPECT_EQ(layers().at(text).fRotate, -90);
  // Turning another layer leaves the background bitmap as it is.
  EXPECT_EQ(backgroundLayer().bitmap.width(), 400);

  select({0});
  run("ActionLayerTransform_Rotate90");
  // Turning the background turns its bitmap itself: 400 by 300 becomes 300 by 400.
  EXPECT_EQ(backgroundLayer().bitmap.width(), 300);
  EXPECT_EQ(backgroundLayer().rect(), QRectF(0, 0, 300, 400));
}

TEST_F(LayerTransformTest, RoundCornersTakesWholeNumbersFrom0To100Silently) {
  open();
  const int layer = addLayer(LayerKind::ielkImage, {0, 0, 400, 200});
  auto& image = static_cast<ImageLayer&>(layers().at(layer));
  image.bitmap = Bitmap(400, 200, PixelFormat::ie24RGB);
  image.bitmap.fill(90);
  select({layer});
  const int steps = history().undoCount();
  // Text that is not a number, and numbers above 100 or below 0, are each dropped after the
  // prompt, with no extra message and no step.
  for (const char* bad : {"abc", "150", "-1"}) {
    prompter_.texts.push_back(QString::fromLatin1(bad));
    run("ActionLayerTransform_RoundCorners");
  }
  EXPECT_EQ(history().undoCount(), steps);
  EXPECT_FALSE(image.bitmap.hasAlpha());
  EXPECT_EQ(prompter_.asked, QStringList(3, "Specify rounding value (0 - 100):"));

  prompter_.texts.push_back(QStringLiteral("50"));
  run("ActionLayerTransform_RoundCorners");
  const Bitmap& rounded = static_cast<ImageLayer&>(layers().at(layer)).bitmap;
  ASSERT_TRUE(rounded.hasAlpha());
  EXPECT_EQ(rounded.alphaScanline(5)[20], 0);     // outside radii 100 and 50
  // (80,20) lies inside the rounded outline, so it stays opaque.
  EXPECT_EQ(rounded.alphaScanline(20)[80], 255);
  EXPECT_EQ(history().undoCaption(), "Round Corners");
}

TEST_F(LayerTransformTest, CropWarpAndPerspectiveWantOneLayerAndOfferItsWholeBitmap) {
  open();
  addNamedLayers(1);
  select({0, 1});
  for (const char* command : {"ActionLayerTransform_Crop", "ActionLayerTransform_Warp", "ActionLayerTransform_Perspective"})
    run(command);
  EXPECT_EQ(prompter_.asked, QStringList(3, "Select single layer."));

  select({0});
  run("ActionLayerTransform_Crop");
  // With only the background selected, Crop opens the crop-area page and tool.
  EXPECT_EQ(pages()->currentWidget()->objectName(), "TabCardCropAreaTool");
  EXPECT_EQ(view()->tool()->look.hint, "Resize crop area and press ENTER to apply, or ESC to cancel");
}

// The 100 by 80 bitmap sits at (30,40) and is opaque only in rows 10 to 29, columns 20 to 69.
// Cropping leaves the rect (30+20, 40+10, 50, 20), and the composed picture does not change.
TEST_F(LayerTransformTest, CropOfTheTransparentBorderKeepsTheContentInPlace) {
  open();
  const int layer = addLayer(LayerKind::ielkImage, {30, 40, 100, 80});
  auto& image = static_cast<ImageLayer&>(layers().at(layer));
  image.bitmap = Bitmap(100, 80, PixelFormat::ie24RGB);
  image.bitmap.fill(10);
  image.bitmap.addAlpha(0);
  for (int y = 10; y < 30; ++y) std::fill_n(image.bitmap.mutableAlphaScanline(y) + 20, 50, uint8_t(255));
  select({layer});
  const QImage before = composeLayers(layers());
  run("ActionLayerTransform_CropTransparentBorder");
  EXPECT_EQ(layers().at(layer).rect(), QRectF(50, 50, 50, 20));
  EXPECT_EQ(composeLayers(layers()), before);
  EXPECT_EQ(history().undoCaption(), "Crop Transparent Border");
}

TEST_F(LayerTransformTest, ResizeOpensTheResizeDialogForTheBackgroundAndGripsAboveIt) {
  open();
  addNamedLayers(1);
  select({1});
  run("ActionLayerTransform_Resize");
  EXPECT_EQ(view()->tool(), &position().tool());
  EXPECT_FALSE(position().tool().options.moveLayers);
  EXPECT_TRUE(position().tool().options.resizeLayers);
  EXPECT_FALSE(position().tool().options.rotateLayers);
  // For a layer above the background, Resize switches to the position tool with resizing on, and
  // no dialog is shown.
  EXPECT_TRUE(prompter_.dialogsShown.isEmpty());

  select({0});
  run("ActionLayerTransform_Resize");
  EXPECT_EQ(prompter_.dialogsShown.size(), 1);
  // No dialog answer was queued, so the dialog counts as cancelled and the width stays 400.
  EXPECT_EQ(backgroundLayer().bitmap.width(), 400);  // cancelled
}

TEST_F(LayerTransformTest, TheBackgroundTurnsWithTheMouseAndEscapeDropsTheTurn) {
  open();
  select({0});
  run("ActionLayerTransform_RotateSetAngle");
  auto* tool = dynamic_cast<BackgroundRotateTool*>(view()->tool());
  ASSERT_TRUE(tool);
  const int steps = history().undoCount();
  // From right of the centre to below it: a quarter turn clockwise.
  const QPoint from = shown({350, 150}), to = shown({200, 290});
  QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(view()->viewport(), to);
  EXPECT_TRUE(tool->rotating());
  EXPECT_NEAR(tool->angle(), 90, 1);
  // Escape during the drag drops the turn, so the release that follows records nothing.
  QTest::keyClick(view()->viewport(), Qt::Key_Escape);
  EXPECT_FALSE(tool->rotating());
  QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_EQ(history().undoCount(), steps);

  // 0.5773 is tan 30°, so the end point lies 30 degrees below the start.
  const QPoint slanted = shown({200 + 150, 150 + 150 * 0.5773});  // 30 degrees
  drag(shown({350, 150}), slanted);
  EXPECT_EQ(history().undoCount(), steps + 1);
  EXPECT_EQ(history().undoCaption(), "Rotate");
  const Bitmap& turned = backgroundLayer().bitmap;
  // A 30-degree turn makes the bounds 400·cos30 + 300·sin30, about 496 wide. The corners left
  // uncovered are transparent.
  EXPECT_NEAR(turned.width(), 400 * 0.866 + 300 * 0.5, 2);
  ASSERT_TRUE(turned.hasAlpha());
  EXPECT_EQ(turned.alphaScanline(0)[0], 0);
}

TEST_F(LayerTransformTest, ChangePositionProposesTheCommonPlaceAndChecksTheText) {
  open();
  addNamedLayers(2);
  TfrmChangePosition& form = *window().forms().frmChangePosition;
  select({1, 2});
  bool okEnabled = true;
  // The dialog callback reads whether OK is enabled when the dialog is shown, then rejects it.
  prompter_.dialogs.push_back([&](QDialog&) {
    okEnabled = form.Button1->isEnabled();
    return int(QDialog::Rejected);
  });
  run("ActionLayerChangePosition");
  // For this selection both fields start empty, and OK stays disabled.
  EXPECT_EQ(form.edtX->text(), "");
  EXPECT_EQ(form.edtY->text(), "");
  EXPECT_FALSE(okEnabled);

  // Surrounding spaces pass the check; letters or an empty field disable OK.
  for (const auto& [x, ok] : {std::pair{"12", true}, std::pair{" -5 ", true}, std::pair{"1a", false}, std::pair{"", false}}) {
    form.edtX->setText(QString::fromLatin1(x));
    form.edtY->setText("3");
    EXPECT_EQ(form.Button1->isEnabled(), ok) << x;
  }

  // "1-2" passes the test but is no number: a message, and the layers stay.
  prompter_.dialogs.push_back([&](QDialog&) {
    form.edtX->setText("1-2");
    form.edtY->setText("7");
    form.Button1->click();
    return int(QDialog::Accepted);
  });
  run("ActionLayerChangePosition");
  EXPECT_EQ(prompter_.asked.last(), "'1-2' is not a valid integer value.");
  // The message appears and layer 1 keeps its x of 10.
  EXPECT_EQ(layers().at(1).PosX, 10);

  prompter_.dialogs.push_back([&](QDialog&) {
    form.edtX->setText("-25");
    form.edtY->setText("+7");
    form.Button1->click();
    return int(QDialog::Accepted);
  });
  run("ActionLayerChangePosition");
  // "+7" is read as 7, and both layers move to the same top-left corner.
  for (int i : {1, 2}) EXPECT_EQ(layers().at(i).rect().topLeft(), QPointF(-25, 7));
  EXPECT_EQ(form.Tag, 1);
}

}  // namespace
}  // namespace lumo
