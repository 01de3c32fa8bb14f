// The camera RAW import dialog, shown by opening RAW files in the window.
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "support/WindowFixture.h"
#include "app/LumoraMainForm.h"
#include "core/VersionView.h"
#include "engine/io/DngWriter.h"
#include "engine/io/RawSettings.h"
#include "engine/view/ImageView.h"
#include "engine/view/tools/HandTool.h"
#include "engine/view/tools/ZoomTool.h"
#include "rawimport/FormRAWImport.h"
#include "rawimport/RawMetadataFields.h"
#include "rawimport/RawPreviewLoader.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

using test::DngOptions;
using test::makeDng;

// Fixture that opens RAW files through the real window, with the dialog driven from a handler
// queued on the fixture's prompter; the helpers below assume the form object is reused across
// showings within one test, which the settings and translation tests depend on.
class RawImportTest : public WindowTest {
 protected:
  // The engine is put back to Auto after the window is gone, because choosing an item in cmbEngine
  // changes the process-wide rawEngine(), and that choice would otherwise carry into the next
  // test.
  void TearDown() override {
    WindowTest::TearDown();
    setRawEngine(RawEngine::Auto);
  }

  // Writes the bytes from makeDng under the test root and returns the path; the extension is the
  // caller's, so "shot.nef" holds the same DNG data under another name. EXPECT_TRUE rather than
  // ASSERT lets the path come back even when the write fails.
  QString dng(const QString& name, const DngOptions& options = {}) {
    const QString path = root_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(makeDng(options));
    return path;
  }
  // window() is called first so that the window and its forms exist before FormRAWImport is
  // dereferenced; the translation test uses this to build the form before a table is loaded.
  TFormRAWImport& form() {
    window();
    return *forms_->FormRAWImport;
  }
  // Opens `path` with the window; the dialog is handed to `drive` once shown.
  VersionView* open(const QString& path, std::function<void(TFormRAWImport&)> drive) {
    // When the window runs the dialog modally, this handler shows it, lets `drive` act, hides it
    // and returns its result as the modal outcome. CreateEditorTab then gives the new view, or
    // nullptr when the import was cancelled or failed.
    prompter_.dialogs.push_back([drive](QDialog& dialog) {
      auto& f = static_cast<TFormRAWImport&>(dialog);
      f.show();
      drive(f);
      f.hide();  // as a modal run ends, whatever the test did
      return f.result();
    });
    return window().CreateEditorTab(path, false);
  }
  // Decoding runs in the background; this polls the loader for up to 20 seconds, and a timeout is
  // recorded as a failure without stopping the test.
  static void waitForPreview(TFormRAWImport& f) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.loader->busy(); }, 20000));
  }
  // Fires the reload timer as its interval running out would.
  static void fireReloadTimer(TFormRAWImport& f) {
    // The assert makes a change that did not schedule a reload fail here. Emitting timeout
    // directly skips the 500 ms interval but reaches the same slot.
    ASSERT_TRUE(f.tmrReload->isActive());
    QMetaObject::invokeMethod(f.tmrReload, "timeout");
    waitForPreview(f);
  }
  // Returns an invalid QSize when the version has no background, so a missing picture fails the
  // comparison instead of crashing.
  static QSize pictureOf(const VersionView* view) {
    const ImageLayer* background = view->version().Layers.background();
    return background ? QSize(background->bitmap.width(), background->bitmap.height()) : QSize();
  }
};

TEST_F(RawImportTest, ShowingDecodesTheFileAndFillsTheMetadata) {
  const QString path = dng("shot.dng");
  bool seen = false;
  open(path, [&](TFormRAWImport& f) {
    // Right after showing, the loader is still busy: the preview is filled asynchronously, not
    // before the dialog appears.
    EXPECT_TRUE(f.loader->busy());  // the dialog is up while the file decodes
    waitForPreview(f);
    seen = true;
    EXPECT_EQ(f.windowTitle(), "Import RAW");
    EXPECT_EQ(f.edPath->text(), path);
    EXPECT_EQ(f.edtCamera->text(), "Lumora Test Camera");
    EXPECT_EQ(f.edtDimensions->text(), "64 x 48");
    EXPECT_EQ(f.edtDate->text(), QLocale().toString(QDate(2024, 5, 6), QLocale::ShortFormat));
    EXPECT_EQ(f.edtAperture->text(), QLocale().toString(2.8));
    EXPECT_EQ(f.edtFocalLength->text(), "50 mm");
    EXPECT_EQ(f.edtLens->text(), "");  // the file names no lens
    EXPECT_EQ(f.cmbSize->currentText(), "Full size RAW");
    ASSERT_EQ(f.ImageEnView1->layers()->count(), 1);
    EXPECT_EQ(f.ImageEnView1->layers()->background()->bitmap.width(), 64);
    // Tag stays 0 while no button has been pressed; pressing Open sets it to 1, as the open test
    // checks.
    EXPECT_EQ(f.Tag, 0);
  });
  EXPECT_TRUE(seen);
  // Exactly one dialog is shown, and no message is asked, for a file that decodes.
  EXPECT_EQ(prompter_.dialogsShown, QStringList{"FormRAWImport"});
  EXPECT_TRUE(prompter_.asked.isEmpty());
}

