/*
 * Drives the effects preview dialog through the PreviewsTest fixture, which opens it with a
 * request of picture, selection, page mask, start effect and options. The dialog shows one page
 * per effect kind in the mask, and each control change updates the current effect. The preview is
 * then recomputed either at once on the reduced picture or through the background worker, whose
 * stale results are dropped. Copy to source applies the current effect to the working picture and
 * appends it to the effects list. OK returns that list with the result computed at full size, and
 * Cancel returns nothing.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "PreviewsFixture.h"
#include "engine/effects/ApplyEffect.h"
#include "engine/effects/OtherEffects.h"
#include "engine/widgets/ColorButton.h"
#include "engine/widgets/EffectPages.h"
#include "support/WidgetEnvironment.h"

namespace lumo {
namespace {

using testing::effectOf;
using testing::PreviewsTest;
using testing::testPicture;
using testing::waitFor;
using PE = PreviewEffect;

// Turns a page into its bit in the page mask, so cases can combine pages with |.
constexpr uint32_t bit(PE page) { return previewEffectBit(page); }

// An elliptic selection with a soft edge, over the middle of a 160 x 120 picture.
SelectionMask middleSelection() {
  // Sized like the 160 x 120 fixture picture, so it can be passed along with that picture.
  SelectionMask mask(160, 120);
  mask.addEllipse(QRectF(30, 20, 100, 80));
  return mask;
}

TEST_F(PreviewsTest, ShowsThePagesOfTheMask) {
  // Each case gives a page mask, the pages expected in order, and whether the page list shows; a
  // single page hides the list.
  struct Case {
    uint32_t pages;
    std::vector<PE> shown;
    bool list;
  } cases[] = {
      {bit(PE::peContrast), {PE::peContrast}, false},
      {bit(PE::peCrop), {PE::peCrop}, false},
      {bit(PE::peGamma) | bit(PE::peLevels), {PE::peGamma, PE::peLevels}, true},
      {kAllAdjustmentPages,
       {PE::peContrast, PE::peHSV, PE::peHSL, PE::peRGB, PE::peEqualize, PE::peGrayScaleBalance, PE::peGamma,
        PE::peAutoEnhance, PE::peColorCurve, PE::peLevels, PE::peReplaceColor, PE::peWhiteBlackRange},
       true},
  };
  for (const Case& c : cases) {
    // prppResetSelectedTab makes the dialog open on the first shown page, which is what the case's
    // front entry must match.
    open({.pages = c.pages, .options = prppDefaultLockPreview | prppResetSelectedTab});
    EXPECT_EQ(dialog_.shownPages(), c.shown) << c.pages;
    const auto* list = dialog_.findChild<QListWidget*>("lstPages");
    EXPECT_EQ(list->isVisible(), c.list) << c.pages;
    EXPECT_EQ(dialog_.currentPage(), c.shown.front()) << c.pages;
    EXPECT_EQ(dialog_.effect().kind, int(c.shown.front())) << c.pages;
  }

  // A mask of 1 gives all 23 pages, from Contrast / Brightness to Effects, and the pages of kinds
  // 1 to 22 are named page1 to page22.
  open({.pages = 1});  // peAll
  ASSERT_EQ(dialog_.shownPages().size(), 23u);
  const auto* list = dialog_.findChild<QListWidget*>("lstPages");
  ASSERT_EQ(list->count(), 23);
  EXPECT_EQ(list->item(0)->text(), "Contrast / Brightness");
  EXPECT_EQ(list->item(22)->text(), "Effects");
  for (int kind = 1; kind <= 22; ++kind) {
    ASSERT_NE(page(PE(kind)), nullptr) << kind;
    EXPECT_EQ(page(PE(kind))->objectName(), QStringLiteral("page%1").arg(kind));
  }
  // Choosing a page in the list shows it and makes its kind the effect's.
  dialog_.findChild<QListWidget*>("lstPages")->setCurrentRow(11);
  EXPECT_EQ(dialog_.currentPage(), PE::peGamma);
  EXPECT_EQ(dialog_.windowTitle(), "Gamma");
  EXPECT_EQ(dialog_.effect().kind, int(PE::peGamma));
}

TEST_F(PreviewsTest, TheEffectsPageOpensOnTheInitialFamilyAndItsFirstEffect) {
  for (int family = 0; family < kOtherEffectFamilyCount; ++family) {
    open({.pages = bit(PE::peOtherEffects), .initialOtherEffect = family, .options = prppDefaultLockPreview});
    auto* effects = static_cast<OtherEffectsPage*>(page(PE::peOtherEffects));
    EXPECT_EQ(effects->family(), family);
    const auto* list = effects->findChild<QListWidget*>("lstEffects");
    // The expected list length counts the effects of the family, and family 0 counts every effect.
    int expected = 0;
    for (const OtherEffectInfo& info : otherEffects())
      if (family == 0 || int(info.family) == family) ++expected;
    EXPECT_EQ(list->count(), expected) << family;
    // A list item's user data holds an effect's method number, and the first item is the method
    // that both the page and the dialog's effect must hold.
    const int first = list->item(0)->data(Qt::UserRole).toInt();
    EXPECT_EQ(effects->method(), first) << family;
    EXPECT_EQ(dialog_.effect().integer("OTHEREFFECT_METHOD"), first) << family;
    // The effect's own defaults are what the effect holds.
    const OtherEffectInfo& info = *otherEffect(first);
    // Only effects whose first value has a name are checked against its default.
    if (info.values[0].name) {
      EXPECT_EQ(dialog_.effect().real("EF_VALUE1"), info.values[0].def) << family;
    }
  }
  // The drawing commands open on the Sobel edges with negative.
  open({.pages = bit(PE::peOtherEffects), .initialOtherEffect = 3});
  EXPECT_STREQ(otherEffect(dialog_.effect().integer("OTHEREFFECT_METHOD"))->name, "EdgeDetect_Sobel (and Negative)");
}

TEST_F(PreviewsTest, ReopensOnThePageLastShownUnlessAskedNotTo) {
  const uint32_t pages = bit(PE::peHSV) | bit(PE::peGamma) | bit(PE::peLevels);
  open({.pages = pages});
  EXPECT_EQ(dialog_.currentPage(), PE::peHSV);
  dialog_.setCurrentPage(PE::peLevels);
  open({.pages = pages});
  // Without prppResetSelectedTab the page last shown is kept across opens, as long as the new mask
  // still contains it.
  EXPECT_EQ(dialog_.currentPage(), PE::peLevels);
  open({.pages = pages, .options = prppDefaultLockPreview | prppResetSelectedTab});
  EXPECT_EQ(dialog_.currentPage(), PE::peHSV);
  open({.pages = bit(PE::peGamma)});  // the last page is not among these
  EXPECT_EQ(dialog_.currentPage(), PE::peGamma);
}

TEST_F(PreviewsTest, OptionsSetTheLockAndTheButtons) {
  open({.pages = bit(PE::peContrast)});
  auto* lock = dialog_.findChild<QCheckBox*>("chkLockPreview");
  auto* reset = dialog_.findChild<QPushButton*>("btnReset");
  auto* copy = dialog_.findChild<QPushButton*>("btnCopyToSource");
  auto* preview = dialog_.findChild<QPushButton*>("btnPreview");
  // The default options lock the preview and show Reset and Copy to source; while the lock is on,
  // the Preview button is disabled.
  EXPECT_TRUE(lock->isChecked());
  EXPECT_FALSE(preview->isEnabled());
  EXPECT_TRUE(reset->isVisible());
  EXPECT_TRUE(copy->isVisible());

  // Options 0 drops the lock and the Reset button, and showCopyToSource false hides Copy to
  // source.
  open({.pages = bit(PE::peContrast), .options = 0, .showCopyToSource = false});
  EXPECT_FALSE(lock->isChecked());
  EXPECT_TRUE(preview->isEnabled());
  EXPECT_FALSE(reset->isVisible());
  EXPECT_FALSE(copy->isVisible());

  // prppSingleEffectOnly hides Copy to source as well, even with showCopyToSource left at its
  // default.
  open({.pages = bit(PE::peContrast), .options = prppSingleEffectOnly});
  EXPECT_FALSE(copy->isVisible());
}

TEST_F(PreviewsTest, APointEffectIsPreviewedAtOnceOnTheReducedPicture) {
  open({.pages = bit(PE::peContrast) | bit(PE::peHSL)});
  const Bitmap original = dialog_.preview()->original();
  EXPECT_TRUE(original.samePixels(dialog_.preview()->result()));  // no change yet

  set(PE::peContrast, "CONTRAST_CONTRAST", 50);
  EXPECT_EQ(dialog_.effect().integer("CONTRAST_CONTRAST"), 50);
  // A point effect is computed synchronously: right after the change the worker is idle and the
  // preview already equals the effect applied to the reduced original.
  EXPECT_FALSE(dialog_.worker()->busy());
  const Bitmap shown = dialog_.preview()->result();
  EXPECT_TRUE(shown.samePixels(applyEffect(effectOf("1/1/50/0"), original)));
  EXPECT_FALSE(shown.samePixels(original));

  // The slider and the spin box go together.
  number(PE::peContrast, "CONTRAST_BRIGHTNESS")->slider()->setValue(-20);
  EXPECT_EQ(number(PE::peContrast, "CONTRAST_BRIGHTNESS")->spinBox()->value(), -20);
  EXPECT_EQ(dialog_.effect().integer("CONTRAST_BRIGHTNESS"), -20);
  // Brightness is stored in the same contrast effect, so the preview matches the effect built from
  // both settings.
  EXPECT_TRUE(dialog_.preview()->result().samePixels(applyEffect(effectOf("1/1/50/-20"), original)));
}

TEST_F(PreviewsTest, ASlowEffectIsPreviewedFromTheWorker) {
  open({.pages = bit(PE::peSmoothing)});
  set(PE::peSmoothing, "SMOOTH_STRENGTH", 8);
  // A smoothing change starts a worker job instead, so the worker is busy right after the change
  // and the result appears only once it is idle.
  EXPECT_TRUE(dialog_.worker()->busy());
  idle();
  const Bitmap full = applyEffect(effectOf("20/1/0/8"), image_);
  EXPECT_TRUE(dialog_.preview()->result().samePixels(full));  // the picture fits: shown whole
}

TEST_F(PreviewsTest, WithoutTheLockOnlyPreviewUpdatesThePreview) {
  open({.pages = bit(PE::peGamma), .options = prppShowResetButton});
  const Bitmap before = dialog_.preview()->result();
  set(PE::peGamma, "GAMMACORRECTION_VALUE", 2.5);
  EXPECT_EQ(dialog_.effect().real("GAMMACORRECTION_VALUE"), 2.5);
  // Without the lock, a change reaches the effect but not the preview, which stays as it was until
  // Preview is clicked.
  EXPECT_TRUE(dialog_.preview()->result().samePixels(before));
  dialog_.findChild<QPushButton*>("btnPreview")->click();
  EXPECT_TRUE(dialog_.preview()->result().samePixels(applyEffect(dialog_.effect(), dialog_.preview()->original())));
  // Locking again catches up at once.
  set(PE::peGamma, "GAMMACORRECTION_VALUE", 0.5);
  dialog_.findChild<QCheckBox*>("chkLockPreview")->setChecked(true);
  EXPECT_TRUE(dialog_.preview()->result().samePixels(applyEffect(dialog_.effect(), dialog_.preview()->original())));
}

TEST_F(PreviewsTest, StartsFromTheGivenEffect) {
  open({.pages = 1, .start = effectOf("3/1/20/15/-5/1/30/90")});
  // A start effect chooses its page and loads each control from it, the choice box included, so
  // the effect reads back unchanged.
  EXPECT_EQ(dialog_.currentPage(), PE::peHSL);
  EXPECT_EQ(number(PE::peHSL, "HSL_H")->value(), 20);
  EXPECT_EQ(number(PE::peHSL, "HSL_L")->value(), -5);
  EXPECT_EQ(dynamic_cast<ChoiceControl*>(page(PE::peHSL)->control("HSL_R"))->comboBox()->currentIndex(), 1);
  EXPECT_EQ(number(PE::peHSL, "HSL_X")->value(), 90);
  EXPECT_EQ(dialog_.effect(), effectOf("3/1/20/15/-5/1/30/90"));
  // Shown before any change: the preview holds the start.
  EXPECT_TRUE(dialog_.preview()->result().samePixels(applyEffect(dialog_.effect(), dialog_.preview()->original())));

  // A preset of the effects page keeps its effect even outside the family asked for.
  open({.pages = 1, .initialOtherEffect = 3, .start = effectOf("23/1/8/40/0/0/$00112233")});
  auto* effects = static_cast<OtherEffectsPage*>(page(PE::peOtherEffects));
  EXPECT_EQ(dialog_.currentPage(), PE::peOtherEffects);
  // The preset's method is shown although family 3 was asked for: the page falls back to family 0,
  // which lists every effect.
  EXPECT_EQ(effects->method(), 8);
  EXPECT_EQ(effects->family(), 0);
  EXPECT_EQ(effects->value(0)->value(), 40);
  EXPECT_EQ(dialog_.effect().color("EF_COLOR"), 0x112233u);
}

TEST_F(PreviewsTest, ResetTakesThePageBackAndHardResetTheSourceToo) {
  // Each pass copies a contrast change into the source, changes brightness and presses Reset; only
  // the hard reset also restores the working picture to the request's picture.
  for (const bool hard : {false, true}) {
    open({.pages = bit(PE::peContrast),
          .options = prppDefaultLockPreview | prppShowResetButton | (hard ? prppHardReset : 0u)});
    set(PE::peContrast, "CONTRAST_CONTRAST", 40);
    dialog_.findChild<QPushButton*>("btnCopyToSource")->click();
    idle();
    ASSERT_FALSE(dialog_.workingImage().samePixels(image_));
    set(PE::peContrast, "CONTRAST_BRIGHTNESS", 30);
    dialog_.findChild<QPushButton*>("btnReset")->click();
    EXPECT_EQ(number(PE::peContrast, "CONTRAST_BRIGHTNESS")->value(), 0) << hard;
    EXPECT_EQ(dialog_.effect(), ImageEffect(PE::peContrast)) << hard;
    EXPECT_EQ(dialog_.workingImage().samePixels(image_), hard);
    confirm();
    // OK adds the page's current effect to the list, which gives two entries after a soft reset
    // and one after a hard reset, since the hard reset also dropped the copied effect.
    EXPECT_EQ(dialog_.effects().entries.size(), hard ? 1u : 2u);
    EXPECT_TRUE(dialog_.result().samePixels(dialog_.effects().apply(image_)));
  }
}

TEST_F(PreviewsTest, CopyToSourceCombinesEffectsInOrder) {
  const SelectionMask selection = middleSelection();
  open({.selection = &selection, .pages = 1});
  set(PE::peContrast, "CONTRAST_CONTRAST", 30);
  dialog_.findChild<QPushButton*>("btnCopyToSource")->click();
  idle();
  // The page starts again from its defaults, on the changed picture.
  EXPECT_EQ(number(PE::peContrast, "CONTRAST_CONTRAST")->value(), 0);
  // The copied effect is applied within the selection, and the preview's original becomes the
  // changed picture, so later effects build on it.
  EXPECT_TRUE(dialog_.workingImage().samePixels(applyEffect(effectOf("1/1/30/0"), image_, &selection)));
  EXPECT_TRUE(dialog_.preview()->original().samePixels(dialog_.workingImage()));

  dialog_.setCurrentPage(PE::peSharpen);
  set(PE::peSharpen, "SHARPEN_SHARPEN", 300);
  idle();
  confirm();
  // QDialog::result is written out because the dialog's own result() returns the resulting
  // picture.
  EXPECT_EQ(dialog_.QDialog::result(), QDialog::Accepted);
  const EffectsList effects = dialog_.effects();
  ASSERT_EQ(effects.entries.size(), 2u);
  EXPECT_EQ(effects.entries[0], effectOf("1/1/30/0"));
  EXPECT_EQ(effects.entries[1].kind, int(PE::peSharpen));
  EXPECT_EQ(effects.entries[1].integer("SHARPEN_SHARPEN"), 300);
  // The last entry is the effect still on the page at OK, which was never copied to source.
  EXPECT_EQ(effects.entries[1], dialog_.effect());
  EXPECT_TRUE(dialog_.result().samePixels(effects.apply(image_, &selection)));
}

TEST_F(PreviewsTest, CancelLeavesNothing) {
  open({.pages = bit(PE::peContrast)});
  set(PE::peContrast, "CONTRAST_CONTRAST", 30);
  dialog_.findChild<QPushButton*>("btnCopyToSource")->click();
  idle();
  set(PE::peContrast, "CONTRAST_CONTRAST", 60);
  dialog_.findChild<QPushButton*>("btnCancel")->click();
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_EQ(dialog_.QDialog::result(), QDialog::Rejected);
  // Cancel also discards effects already copied to source: the list is empty and the result is the
  // request's picture as given.
  EXPECT_TRUE(dialog_.effects().entries.empty());
  EXPECT_TRUE(dialog_.result().samePixels(image_));
}

// What OK gives is exactly the effects applied to the request's picture, for effects
// previewed on the reduced copy and effects computed by the worker alike, with and
// without a selection.
TEST_F(PreviewsTest, TheResultIsTheEffectsApplied) {
  // Each start effect is opened, which selects its page, and confirmed without any change.
  const char* starts[] = {
      "1/1/35/-10",                          // contrast
      "2/1/90/20/0",                         // HSV
      "4/1/40/0/-30/2",                      // RGB, midtones
      "5/1/0,-1,0,-1,5,-1,0,-1,0/1/0",       // user filter
      "6/1/0, 0, 0/255, 255, 255/0, 0, 0/255, 255, 255/1/0/1/1/1",
      "9/1/2/5",                             // opening
      "10/1/17.5/0/0/clNone/2/1/0",          // turned, transparent corners
      "12/1/1.8/1/0/1",                      // gamma
      "13/1/150/3/0",                        // sharpen
      "14/1/50/50/1/9/1",                    // half size
      "15/1/4/6/8/clBlack",                  // shadow
      "16/1/3/50/10/1/1/20",                 // enhance contrast
      "17/1/10/-5/20/5/clWhite",             // crop with added canvas
      "18/1/0/0,0;64,90;255,255",            // curve
      "19/1/20/130/230/10/250/0",            // levels
      "20/1/1/3",                            // median
      "21/1/$00336699/clRed/30/10/1",        // replace colour
      "23/1/17/5/30/0/0",                    // pencil sketch
      "23/1/25/8/70/3/clYellow",             // pointillize with its colour
  };
  const SelectionMask selection = middleSelection();
  // Each start runs once without a selection and once within the middle ellipse.
  for (const SelectionMask* within : {static_cast<const SelectionMask*>(nullptr), &selection}) {
    for (const char* start : starts) {
      open({.selection = within, .pages = 1, .start = effectOf(start)});
      confirm();
      ASSERT_EQ(dialog_.effects().entries.size(), 1u) << start;
      EXPECT_EQ(dialog_.effects().entries[0], effectOf(start)) << start;
      // The result must equal the returned list applied to the picture and also the start effect
      // applied directly, so the list and the result agree.
      EXPECT_TRUE(dialog_.result().samePixels(dialog_.effects().apply(image_, within))) << start;
      EXPECT_TRUE(dialog_.result().samePixels(applyEffect(effectOf(start), image_, within))) << start;
    }
  }
}

TEST_F(PreviewsTest, OkWaitsForTheFullResult) {
  // A picture larger than the preview: what OK gives is computed at full size.
  open({.image = testPicture(1600, 1200, 2), .pages = bit(PE::peContrast)});
  // The preview works on a reduced copy narrower than 1600, so the result given by OK must come
  // from a separate full-size computation.
  ASSERT_LT(dialog_.preview()->original().width(), 1600);
  set(PE::peContrast, "CONTRAST_CONTRAST", 25);
  dialog_.accept();
  // accept does not close at once: OK stays disabled while the full-size result is computed, and
  // the dialog closes when it arrives.
  EXPECT_FALSE(dialog_.findChild<QPushButton*>("btnOK")->isEnabled());  // waiting
  ASSERT_TRUE(waitFor([this] { return !dialog_.isVisible(); }));
  EXPECT_EQ(dialog_.result().width(), 1600);
  EXPECT_TRUE(dialog_.result().samePixels(applyEffect(effectOf("1/1/25/0"), image_)));
}

TEST_F(PreviewsTest, AnEffectThatCannotBeAppliedSaysSoAndIsNotConfirmed) {
  open({.pages = bit(PE::peResize), .start = effectOf("14/1/100000/100000/0/9/0")});
  // The failure is already reported when the dialog opens on the start effect, before OK is
  // pressed.
  EXPECT_FALSE(dialog_.findChild<QLabel*>("lblStatus")->text().isEmpty());
  dialog_.accept();
  idle();
  // A failing effect keeps the dialog open and OK enabled, and the status text explains why.
  EXPECT_TRUE(dialog_.isVisible());
  EXPECT_TRUE(dialog_.findChild<QPushButton*>("btnOK")->isEnabled());
  EXPECT_EQ(dialog_.findChild<QLabel*>("lblStatus")->text(), "The effect cannot be applied to this picture.");
}

// A slow effect, then a quick change: only the newest settings ever reach the preview.
TEST_F(PreviewsTest, StaleResultsOfTheWorkerAreDropped) {
  open({.image = testPicture(1200, 900, 3), .pages = bit(PE::peSmoothing) | bit(PE::peContrast)});
  dialog_.setCurrentPage(PE::peSmoothing);
  idle();
  std::vector<Bitmap> shown;
  // The dialog is the context object, so the lambda runs in the GUI thread; it is disconnected at
  // the end because it holds a reference to the local shown vector.
  const QMetaObject::Connection watch = QObject::connect(
      dialog_.worker(), &PreviewWorker::finished, &dialog_,
      [&](quint64, const PreviewOutcome& outcome) { shown.push_back(outcome.full); });
  set(PE::peSmoothing, "SMOOTH_STRENGTH", 60);  // slow on this picture
  set(PE::peSmoothing, "SMOOTH_STRENGTH", 2);
  idle();
  // Only the strength-2 job is delivered; the strength-60 job started before it is dropped,
  // whether it had finished by then or not.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].samePixels(applyEffect(effectOf("20/1/0/2"), image_)));

  shown.clear();
  set(PE::peSmoothing, "SMOOTH_STRENGTH", 60);
  dialog_.setCurrentPage(PE::peContrast);  // a point effect: shown at once, the job dropped
  set(PE::peContrast, "CONTRAST_CONTRAST", 20);
  const Bitmap expected = applyEffect(effectOf("1/1/20/0"), dialog_.preview()->original());
  EXPECT_TRUE(dialog_.preview()->result().samePixels(expected));
  // Switching to a point page and changing it shows the result at once and drops the pending
  // smoothing job, so after waiting nothing has arrived and the preview still holds the contrast
  // result.
  QThread::msleep(300);
  idle();
  QCoreApplication::processEvents();
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(dialog_.preview()->result().samePixels(expected));
  QObject::disconnect(watch);
}

TEST_F(PreviewsTest, ColourButtonsAskTheInjectedFunction) {
  open({.pages = bit(PE::peGradientMap)});
  auto* dark = dynamic_cast<ColorControl*>(page(PE::peGradientMap)->control("GRADIENTMAP_COL1"));
  ASSERT_NE(dark, nullptr);
  // answer_ is what the injected colour function returns and asked_ records each colour it was
  // asked with; resetting answer_ stands for a chooser that was cancelled.
  answer_ = rgbColor(200, 30, 10);
  dark->button()->click();
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0], clBlack);  // asked with the colour it shows
  EXPECT_EQ(dialog_.effect().color("GRADIENTMAP_COL1"), rgbColor(200, 30, 10));
  EXPECT_TRUE(dialog_.preview()->result().samePixels(applyEffect(dialog_.effect(), dialog_.preview()->original())));
  answer_.reset();  // cancelled: nothing changes
  dark->button()->click();
  EXPECT_EQ(dialog_.effect().color("GRADIENTMAP_COL1"), rgbColor(200, 30, 10));

  // A colour triple is asked for as a colour; "no colour" through its check box.
  open({.pages = bit(PE::peEqualize) | bit(PE::peRotate)});
  answer_ = rgbColor(10, 20, 30);
  dynamic_cast<ColorControl*>(page(PE::peEqualize)->control("EQUALIZATION_THRESHOLDDOWN"))->button()->click();
  // The chosen colour 10, 20, 30 is stored in the triple with its first and last channels swapped,
  // as 30, 20, 10.
  EXPECT_EQ(dialog_.effect().triple("EQUALIZATION_THRESHOLDDOWN"), (RGB24{30, 20, 10}));
  dialog_.setCurrentPage(PE::peRotate);
  auto* background = dynamic_cast<ColorControl*>(page(PE::peRotate)->control("ROTATE_BACKGROUNDCOLOR"));
  ASSERT_NE(background->transparentBox(), nullptr);
  // Checking the transparent box stores clNone and disables the colour button; unchecking it
  // stores clWhite.
  background->transparentBox()->setChecked(true);
  EXPECT_EQ(dialog_.effect().color("ROTATE_BACKGROUNDCOLOR"), clNone);
  EXPECT_FALSE(background->button()->isEnabled());
  background->transparentBox()->setChecked(false);
  EXPECT_EQ(dialog_.effect().color("ROTATE_BACKGROUNDCOLOR"), clWhite);
}

// Every text the dialog shows comes through the translation function.
class TranslatedPreviewsTest : public PreviewsTest {
 protected:
  // Every key comes back with a leading ~, so any text without one did not pass through translate.
  QString translate(const QString& key) override { return "~" + key; }
};

TEST_F(TranslatedPreviewsTest, EveryTextPassesThroughTheTranslation) {
  open({.pages = 1, .initialOtherEffect = 2});
  QStringList untranslated;
  const auto check = [&](const QString& text) {
    if (!text.isEmpty() && !text.startsWith('~')) untranslated << text;
  };
  // Labels, buttons, combo items, list items and the window title are all collected; an empty text
  // is allowed.
  for (const QLabel* label : dialog_.findChildren<QLabel*>()) check(label->text());
  for (const QAbstractButton* button : dialog_.findChildren<QAbstractButton*>()) check(button->text());
  for (const QComboBox* combo : dialog_.findChildren<QComboBox*>())
    for (int i = 0; i < combo->count(); ++i) check(combo->itemText(i));
  for (const QListWidget* list : dialog_.findChildren<QListWidget*>())
    for (int i = 0; i < list->count(); ++i) check(list->item(i)->text());
  check(dialog_.windowTitle());
  EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(", ").toStdString();
  // These two checks show that the keys are the English texts themselves.
  EXPECT_EQ(dialog_.findChild<QPushButton*>("btnCopyToSource")->text(), "~Copy to source");
  EXPECT_EQ(page(PE::peContrast)->findChild<QLabel*>()->text(), "~Contrast");
}

}  // namespace
}  // namespace lumo
