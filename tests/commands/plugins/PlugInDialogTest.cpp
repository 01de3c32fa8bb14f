// The settings dialog of a plug-in: a control of the right kind for each setting, a live
// preview computed by the plug-in on a reduced copy, translated texts, and no preview
// left running once it closes.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "PlugInFixture.h"
#include "commands/plugins/PlugInDialog.h"
#include "commands/plugins/PlugInRun.h"
#include "engine/widgets/ColorButton.h"
#include "engine/widgets/ParamControls.h"
#include "engine/widgets/PreviewPane.h"

namespace lumo::test {
namespace {

// Asks the helper for the plug-in's description and waits for it. A refused start or a failed
// outcome is reported as a test failure, but the description is still returned so later checks
// report their own failures.
PlugInDescription describe(const QString& plugIn) {
  PlugInRun run(filterHost(), plugIn);
  EXPECT_TRUE(run.startDescribe());
  run.waitForFinished();
  EXPECT_TRUE(run.outcome().ok());
  return run.outcome().description;
}

// Byte x of row y holds (x + y) mod 256, so every value from 0 to 255 occurs. For example, row 0,
// byte 128 holds 128, which the preview test expects to find in the unfiltered original.
Bitmap picture() {
  Bitmap p(300, 200, PixelFormat::ie24RGB);
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < 3 * p.width(); ++x) p.mutableScanline(y)[x] = uint8_t(x + y);
  return p;
}

// Reads only the 3 * width colour bytes of each row and stops at the first match.
bool holdsValue(const Bitmap& b, uint8_t value) {
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < 3 * b.width(); ++x)
      if (b.scanline(y)[x] == value) return true;
  return false;
}

// The param_echo description is expected to hold four settings in this order: a whole number, a
// real, a flag and a colour. The kind of each is judged by which control class its index casts to.
TEST_F(PlugInTest, EachSettingGetsAControlOfItsKind) {
  const QString plugIn = testFilter("param_echo");
  const PlugInDescription description = describe(plugIn);
  PlugInDialog dialog;
  dialog.setPlugIn(filterHost(), plugIn, description, description.defaults(), picture());
  auto* count = qobject_cast<NumberControl*>(dialog.control(0));
  auto* ratio = qobject_cast<NumberControl*>(dialog.control(1));
  auto* flag = qobject_cast<QCheckBox*>(dialog.control(2));
  auto* tint = qobject_cast<ColorButton*>(dialog.control(3));
  ASSERT_TRUE(count && ratio && flag && tint);
  EXPECT_EQ(count->spinBox()->maximum(), 1000);
  EXPECT_EQ(count->spinBox()->decimals(), 0);
  EXPECT_EQ(ratio->spinBox()->decimals(), 2);
  EXPECT_TRUE(flag->isChecked());
  EXPECT_EQ(tint->color(), rgbColor(0x12, 0x34, 0x56));
  EXPECT_EQ(dialog.values(), description.defaults());
  count->spinBox()->setValue(1e6);  // the box keeps to the range
  flag->setChecked(false);
  tint->setColor(rgbColor(0xAB, 0xCD, 0xEF));
  // The count reads 1000, the spin box's maximum. The unchecked flag reads 0, and the colour comes
  // back packed into one number.
  EXPECT_EQ(dialog.values(), (std::vector<double>{1000, 0.25, 0, 0xABCDEF}));
  // One name per setting index, PlugInParam0 to PlugInParam3.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog.control(i)->objectName(), QStringLiteral("PlugInParam%1").arg(i));
  dialog.reject();
}

TEST_F(PlugInTest, ThePreviewFollowsTheSettings) {
  const QString plugIn = deliveredFilter("posterize");
  PlugInDialog dialog;
  // The settings {2} ask posterize for two levels in place of its default.
  dialog.setPlugIn(filterHost(), plugIn, describe(plugIn), {2}, picture());
  // The preview is computed while events run, so the test pumps them until it stops.
  ASSERT_TRUE(processEventsUntil([&] { return !dialog.previewRunning(); }));
  const Bitmap two = dialog.preview()->result();
  EXPECT_LE(two.width(), 480);
  // With two levels every sample becomes 0 or 255, so 255 must appear and 128 must not, while the
  // original still holds 128.
  EXPECT_TRUE(holdsValue(two, 255));
  EXPECT_FALSE(holdsValue(two, 128));
  EXPECT_TRUE(holdsValue(dialog.preview()->original(), 128));
  EXPECT_TRUE(dialog.previewStatus().isEmpty());

  // Editing the spin box must start a new preview with no call from the test. Three levels bring
  // 128 back, which is how the wait knows the new result arrived.
  static_cast<NumberControl*>(dialog.control(0))->spinBox()->setValue(3);
  ASSERT_TRUE(processEventsUntil([&] { return holdsValue(dialog.preview()->result(), 128); }));
  // A second wait, so that no preview is still running when the dialog is rejected.
  EXPECT_TRUE(processEventsUntil([&] { return !dialog.previewRunning(); }));
  dialog.reject();
}

TEST_F(PlugInTest, APreviewThatFailsSaysSoInTheDialog) {
  const QString plugIn = testFilter("bad_crash_on_run");
  PlugInDialog dialog;
  dialog.setPlugIn(filterHost(), plugIn, describe(plugIn), {5}, picture());
  ASSERT_TRUE(processEventsUntil([&] { return !dialog.previewRunning(); }));
  // The streamed status is printed only when the check fails.
  EXPECT_TRUE(dialog.previewStatus().contains("bad_crash_on_run.8bf")) << dialog.previewStatus().toStdString();
  EXPECT_TRUE(dialog.previewStatus().contains("crashed"));
  dialog.reject();
}

TEST_F(PlugInTest, ClosingTheDialogEndsARunningPreview) {
  const QString plugIn = testFilter("bad_hang");
  PlugInDialog dialog;
  dialog.setPlugIn(filterHost(), plugIn, describe(plugIn), {5}, picture());
  // bad_hang never finishes, so the preview is still running right after setPlugIn.
  EXPECT_TRUE(dialog.previewRunning());
  dialog.reject();
  // Checked with no events processed, so reject itself must end the preview.
  EXPECT_FALSE(dialog.previewRunning());
}

TEST_F(PlugInTest, TextsAreTranslatedWhenShownAndEveryControlHasAName) {
  const QString plugIn = deliveredFilter("color_tint");
  PlugInDialog dialog;
  dialog.setPlugIn(filterHost(), plugIn, describe(plugIn), {0x808080, 40}, picture());
  // The German table is loaded after setPlugIn and before show, so the texts must be translated
  // when shown, not when built.
  LoadTranslationTable(QStringLiteral(LUMO_SOURCE_DIR "/data"), "de");
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Farbtönung"));
  EXPECT_EQ(dialog.findChild<QPushButton*>("btnCancel")->text(), "Abbrechen");
  // control(1) is the strength setting; its spin box and slider must carry the same accessible
  // name.
  auto* strength = static_cast<NumberControl*>(dialog.control(1));
  EXPECT_EQ(strength->spinBox()->accessibleName(), QString::fromUtf8("Stärke"));
  EXPECT_EQ(strength->slider()->accessibleName(), QString::fromUtf8("Stärke"));
  EXPECT_EQ(dialog.control(0)->accessibleName(), "Farbe");
  // Both the colour control and the strength spin box must accept keyboard focus.
  for (QWidget* control : {dialog.control(0), static_cast<QWidget*>(strength->spinBox())})
    EXPECT_NE(control->focusPolicy(), Qt::NoFocus);
  dialog.reject();
}

}  // namespace
}  // namespace lumo::test