TEST(RawMetadataFields, TextsOfTheFields) {
  IOParams p;
  p.EXIF_LensMake = "  ";
  p.EXIF_LensModel = "50mm F1.4 ";
  p.EXIF_FocalLength = 23.6;
  p.EXIF_DateTime = "2021:12:31 23:59:58";
  RawMetadataFields f = rawMetadataFields(p, 6000, 4000);
  EXPECT_EQ(f.dimensions, "6000 x 4000");
  EXPECT_EQ(f.lens, "50mm F1.4");
  EXPECT_EQ(f.focalLength, "24 mm");
  EXPECT_EQ(f.date, QLocale().toString(QDate(2021, 12, 31), QLocale::ShortFormat));
  EXPECT_EQ(f.aperture, "");
  p.EXIF_FNumber = 5.6000001;
  EXPECT_EQ(rawMetadataFields(p, 1, 1).aperture, QLocale().toString(5.6));

  // With a model that is empty, the make alone is the lens. An unparsable original date gives "",
  // even though EXIF_DateTime would still parse.
  p.EXIF_LensMake = "Sigma";
  p.EXIF_LensModel = "";
  p.EXIF_DateTimeOriginal = "2020:01:02 03:04:05";  // the moment of shooting comes first
  p.EXIF_FocalLength = 0.6;
  EXPECT_EQ(rawMetadataFields(p, 1, 1).lens, "Sigma");
  EXPECT_EQ(rawMetadataFields(p, 1, 1).focalLength, "");  // below 1 mm
  EXPECT_EQ(rawMetadataFields(p, 1, 1).date, QLocale().toString(QDate(2020, 1, 2), QLocale::ShortFormat));
  p.EXIF_DateTimeOriginal = "not a date";
  EXPECT_EQ(rawMetadataFields(p, 1, 1).date, "");
}

TEST_F(RawImportTest, SetDefaultsPutsTheDefaultsIntoTheControls) {
  open(dng("shot.nef"), [&](TFormRAWImport& f) {
    waitForPreview(f);
    // Engine combo items in this form are 0 LibRaw, 1 WIC and 2 Legacy, as the engine test's table
    // shows.
    f.cmbEngine->setCurrentIndex(2);
    f.trkGamma->setValue(70);
    f.trkGammaSlope->setValue(10);
    f.trkBright->setValue(3);
    f.chkUseAutoWB->setChecked(false);
    f.chkFourColorRGB->setChecked(true);
    f.cmbColorSpace->setCurrentIndex(4);
    f.cmbHighlight->setCurrentIndex(5);
    f.cmbInterpolation->setCurrentIndex(3);
    f.cmbSize->setCurrentIndex(2);
    fireReloadTimer(f);
    EXPECT_EQ(rawEngine(), RawEngine::Legacy);
    // Slider values map to parameters: gamma is 100 / value (70 gives 1.4286), and the slope and
    // brightness sliders are value / 10 (10 gives 1.0, 3 gives 0.3).
    EXPECT_DOUBLE_EQ(f.previewParams().RAW_Gamma, 100.0 / 70);
    EXPECT_DOUBLE_EQ(f.previewParams().RAW_GammaToeSlope, 1.0);
    EXPECT_DOUBLE_EQ(f.previewParams().RAW_Bright, 0.3);

    // Button3 is the defaults button; it also resets the global engine to Auto, and the combo then
    // shows the engine that Auto resolves to.
    f.Button3->click();
    EXPECT_EQ(rawEngine(), RawEngine::Auto);
    EXPECT_EQ(f.cmbEngine->currentText(), "DLL (LibRaw)");  // the engine automatic choice uses
    EXPECT_EQ(f.trkGamma->value(), 45);
    EXPECT_EQ(f.trkGammaSlope->value(), 45);
    EXPECT_EQ(f.trkBright->value(), 10);
    EXPECT_EQ(f.cmbSize->currentText(), "Full size RAW");
    EXPECT_FALSE(f.chkFourColorRGB->isChecked());
    EXPECT_FALSE(f.chkQuickInterpolate->isChecked());
    EXPECT_TRUE(f.chkUseAutoWB->isChecked());
    EXPECT_TRUE(f.chkUseCameraWB->isChecked());
    EXPECT_FALSE(f.chkAutoAdjustColors->isChecked());
    EXPECT_FALSE(f.chkAutoBright->isChecked());
    EXPECT_EQ(f.cmbColorSpace->currentText(), "SRGB");
    EXPECT_EQ(f.cmbHighlight->currentText(), "Clip");
    EXPECT_EQ(f.cmbInterpolation->currentText(), "Linear");
    // The controls that changed reload the preview, as a change by hand does.
    EXPECT_TRUE(f.tmrReload->isActive());
    fireReloadTimer(f);
    EXPECT_EQ(f.edtDimensions->text(), "64 x 48");
    // The default gamma slider of 45 gives 100 / 45, about 2.222.
    EXPECT_NEAR(f.previewParams().RAW_Gamma, 2.222, 0.001);
  });
}

