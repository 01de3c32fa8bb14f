// The Image menu's geometry commands through the window: turns and flips of the whole
// version, "Canvas Size" through the previews dialog's crop page and "Image Size"
// through the resize dialog, each one history step that keeps the layers in place.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "support/CommandsFixture.h"
#include "core/Forms.h"
#include "commands/ResizeImage.h"
#include "engine/widgets/EffectPage.h"
#include "engine/widgets/ParamControls.h"

namespace lumo {
namespace {

// Helpers for these tests: openImage sets up the picture, resizeTo queues the answer for the
// resize dialog before the command that shows it is triggered.
class GeometryCommandsTest : public CommandsTest {
 protected:
  // A white 400 x 300 image with a 100 x 50 layer at (10, 20).
  void openImage() {
    LumoraMainForm& w = window();
    w.show();
    w.CreateEditorTab("picture", true, 400, 300, 1, 0);
    // Layer 1 sits above the background, layer 0, which the tests treat as the whole picture's
    // rect.
    addImageLayer(QRectF(10, 20, 100, 50), 1);
    // The layer starts selected so the commands can be seen clearing the selection afterwards.
    layers().selectOnly(1);
  }
  // The label's text starts with a space, as in " Size: 400 x 300".
  QString statusSize() { return window().findChild<QLabel*>("lblStatusSize")->text(); }
  // The resize dialog gets `width` and `height` typed (with "Aspect Ratio" as `keep`)
  // and OK pressed; its answer is returned.
  void resizeTo(const QString& width, const QString& height, bool keep) {
    // Captured by value because the handler runs later, inside the triggered command, after this
    // call has returned and its parameters are gone.
    prompter_.dialogs.push_back([=](QDialog& shown) {
      auto& form = dynamic_cast<TfrmResize&>(shown);
      form.chkAspectRatio->setChecked(keep);
      form.edtWidth->setText(width);
      // With "Aspect Ratio" checked, the height follows the width, so typing it would be
      // overwritten anyway.
      if (!keep) form.edtHeight->setText(height);
      form.btnOK->click();
      // OK leaves the result Accepted only if the form takes the sizes; a refused size keeps
      // whatever result was set before.
      return form.result();
    });
  }
};

// A 100 x 50 layer at (10, 20) in 400 x 300: turned right it goes to x = 300 - (20 + 50) = 230, y
// = 10; turned left to x = 20, y = 400 - (10 + 100) = 290; flipped across to x = 400 - 110 = 290;
// flipped down to y = 300 - 70 = 230.
TEST_F(GeometryCommandsTest, TurnsAndFlipsCarryTheLayersAsOneStep) {
  struct Case {
    const char* action;
    const char* caption;
    QSize size;
    QRectF layer;
  } cases[] = {
      {"ActionRotate90", "Rotate Right", {300, 400}, QRectF(230, 10, 50, 100)},
      {"ActionRotate90Off", "Rotate Left", {300, 400}, QRectF(20, 290, 50, 100)},
      {"ActionHorizontalFlip", "Horizontal Flip", {400, 300}, QRectF(290, 20, 100, 50)},
      {"ActionVerticalFlip", "Vertical Flip", {400, 300}, QRectF(10, 230, 100, 50)},
  };
  // openImage runs for each case, and the undo at the end of each case puts the layer back at (10,
  // 20, 100, 50).
  for (const Case& c : cases) {
    openImage();
    ASSERT_TRUE(command(c.action)->isEnabled()) << c.action;
    command(c.action)->trigger();
    EXPECT_EQ(layers().at(0).rect(), QRectF(QPointF(), c.size)) << c.action;
    // The background's pixels must turn too, not just its rect.
    EXPECT_EQ(image(0).bitmap.width(), c.size.width()) << c.action;
    EXPECT_EQ(layers().at(1).rect(), c.layer) << c.action;
    EXPECT_EQ(history().undoCaptions(), QStringList({c.caption})) << c.action;
    // The command clears the selection that openImage set.
    EXPECT_TRUE(layers().selectedIndices().empty()) << c.action;
    EXPECT_TRUE(view()->isModified());
    EXPECT_EQ(statusSize(), QStringLiteral(" Size: %1 x %2").arg(c.size.width()).arg(c.size.height())) << c.action;
    command("ActionUndo")->trigger();
    EXPECT_EQ(layers().at(1).rect(), QRectF(10, 20, 100, 50)) << c.action;
    EXPECT_EQ(statusSize(), " Size: 400 x 300") << c.action;
  }
  EXPECT_TRUE(prompter_.asked.isEmpty());  // image layers only: no question
}

TEST_F(GeometryCommandsTest, TheRasterizeQuestionComesFirstAndCancelStopsTheCommand) {
  openImage();
  auto text = std::make_unique<TextLayer>();
  text->setRect(QRectF(50, 100, 120, 30));
  text->fText = "Lumora";
  layers().add(std::move(text));
  layers().deselectAll();  // every layer counts, selected or not
  for (const char* action : {"ActionRotate90", "ActionRotate90Off", "ActionHorizontalFlip", "ActionVerticalFlip"}) {
    // One Cancel per action; its being used up below shows the question was asked.
    prompter_.answers = {mbCancel};
    command(action)->trigger();
    EXPECT_TRUE(prompter_.answers.empty()) << action;  // asked
    // Cancel stops the command before any history step, rasterizing or turn.
    EXPECT_EQ(history().undoCount(), 0) << action;
    EXPECT_FALSE(layers().at(2).isImage()) << action;
    EXPECT_EQ(layers().at(0).rect(), QRectF(0, 0, 400, 300)) << action;
  }
  // Yes makes the rasterizing its own history step, ahead of the turn's.
  prompter_.answers = {mbYes};
  command("ActionRotate90")->trigger();
  EXPECT_TRUE(layers().at(2).isImage());
  EXPECT_EQ(layers().at(0).rect(), QRectF(0, 0, 300, 400));
  EXPECT_EQ(history().undoCaptions(), QStringList({"Rasterize layers", "Rotate Right"}));
}

TEST_F(GeometryCommandsTest, TheResizeDialogKeepsTheProportionsWhileAsked) {
  openImage();
  // The window keeps one resize form; the handler reads it by reference while it is shown.
  TfrmResize& form = *forms_->frmResize;
  EXPECT_EQ(form.objectName(), "frmResize");
  prompter_.dialogs.push_back([&](QDialog&) {
    EXPECT_EQ(form.windowTitle(), "Resize");
    EXPECT_EQ(form.OrgWidth, 400);
    EXPECT_EQ(form.OrgHeight, 300);
    EXPECT_EQ(form.edtWidth->text(), "400");
    EXPECT_EQ(form.edtHeight->text(), "300");
    EXPECT_TRUE(form.chkAspectRatio->isChecked());
    form.edtWidth->setText("200");
    // With proportions kept: 200 * 300 / 400 = 150.
    EXPECT_EQ(form.edtHeight->text(), "150");
    form.edtHeight->setText("100");
    // 100 * 400 / 300 = 133.3, shown as a whole number.
    EXPECT_EQ(form.edtWidth->text(), "133");  // 133.3
    form.edtWidth->setText("abc");            // counts as 0
    EXPECT_EQ(form.edtHeight->text(), "0");
    form.chkAspectRatio->setChecked(false);
    form.edtWidth->setText("50");
    // Once "Aspect Ratio" is cleared, the height keeps its last value.
    EXPECT_EQ(form.edtHeight->text(), "0");
    // Rejecting means the command makes no history step.
    return int(QDialog::Rejected);
  });
  command("ActionImageSize")->trigger();
  EXPECT_EQ(prompter_.dialogsShown, QStringList({"frmResize"}));
  EXPECT_EQ(history().undoCount(), 0);
}

TEST_F(GeometryCommandsTest, TheResizeDialogRefusesSizesThatCannotBe) {
  openImage();
  const QString notWhole = "Width and height must be whole numbers from 1 to 65535.";
  struct Case {
    QString width, height, message;
  } cases[] = {
      {"0", "100", notWhole},
      {"100", "0", notWhole},
      {"abc", "100", notWhole},
      {"-5", "100", notWhole},
      {"70000", "10", notWhole},
      {"60000", "60000", "An image of 60000 x 60000 pixels is too large."},
  };
  for (const Case& c : cases) {
    // Cleared per case so each case checks only its own message.
    prompter_.asked.clear();
    prompter_.dialogs.push_back([&](QDialog& shown) {
      auto& form = dynamic_cast<TfrmResize&>(shown);
      // The same form is reused, so its result is set to Rejected first; otherwise a stale result
      // could hide whether OK was refused.
      form.setResult(QDialog::Rejected);
      // Cleared so the typed height isn't recomputed from the width.
      form.chkAspectRatio->setChecked(false);
      form.edtWidth->setText(c.width);
      form.edtHeight->setText(c.height);
      // The refused OK reports its message through the prompter and leaves the dialog open.
      form.btnOK->click();
      EXPECT_NE(form.result(), QDialog::Accepted) << c.width.toStdString();  // still open
      return form.result();
    });
    command("ActionImageSize")->trigger();
    EXPECT_EQ(prompter_.asked, QStringList({c.message})) << c.width.toStdString();
  }
  EXPECT_EQ(history().undoCount(), 0);
  EXPECT_EQ(layers().at(0).rect(), QRectF(0, 0, 400, 300));
}

TEST_F(GeometryCommandsTest, ImageSizeScalesLayersByEachSidesFactor) {
  openImage();
  auto shape = std::make_unique<ShapeLayer>();
  shape->setRect(QRectF(100, 60, 80, 40));
  shape->fBorderWidth = 1;
  layers().add(std::move(shape));

  // Halved in proportion: a 1-pixel border stays 1 pixel.
  resizeTo("200", "", true);
  command("ActionImageSize")->trigger();
  EXPECT_EQ(layers().at(0).rect(), QRectF(0, 0, 200, 150));
  EXPECT_EQ(image(0).bitmap.width(), 200);
  EXPECT_EQ(layers().at(1).rect(), QRectF(5, 10, 50, 25));
  EXPECT_EQ(layers().at(2).fBorderWidth, 1);
  EXPECT_EQ(history().undoCaptions(), QStringList({"Image Size"}));
  EXPECT_TRUE(layers().selectedIndices().empty());
  EXPECT_EQ(window().findChild<QLabel*>("lblStatusSize")->text(), " Size: 200 x 150");
  // Undone so the second resize starts again from 400 x 300.
  command("ActionUndo")->trigger();

  // "Aspect Ratio" cleared: positions and widths by cx, heights by cy.
  resizeTo("200", "450", false);
  command("ActionImageSize")->trigger();
  EXPECT_EQ(layers().at(0).rect(), QRectF(0, 0, 200, 450));
  EXPECT_EQ(layers().at(1).rect(), QRectF(5, 30, 50, 75));
  EXPECT_EQ(layers().at(2).rect(), QRectF(50, 90, 40, 60));
  EXPECT_EQ(image(1).bitmap.height(), 75);
}

TEST_F(GeometryCommandsTest, CanvasSizeCropsTheBackgroundAndMovesTheLayers) {
  openImage();
  Bitmap shown;
  acceptPreviews([&](PreviewsDialog& dialog) {
    shown = dialog.workingImage();
    EXPECT_EQ(dialog.shownPages(), std::vector<PreviewEffect>{PreviewEffect::peCrop});
    // CROP_LEFT 30 takes 30 columns off the left; CROP_TOP -20 adds 20 rows at the top.
    for (auto [key, value] : {std::pair{"CROP_LEFT", 30}, std::pair{"CROP_TOP", -20}}) {
      auto* control = dynamic_cast<NumberControl*>(dialog.page(PreviewEffect::peCrop)->control(key));
      ASSERT_NE(control, nullptr) << key;
      control->spinBox()->setValue(value);
    }
  });
  command("ActionCanvasSize")->trigger();
  EXPECT_EQ(shown.width(), 400);  // the merged picture
  // 400 - 30 = 370 wide and 300 + 20 = 320 high.
  EXPECT_EQ(layers().at(0).rect(), QRectF(0, 0, 370, 320));
  EXPECT_EQ(image(0).bitmap.height(), 320);
  // The layer moves by (-30, +20): (10, 20) becomes (-20, 40).
  EXPECT_EQ(layers().at(1).rect(), QRectF(-20, 40, 100, 50));
  EXPECT_EQ(history().undoCaptions(), QStringList({"Resize Canvas"}));

  prompter_.dialogs.push_back([](QDialog&) { return int(QDialog::Rejected); });
  command("ActionCanvasSize")->trigger();
  // A rejected dialog adds no second step.
  EXPECT_EQ(history().undoCount(), 1);
}

}  // namespace
}  // namespace lumo