// The reload is debounced: three edits inside the 500 ms interval restart one timer, and a single
// decode follows. Size item 2 halves 64 x 48 to 32 x 24, and brightness 15 becomes 1.5.
TEST_F(RawImportTest, QuickChangesDecodeOnceWhenTheTimerRunsOut) {
  open(dng("shot.dng"), [&](TFormRAWImport& f) {
    waitForPreview(f);
    QSignalSpy decoded(f.loader, &RawPreviewLoader::loaded);
    EXPECT_EQ(f.tmrReload->interval(), 500);
    f.chkFourColorRGB->click();
    f.trkBright->setValue(15);
    f.cmbSize->setCurrentIndex(2);
    EXPECT_TRUE(f.tmrReload->isActive());
    EXPECT_FALSE(f.loader->busy());  // nothing decodes before the timer runs out
    // Pending events alone do not start a decode; the dimensions keep the old picture until the
    // timer fires.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.edtDimensions->text(), "64 x 48");
    fireReloadTimer(f);
    EXPECT_EQ(decoded.count(), 1);
    EXPECT_FALSE(f.tmrReload->isActive());
    EXPECT_EQ(f.edtDimensions->text(), "32 x 24");
    EXPECT_TRUE(f.previewParams().RAW_FourColorRGB);
    EXPECT_DOUBLE_EQ(f.previewParams().RAW_Bright, 1.5);
  });
}

// Each engine item enables its own set of controls: auto brightness only for LibRaw, the listed
// group for LibRaw and Legacy, and neither for WIC. The cases run in order, so each switch starts
// from the previous engine.
TEST_F(RawImportTest, TheEngineDecidesWhichControlsAreEnabled) {
  struct Case {
    int item;
    RawEngine engine;
    bool autoBright;
    bool others;  // gamma, four colours, quick interpolation, white balance, colours, colour space
  };
  const Case cases[] = {
      {1, RawEngine::WIC, false, false},
      {2, RawEngine::Legacy, false, true},
      {0, RawEngine::LibRaw, true, true},
  };
  open(dng("shot.dng"), [&](TFormRAWImport& f) {
    waitForPreview(f);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.item);
      f.cmbEngine->setCurrentIndex(c.item);
      fireReloadTimer(f);
      EXPECT_EQ(rawEngine(), c.engine);
      EXPECT_EQ(f.chkAutoBright->isEnabled(), c.autoBright);
      for (const char* name : {"lblGamma", "trkGamma", "chkFourColorRGB", "chkQuickInterpolate", "chkUseCameraWB",
                               "chkUseAutoWB", "chkAutoAdjustColors", "lblColorSpace", "cmbColorSpace"})
        EXPECT_EQ(f.findChild<QWidget*>(name)->isEnabled(), c.others) << name;
      // Whatever the engine, the rest stays at hand.
      EXPECT_TRUE(f.trkGammaSlope->isEnabled());
      EXPECT_TRUE(f.cmbInterpolation->isEnabled());
      // Switching engines reloads the same file at full size, so the dimensions stay 64 x 48.
      EXPECT_EQ(f.edtDimensions->text(), "64 x 48");
    }
  });
}

// Cancel (Button2) hides the dialog, and CreateEditorTab returns nullptr with no tab opened. The
// slider, check box and engine choices survive to the next showing, while the size and the
// metadata fields are reset for each file.
TEST_F(RawImportTest, CancelOpensNothingAndKeepsTheSettingsForTheNextFile) {
  const QString first = dng("first.dng");
  EXPECT_EQ(open(first,
                 [&](TFormRAWImport& f) {
                   waitForPreview(f);
                   f.trkGamma->setValue(60);
                   f.chkUseAutoWB->setChecked(false);
                   f.cmbSize->setCurrentIndex(2);
                   f.cmbEngine->setCurrentIndex(2);
                   fireReloadTimer(f);
                   f.Button2->click();
                   EXPECT_FALSE(f.isVisible());
                 }),
            nullptr);
  EXPECT_EQ(window().tabCount(), 0);

  open(dng("second.dng"), [&](TFormRAWImport& f) {
    EXPECT_EQ(f.trkGamma->value(), 60);
    EXPECT_FALSE(f.chkUseAutoWB->isChecked());
    EXPECT_EQ(f.cmbEngine->currentIndex(), 2);
    EXPECT_EQ(f.cmbSize->currentText(), "Full size RAW");  // the size starts over at every showing
    EXPECT_EQ(f.edtDimensions->text(), "");                // nothing of the previous file
    waitForPreview(f);
    EXPECT_EQ(f.edtDimensions->text(), "64 x 48");
    // Gamma 60 carried over gives 100 / 60, and the size reset to full means no half-size decode.
    EXPECT_DOUBLE_EQ(f.previewParams().RAW_Gamma, 100.0 / 60);
    EXPECT_FALSE(f.previewParams().RAW_HalfSize);
    f.Button1->click();
  });
  EXPECT_EQ(window().tabCount(), 1);
}

// Size items are 0 thumbnail, 1 embedded JPEG, 2 half and 3 full. Setting gamma to 49 and then 50
// guarantees a changed value, giving 100 / 50 = 2.0 in the opened version. Five cases leave five
// tabs.
TEST_F(RawImportTest, OpenLoadsTheFileWithTheChosenSettings) {
  const QString plain = dng("plain.dng");
  DngOptions withPreview;
  withPreview.jpegPreview = true;
  const QString previewed = dng("previewed.dng", withPreview);
  struct Case {
    int size;  // item of the size list
    bool waitForTheTimer;
    // A reference is enough because plain and previewed outlive the cases array.
    const QString& file;
    QSize picture;
  };
  const Case cases[] = {
      {2, true, plain, {32, 24}},       // half size
      {2, false, plain, {32, 24}},      // chosen just before "Open": it counts all the same
      {3, true, plain, {64, 48}},       // full size
      {0, true, plain, {16, 12}},       // the thumbnail
      {1, false, previewed, {40, 30}},  // the embedded preview
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    VersionView* view = open(c.file, [&](TFormRAWImport& f) {
      waitForPreview(f);
      f.trkGamma->setValue(49);
      f.trkGamma->setValue(50);
      f.cmbSize->setCurrentIndex(c.size);
      // Without firing the timer, Open still applies the size chosen last, even though the preview
      // was never reloaded with it.
      if (c.waitForTheTimer) {
        fireReloadTimer(f);
        EXPECT_EQ(f.edtDimensions->text(), QString("%1 x %2").arg(c.picture.width()).arg(c.picture.height()));
      }
      f.Button1->click();
      EXPECT_EQ(f.Tag, 1);
    });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(pictureOf(view), c.picture);
    EXPECT_DOUBLE_EQ(view->version().IO.RAW_Gamma, 2.0);
    EXPECT_EQ(view->version().IO.RAW_HalfSize, c.size == 2);
    EXPECT_EQ(view->version().IO.GetThumbnail, c.size == 0);
    // Only the chosen size sets its flag: half size, thumbnail or embedded JPEG, with all three
    // false for full size.
    EXPECT_EQ(view->version().IO.RAW_GetEmbeddedJpeg, c.size == 1);
  }
  EXPECT_EQ(window().tabCount(), 5);
}

// The file is cut to 400 bytes so that decoding fails. The message depends on the engine, and in
// each case the dialog closes itself and nothing is opened.
TEST_F(RawImportTest, AFileThatCannotBeDecodedIsNotOpened) {
  QByteArray damaged = makeDng();
  damaged.truncate(400);
  const QString path = root_.filePath("damaged.dng");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(damaged);
  file.close();
  struct Case {
    RawEngine engine;
    QString message;
  };
  const Case cases[] = {
      {RawEngine::Auto, "This image could not be loaded."},
      {RawEngine::WIC, "This image could not be loaded via WIC. Use the LibRaw option for wider Camera support."},
  };
  for (const Case& c : cases) {
    // Cleared per case so that each case sees only its own message.
    prompter_.asked.clear();
    setRawEngine(c.engine);
    bool closed = false;
    // The handler does nothing but wait up to 20 seconds for the dialog to hide itself after the
    // failed decode.
    EXPECT_EQ(open(path, [&](TFormRAWImport& f) { closed = QTest::qWaitFor([&] { return !f.isVisible(); }, 20000); }),
              nullptr);
    EXPECT_TRUE(closed);  // the dialog does not stay open
    EXPECT_EQ(prompter_.asked, QStringList{c.message});
  }
  EXPECT_EQ(window().tabCount(), 0);
}

// The file is overwritten with text while the dialog is open, so only the reload fails. The
// failure is reported, the dialog stays, and the 64-pixel preview and its dimensions are kept.
TEST_F(RawImportTest, AFailureAfterAChangeKeepsTheDialogAndThePreviousPreview) {
  const QString path = dng("shot.dng");
  open(path, [&](TFormRAWImport& f) {
    waitForPreview(f);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture in here");
    file.close();
    f.cmbSize->setCurrentIndex(2);
    fireReloadTimer(f);
    EXPECT_EQ(prompter_.asked, QStringList{"This image could not be loaded."});
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.ImageEnView1->layers()->background()->bitmap.width(), 64);
    EXPECT_EQ(f.edtDimensions->text(), "64 x 48");
  });
}

TEST_F(RawImportTest, ToolButtonsTurnThePreviewAndChooseTheMouseInteraction) {
  open(dng("shot.dng"), [&](TFormRAWImport& f) {
    waitForPreview(f);
    // This is a reference to the shown bitmap, read again after each click, so the checks see
    // rotations done in place on the same background layer.
    const Bitmap& shown = f.ImageEnView1->layers()->background()->bitmap;
    f.SpeedButton2->click();
    // SpeedButton2 turns 64 x 48 into 48 x 64; two more clicks on SpeedButton1 leave the portrait
    // size again.
    EXPECT_EQ(QSize(shown.width(), shown.height()), QSize(48, 64));
    f.SpeedButton1->click();
    f.SpeedButton1->click();
    EXPECT_EQ(QSize(shown.width(), shown.height()), QSize(48, 64));
    EXPECT_NE(dynamic_cast<HandTool*>(f.ImageEnView1->tool()), nullptr);
    // SpeedButton3 selects the zoom tool and stays checked; SpeedButton4 returns to the hand tool,
    // which is also the starting tool, and unchecks it.
    f.SpeedButton3->click();
    EXPECT_NE(dynamic_cast<ZoomTool*>(f.ImageEnView1->tool()), nullptr);
    EXPECT_TRUE(f.SpeedButton3->isChecked());
    f.SpeedButton4->click();
    EXPECT_NE(dynamic_cast<HandTool*>(f.ImageEnView1->tool()), nullptr);
    EXPECT_FALSE(f.SpeedButton3->isChecked());
  });
}

// The form is created before the German table loads, so the texts must be applied at each showing,
// not only at construction. The French showing also checks that retranslating leaves exactly three
// engine items.
TEST_F(RawImportTest, TextsAreTranslatedAtEveryShowing) {
  const QString path = dng("shot.dng");
  form();
  LoadTranslationTable(QStringLiteral(LUMO_SOURCE_DIR "/data"), "de");
  open(path, [&](TFormRAWImport& f) {
    EXPECT_EQ(f.windowTitle(), "RAW importieren");
    EXPECT_EQ(f.Button3->text(), "Standardwerte");
    EXPECT_EQ(f.cmbSize->currentText(), "RAW volle Größe");
    EXPECT_EQ(f.SpeedButton4->toolTip(), "Verschieben");
    waitForPreview(f);
  });
  LoadTranslationTable(QStringLiteral(LUMO_SOURCE_DIR "/data"), "fr");
  open(path, [&](TFormRAWImport& f) {
    EXPECT_EQ(f.Button3->text(), "Valeurs par défaut");
    EXPECT_EQ(f.cmbEngine->count(), 3);
    waitForPreview(f);
  });
}

}  // namespace
}  // namespace lumo
