// The File menu's new, save, rewrite and export commands, driven through the window.
#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "support/WindowFixture.h"
#include "app/CloseTabSheet.h"
#include "app/LumoraMainForm.h"
#include "core/MainActions.h"
#include "core/VersionView.h"
#include "document/Document.h"
#include "document/ProjectFile.h"
#include "engine/io/ImageFile.h"
#include "engine/io/ImageInfo.h"
#include "filecommands/FileCommands.h"

namespace lumo {
namespace {

class FileCommandsTest : public WindowTest {
 protected:
  // Looks an action up by its object name in the window's action set.
  QAction* act(const char* name) { return window().actions().action(name); }
  // The tests read the "Tag" property as the outcome of the last run: 1 after success, 0 after a
  // cancel or failure.
  int tag(const char* name) { return act(name)->property("Tag").toInt(); }
  // Opens the path in a new editor tab and returns that tab's view.
  VersionView* open(const QString& path) { return window().CreateEditorTab(path, false); }

  // A picture of seeded noise, so that lossy and lossless writers give different sizes.
  QString noisePicture(const QString& name) {
    // The fixed seed 7 gives the same noise on every run. The red and green ramps (x*4 up to 252,
    // y*5 up to 235) under random blue make lossy and lossless writers differ in size.
    QImage image(64, 48, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, random.bounded(256)));
    const QString path = root_.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }

  // Whether the progress bar showed a value inside its range while `run` ran, and is
  // empty again after it.
  bool barMovedAndEmptied(const std::function<void()>& run) {
    // Without a bar named ProgressBar1 the answer is false, so a missing bar fails the check.
    auto* bar = window().findChild<QProgressBar*>("ProgressBar1");
    if (!bar) return false;
    bool between = false;
    // Records whether any value strictly inside the range appeared: with maximum 100, a value of
    // 50 counts, while 0 or 100 do not.
    const QMetaObject::Connection watch = QObject::connect(
        bar, &QProgressBar::valueChanged, bar, [&](int value) { between |= value > 0 && value < bar->maximum(); });
    run();
    QObject::disconnect(watch);
    // Both conditions must hold: movement during the run, and a value of 0 afterwards.
    return between && bar->value() == 0;
  }

  // A second version beside the active one, named `name`.
  VersionView* addVersion(const QString& name) {
    Document* document = window().activeDocument();
    // Copies the current version, renames it and appends it to the same document, then returns the
    // view made for the copy.
    Version copy = document->current()->version();
    copy.VersionName = name;
    return window().viewOf(document->append(std::move(copy)));
  }
};

// Accepts a dialog after `fill` has set its controls.
std::function<int(QDialog&)> accepting(std::function<void(QDialog&)> fill = {}) {
  // The dialog is never shown; `fill` sets its controls, then the result reports Accepted.
  return [fill](QDialog& dialog) {
    if (fill) fill(dialog);
    return int(QDialog::Accepted);
  };
}

// Each variant name becomes "_name" before the last extension. '/', '\', ':', '<', '>', '|', '"',
// '*' and '?' turn into '_' while dots stay. So "..\x:<y>|"*?" gives ".._x__y_____", and "a/b"
// cannot reach a subfolder.
TEST(FileNames, VariantNamesStayInTheChosenFolder) {
  EXPECT_EQ(variantFileName("/d/pic.png", "Original"), "/d/pic_Original.png");
  EXPECT_EQ(variantFileName("/d/pic.png", "a/b"), "/d/pic_a_b.png");
  EXPECT_EQ(variantFileName("/d/pic.png", "..\\x:<y>|\"*?"), "/d/pic_.._x__y_____.png");
  EXPECT_EQ(variantFileName("/d/my.pic.tif", "BW"), "/d/my.pic_BW.tif");
  // A "description|pattern" filter turns into Qt's "description (pattern)" form, and the extension
  // is read back from inside the parentheses.
  EXPECT_EQ(fileDialogFilter("LMRD - Lumora|*.lmrd"), "LMRD - Lumora (*.lmrd)");
  EXPECT_EQ(filterExtension("JPG - JPG/JPEG Format (*.jpg)"), "jpg");
}

TEST_F(FileCommandsTest, SaveWritesInPlaceOnlyForTheExactProjectExtension) {
  struct Case {
    const char* name;
    bool asks;
  };
  // Only the exact lower-case project extension is saved in place; an image and an upper-case
  // "LMRD" project both ask for a name.
  for (const Case c : {Case{"pic.jpg", true}, Case{"doc.lmrd", false}, Case{"doc.LMRD", true}}) {
    SCOPED_TRACE(c.name);
    const QString path = root_.filePath(c.name);
    // The project files are made by saving a version opened from source.png, then closing that
    // tab, so the tested tab opens a real project.
    if (QFileInfo(path).suffix().compare("lmrd", Qt::CaseInsensitive) == 0) {
      Version version = open(picture("source.png"))->version();
      ASSERT_EQ(saveProjectFile(path, {&version}), QString());
      window().actions().action("ActionClose")->trigger();
    } else {
      QImage image(20, 10, QImage::Format_RGB32);
      image.fill(Qt::green);
      ASSERT_TRUE(image.save(path, "JPG"));
    }
    VersionView* view = open(path);
    ASSERT_TRUE(view);
    view->model().setVersionName("Edited");
    view->model().setModified(true);
    prompter_.fileCaptions.clear();
    // Each case gets its own chosen name, for example chosen_jpg.lmrd, so no case reads another's
    // file.
    const QString chosen = root_.filePath(QString("chosen_%1.lmrd").arg(QFileInfo(path).suffix()));
    prompter_.fileNames = {chosen};
    act("ActionSave")->trigger();
    EXPECT_EQ(tag("ActionSave"), 1);
    // fileCaptions records every file-name question, so its size tells whether saving asked.
    EXPECT_EQ(prompter_.fileCaptions.size(), c.asks ? 1 : 0);
    const QString written = c.asks ? chosen : path;
    const ProjectLoadResult result = loadProjectFile(written);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    ASSERT_EQ(result.versions.size(), 1u);
    EXPECT_EQ(result.versions[0].VersionName, "Edited");
    // After saving, the tab takes the written file's name and counts as unmodified.
    EXPECT_EQ(view->TheFileName(), written);
    EXPECT_FALSE(view->isModified());
    window().actions().action("ActionClose")->trigger();
  }
}

TEST_F(FileCommandsTest, SaveAsCancelledOrFailingLeavesTheTagAtZero) {
  VersionView* view = open(picture("pic.png"));
  // An empty list of file names answers the save dialog as cancelled.
  prompter_.fileNames = {};
  act("ActionSaveAs")->trigger();
  EXPECT_EQ(tag("ActionSaveAs"), 0);
  // With no folder remembered, the dialog starts at the bare base name "pic".
  EXPECT_EQ(prompter_.fileStarts.value(0), "pic");  // no folder remembered yet
  // The folder does not exist, so writing fails: one error message, tag 0, and the tab keeps its
  // old name.
  prompter_.fileNames = {root_.filePath("missing/folder/doc.lmrd")};
  act("ActionSaveAs")->trigger();
  EXPECT_EQ(tag("ActionSaveAs"), 0);
  EXPECT_EQ(prompter_.asked.size(), 1);  // the error
  EXPECT_EQ(view->TheFileName(), root_.filePath("pic.png"));
  // A name typed without extension gets the project's.
  prompter_.fileNames = {root_.filePath("typed")};
  act("ActionSaveAs")->trigger();
  EXPECT_EQ(tag("ActionSaveAs"), 1);
  EXPECT_EQ(view->TheFileName(), root_.filePath("typed.lmrd"));
  EXPECT_EQ(window().recentFiles().paths().value(0), root_.filePath("typed.lmrd"));
  EXPECT_EQ(window().settings().fSaveFile_RecentFolder, root_.path());
  act("ActionSaveAs")->trigger();
  // Once a save has succeeded, the next dialog starts from the folder and base name root/typed,
  // with no extension.
  EXPECT_EQ(prompter_.fileStarts.last(), root_.filePath("typed"));
}

TEST_F(FileCommandsTest, ClosingQuestionAnsweredYesSavesAndClosesOrKeepsTheTab) {
  // The same close runs twice: once with the save dialog answered, and once with it cancelled.
  for (const bool saved : {true, false}) {
    SCOPED_TRACE(saved ? "saved" : "save dialog cancelled");
    open(picture("pic.png"))->model().setModified(true);
    const QString target = root_.filePath("closed.lmrd");
    QFile::remove(target);
    // mbYes answers the close question with yes, which leads to the save dialog, answered with
    // `target` or cancelled.
    prompter_.answers = {mbYes};
    prompter_.fileNames.clear();
    if (saved) prompter_.fileNames = {target};
    act("ActionClose")->trigger();
    // Deferred deletions are flushed so that tabCount is read after a closed tab is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window().tabCount(), saved ? 0 : 1);
    EXPECT_EQ(QFileInfo::exists(target), saved);
    if (!saved) {
      // Clearing the modified flag lets the leftover tab close without another question before the
      // next round.
      window().ActiveImageEnView()->model().setModified(false);
      act("ActionClose")->trigger();
    }
  }
}

TEST_F(FileCommandsTest, ExportVariantsWritesOneFilePerVersionAndAsksBeforeRewriting) {
  // The versions are Original, BW and a/b, which become pic_Original.png, pic_BW.png and
  // pic_a_b.png beside the chosen out/pic.png.
  open(picture("pic.png", 40, 30, Qt::red));
  addVersion("BW");
  addVersion("a/b");
  const QString chosen = root_.filePath("out/pic.png");
  ASSERT_TRUE(QDir(root_.path()).mkpath("out"));
  // An earlier export of "Original" that the answer No keeps.
  QFile earlier(root_.filePath("out/pic_Original.png"));
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("kept");
  earlier.close();

  prompter_.fileNames = {chosen};
  prompter_.dialogs = {accepting()};
  // Only pic_Original.png exists yet, so exactly one rewrite question is asked and it is answered
  // No.
  prompter_.answers = {mbNo};
  act("ActionExportVersions")->trigger();
  EXPECT_EQ(tag("ActionExportVersions"), 1);
  ASSERT_EQ(prompter_.asked.size(), 1);
  EXPECT_EQ(prompter_.asked[0], "File \"pic_Original.png\" already exists. Rewrite?");
  QFile kept(root_.filePath("out/pic_Original.png"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "kept");
  for (const char* name : {"out/pic_BW.png", "out/pic_a_b.png"}) {
    Bitmap image;
    IOParams params;
    EXPECT_TRUE(loadImageFile(root_.filePath(name), image, params, nullptr)) << name;
    EXPECT_EQ(image.width(), 40);
  }
  // The "/" in "a/b" must not make a file or folder named pic_a.
  EXPECT_FALSE(QFileInfo::exists(root_.filePath("out/pic_a")));

  // Yes rewrites every existing file.
  prompter_.asked.clear();
  prompter_.fileNames = {chosen};
  prompter_.dialogs = {accepting()};
  // All three files exist after the first run, so three questions come, each answered Yes.
  prompter_.answers = {mbYes, mbYes, mbYes};
  act("ActionExportVersions")->trigger();
  EXPECT_EQ(prompter_.asked.size(), 3);
  Bitmap image;
  IOParams params;
  EXPECT_TRUE(loadImageFile(root_.filePath("out/pic_Original.png"), image, params, nullptr));
  // The chosen extension is stored with its dot, and the folder is stored without the file name.
  EXPECT_EQ(window().settings().fSaveFile_RecentExtension, ".png");
  EXPECT_EQ(window().settings().fSaveFile_RecentFolder, root_.filePath("out"));
}

TEST_F(FileCommandsTest, ExportVariantsCancelledStillStoresTheFormatSettings) {
  window().settings().fPNG_Compression = 2;
  open(picture("pic.png"));
  // No file name is queued, so the Export As dialog is cancelled, yet the tag stays 0 and
  // PNG_Compression is still written to the store.
  act("ActionExportVersions")->trigger();
  EXPECT_EQ(prompter_.fileCaptions, QStringList{"Export As"});
  EXPECT_EQ(tag("ActionExportVersions"), 0);
  EXPECT_EQ(store().readInt("PNG_Compression"), 2);
}

// Each option of the format page reaches the written file.
TEST_F(FileCommandsTest, ExportOptionsReachTheWrittenFile) {
  struct Case {
    const char* extension;
    const char* option;
    double low, high;  // two settings of the option
    // What the file says about the option, to be told apart for low and high.
    std::function<double(const QString& path)> measure;
    bool fewColours = false;  // run-length BMP takes at most 256 colours
  };
  // Wraps a reader of one IOParams field into a measure that loads the written file and returns
  // that field as a double.
  const auto loaded = [](auto field) {
    return [field](const QString& path) {
      Bitmap image;
      IOParams params;
      EXPECT_TRUE(loadImageFile(path, image, params, nullptr)) << path.toStdString();
      return double(field(params));
    };
  };
  // Measures file size, for options that only show up in how large the output is.
  const auto size = [](const QString& path) { return double(QFileInfo(path).size()); };
  // Low and high are ordered so that size grows from low to high: PNG level 9 compresses more than
  // level 0, and the lower JPEG 2000 rate and WebP quality give smaller files.
  const Case cases[] = {
      {"jpg", "JPEG_Quality", 30, 95, [](const QString& p) { return double(estimateJpegQualityOfFile(p)); }},
      {"png", "PNG_Compression", 9, 0, size},
      {"png", "DpiX", 72, 300, loaded([](const IOParams& p) { return p.DpiX; })},
      {"bmp", "BMP_Compression", 0, 1, loaded([](const IOParams& p) { return int(p.BMP_Compression); }), true},
      {"tif", "TIFF_Compression", int(TiffCompression::LZW), int(TiffCompression::ZIP),
       loaded([](const IOParams& p) { return int(p.TIFF_Compression); })},
      {"pcx", "PCX_Compression", 0, 1, loaded([](const IOParams& p) { return int(p.PCX_Compression); })},
      {"jp2", "J2000_Rate", 0.05, 1.0, size},
      {"webp", "WEBP_Quality", 10, 100, size},
      {"dicom", "DICOM_Compression", int(DicomCompression::Uncompressed), int(DicomCompression::RLE),
       loaded([](const IOParams& p) { return int(p.DICOM_Compression); })},
  };
  // Noise is used for the size-based options; run-length BMP gets the plain picture, which has few
  // enough colours.
  const QString noise = noisePicture("noise.png"), plain = picture("plain.png");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " " + c.option);
    open(c.fewColours ? plain : noise);
    double measured[2];
    for (int i = 0; i < 2; ++i) {
      const double value = i ? c.high : c.low;
      const QString target = root_.filePath(QString("out%1.%2").arg(i).arg(c.extension));
      prompter_.fileNames = {target};
      // The option's control is found by an object name equal to the option key. A combo box
      // selects the item whose data equals the value; a spin box takes the value directly.
      prompter_.dialogs = {accepting([&](QDialog& page) {
        QWidget* control = page.findChild<QWidget*>(c.option);
        ASSERT_TRUE(control);
        if (auto* box = qobject_cast<QComboBox*>(control)) box->setCurrentIndex(box->findData(int(value)));
        else if (auto* spin = qobject_cast<QSpinBox*>(control)) spin->setValue(int(value));
        else if (auto* real = qobject_cast<QDoubleSpinBox*>(control)) real->setValue(value);
      })};
      act("ActionExportAs")->trigger();
      ASSERT_EQ(tag("ActionExportAs"), 1) << prompter_.asked.join("; ").toStdString();
      EXPECT_EQ(prompter_.dialogsShown.last(), "FormatOptions");
      measured[i] = c.measure(target);
    }
    // Size-measured cases are detected by the stored lambda type and must grow by more than 5%: a
    // low file of 1000 bytes needs a high file above 1050.
    if (c.measure.target_type() == typeid(size)) {
      EXPECT_LT(measured[0] * 1.05, measured[1]);
    } else if (std::string(c.option) == "JPEG_Quality") {
      EXPECT_NEAR(measured[0], c.low, 2);
      EXPECT_NEAR(measured[1], c.high, 2);
    } else {
      EXPECT_EQ(measured[0], c.low);
      EXPECT_EQ(measured[1], c.high);
    }
  }
  // The last chosen JPEG quality became the setting and was stored.
  EXPECT_EQ(window().settings().fJPEG_Quality, 95);
  EXPECT_EQ(store().readInt("JPEG_Quality"), 95);
}

TEST_F(FileCommandsTest, ExportOptionsPageCancelledWritesNothing) {
  open(picture("pic.png"));
  prompter_.fileNames = {root_.filePath("out.jpg")};
  // No dialog answer is queued, so the format options page counts as cancelled and no file
  // appears.
  act("ActionExportAs")->trigger();
  EXPECT_EQ(prompter_.dialogsShown, QStringList{"FormatOptions"});
  EXPECT_EQ(tag("ActionExportAs"), 0);
  EXPECT_FALSE(QFileInfo::exists(root_.filePath("out.jpg")));
}

TEST_F(FileCommandsTest, RewriteOverwritesTheImageFileWithTheFormatSettings) {
  const QString path = noisePicture("noise.png");
  const qint64 before = QFileInfo(path).size();
  VersionView* view = open(path);
  ASSERT_TRUE(act("ActionRewrite")->isEnabled());
  // Level 0 stores the noise uncompressed, so the rewritten file must be larger than the one
  // written by QImage::save.
  window().settings().fPNG_Compression = 0;
  act("ActionRewrite")->trigger();
  EXPECT_EQ(tag("ActionRewrite"), 1);
  EXPECT_GT(QFileInfo(path).size(), before);
  EXPECT_TRUE(prompter_.fileCaptions.isEmpty());
  // The setting reaches the version's own IO parameters as well as the file.
  EXPECT_EQ(view->version().IO.PNG_Compression, 0);

  // A project whose extension is spelt otherwise is offered for rewriting, but a single
  // flattened image must not replace its versions.
  const QString project = root_.filePath("SET.LMRD");
  ASSERT_EQ(saveProjectFile(project, {&view->version()}), QString());
  QFile file(project);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  file.close();
  open(project);
  ASSERT_TRUE(act("ActionRewrite")->isEnabled());
  act("ActionRewrite")->trigger();
  // Rewrite refuses here: tag 0, one message, and the project's bytes stay identical.
  EXPECT_EQ(tag("ActionRewrite"), 0);
  EXPECT_EQ(prompter_.asked.size(), 1);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), bytes);
}

TEST_F(FileCommandsTest, NewRefusesSizesOutsideTheRangeAndMakesTheImageOtherwise) {
  // Builds a dialog answer with a title, width, height and body index; body 1 gives a white
  // background in the case below.
  const auto fill = [](const QString& width, const QString& height, int body) {
    return accepting([=](QDialog& dialog) {
      dialog.findChild<QLineEdit*>("edtTitle")->setText("Poster");
      dialog.findChild<QLineEdit*>("edtWidth")->setText(width);
      dialog.findChild<QLineEdit*>("edtHeight")->setText(height);
      dialog.findChild<QComboBox*>("cbBody")->setCurrentIndex(body);
    });
  };
  struct Case {
    const char* width;
    const char* height;
  };
  // Zero, negative, non-numeric, too wide, too large an area and overflowing input are each
  // refused.
  for (const Case c : {Case{"0", "10"}, Case{"10", "-5"}, Case{"abc", "10"}, Case{"100000", "10"},
                       Case{"60000", "60000"}, Case{"99999999999", "1"}}) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height);
    prompter_.asked.clear();
    prompter_.dialogs = {fill(c.width, c.height, 1)};
    act("ActionNew")->trigger();
    // Each refusal shows one message, opens no tab and leaves the remembered width at its earlier
    // 1024.
    EXPECT_EQ(prompter_.asked.size(), 1);
    EXPECT_EQ(window().tabCount(), 0);
    EXPECT_EQ(window().settings().fNewImageWidth, 1024);
  }
  prompter_.dialogs = {fill("64", "48", 1)};
  act("ActionNew")->trigger();
  ASSERT_EQ(window().tabCount(), 1);
  EXPECT_EQ(prompter_.dialogsShown.last(), "FormNewImage");
  const VersionView* view = window().ActiveImageEnView();
  const auto* background = view->version().Layers.background();
  ASSERT_TRUE(background);
  EXPECT_EQ(background->bitmap.width(), 64);
  EXPECT_EQ(background->bitmap.height(), 48);
  // Last row, last pixel (offset 63*3 in row 47): its first byte is 0xFF, as expected for the
  // white body.
  EXPECT_EQ(background->bitmap.scanline(47)[63 * 3], 0xFF);  // white body
  EXPECT_EQ(view->TheFileName(), "Poster");
  EXPECT_EQ(window().settings().fNewImageWidth, 64);
  EXPECT_EQ(window().settings().fNewImageBodyType, 1);
  // Cancelling creates nothing.
  act("ActionNew")->trigger();
  EXPECT_EQ(window().tabCount(), 1);

  // A custom body takes the colour chosen with the colour button, which only that body
  // enables; the button asks the program's colour question.
  prompter_.dialogs = {accepting([](QDialog& dialog) {
    auto* button = dialog.findChild<QPushButton*>("btnColor");
    EXPECT_FALSE(button->isEnabled());
    dialog.findChild<QComboBox*>("cbBody")->setCurrentIndex(2);
    ASSERT_TRUE(button->isEnabled());
    button->click();
  })};
  // The queued colour answers the question that the button's click asks.
  prompter_.colors = {rgbColor(0, 0, 255)};
  act("ActionNew")->trigger();
  ASSERT_EQ(window().tabCount(), 2);
  const uint8_t* pixel = window().ActiveImageEnView()->version().Layers.background()->bitmap.scanline(0);
  // Pixel bytes are stored blue, green, red, so rgbColor(0, 0, 255) shows up as 0xFF, 0, 0.
  EXPECT_EQ(pixel[0], 0xFF);  // blue, green, red
  EXPECT_EQ(pixel[1], 0x00);
  EXPECT_EQ(pixel[2], 0x00);
  EXPECT_EQ(window().settings().fNewImageCustomBodyColor, rgbColor(0, 0, 255));
}

TEST_F(FileCommandsTest, RecentEntriesOpenKeepMissingFilesAndClear) {
  const QString kept = picture("kept.png");
  const QString gone = picture("gone.png");
  open(gone);
  open(kept);
  window().ActiveImageEnView()->model().setModified(false);
  QFile::remove(gone);
  QMenu* menu = window().actions().recentMenu();
  QStringList lines;
  for (QAction* item : menu->actions()) lines << (item->isSeparator() ? "-" : item->text());
  // The newest entry comes first: kept.png was opened last. The missing gone.png is still listed.
  EXPECT_EQ(lines, QStringList({kept, gone, "-", "Clear Recent Items"}));

  const int tabs = window().tabCount();
  // Item 1 is gone.png.
  menu->actions().at(1)->trigger();  // the vanished file: a message, no tab, the entry stays
  EXPECT_EQ(prompter_.asked, QStringList{"The file \"gone.png\" no longer exists at the specified path."});
  EXPECT_EQ(window().tabCount(), tabs);
  EXPECT_EQ(window().recentFiles().paths(), QStringList({kept, gone}));

  // Item 0 is kept.png, which still exists, so it opens one more tab.
  window().actions().recentMenu()->actions().at(0)->trigger();
  EXPECT_EQ(window().tabCount(), tabs + 1);

  // The last item is "Clear Recent Items".
  window().actions().recentMenu()->actions().last()->trigger();
  EXPECT_TRUE(window().recentFiles().paths().isEmpty());
  ASSERT_EQ(window().actions().recentMenu()->actions().size(), 2);  // the separator and "Clear Recent Items"
}

TEST_F(FileCommandsTest, DuplicateMakesADocumentOfTheActiveVersionAlone) {
  open(picture("three.png", 40, 30, Qt::blue));
  addVersion("BW");
  VersionView* shown = addVersion("Warm");
  // Show the third version and change it, so its state is what must travel.
  window().activeDocument()->setCurrent(&shown->model());
  shown->model().setModified(true);
  // The pixels are taken before duplicating so they can be compared with the copy's first layer.
  const Bitmap pixels = static_cast<const ImageLayer&>(shown->version().Layers.at(0)).bitmap;

  act("ActionImageDuplicate")->trigger();
  ASSERT_EQ(window().tabCount(), 2);
  VersionView* copy = window().ActiveImageEnView();
  ASSERT_NE(copy, shown);
  EXPECT_EQ(window().activeDocument()->count(), 1);
  // The copy is named by base name only, with no folder or extension.
  EXPECT_EQ(copy->TheFileName(), "three");  // a new document: no folder, no extension
  EXPECT_TRUE(copy->isModified());
  const auto& layer = static_cast<const ImageLayer&>(copy->version().Layers.at(0));
  EXPECT_EQ(layer.bitmap.width(), 40);
  EXPECT_TRUE(layer.bitmap.samePixels(pixels));
  // The " *" in the caption marks the copy as modified.
  EXPECT_EQ(window().tabAt(1)->caption(), "three *");
  // A new document has no file behind it, so Rewrite is disabled.
  EXPECT_FALSE(act("ActionRewrite")->isEnabled());
  // The source is untouched.
  EXPECT_EQ(versionViews(window(), 0).size(), 3u);
}

// A tab that does not hold its whole file never writes over it: saving asks for a name,
// whether the file could not be read at all, was a damaged picture, a project read in
// part, or the tab is a copy of a project.
TEST_F(FileCommandsTest, SavingATabThatDoesNotHoldItsWholeFileAsksForANameAndKeepsTheFile) {
  // Returns an empty array when the file cannot be opened.
  const auto bytesOf = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const auto writeBytes = [](const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  };
  // A project of two versions, and the same cut short inside its second version.
  open(noisePicture("noise.png"));
  VersionView* second = addVersion("BW");
  const QString project = root_.filePath("two.lmrd"), damagedProject = root_.filePath("damaged.lmrd");
  ASSERT_EQ(saveProjectFile(project, {&window().activeVersion()->version(), &second->version()}), QString());
  // Dropping the last 40 bytes damages the second version, so only "Original" can be read.
  writeBytes(damagedProject, bytesOf(project).chopped(40));
  ASSERT_EQ(loadProjectFile(damagedProject).versions.size(), 1u);
  // A photo whose end is missing, and a file that is no picture at all.
  const QString damagedPhoto = root_.filePath("cut.jpg"), unreadable = root_.filePath("broken.png");
  Bitmap noise;
  IOParams read;
  ASSERT_TRUE(loadImageFile(root_.filePath("noise.png"), noise, read, nullptr));
  ASSERT_TRUE(saveImageFile(damagedPhoto, noise, read, nullptr));
  // Keeps the first 60% of the JPEG: a 10000-byte file keeps 6000 bytes.
  writeBytes(damagedPhoto, bytesOf(damagedPhoto).left(int(QFileInfo(damagedPhoto).size() * 6 / 10)));
  // A PNG signature followed by bytes that are not a picture.
  writeBytes(unreadable, "\x89PNG\r\n\x1a\n not really");
  act("ActionClose")->trigger();

  struct Case {
    const char* what;
    QString file;
    std::function<void()> make;  // opens the tab
    QString message;             // what opening says
    bool rewritable;
  } cases[] = {
      {"unreadable", unreadable, [&] { open(unreadable); }, "Unable to open file:\n" + unreadable, false},
      {"damaged photo", damagedPhoto, [&] { open(damagedPhoto); },
       "The file is damaged and part of the picture is missing.\n" + damagedPhoto, true},
      {"project read in part", damagedProject, [&] { open(damagedProject); },
       "The file \"damaged.lmrd\" is damaged. Only these variants could be read: \"Original\". Saving asks for a "
       "new name.",
       false},
      {"copy of a project", project, [&] {
         open(project);
         act("ActionImageDuplicate")->trigger();
       },
       QString(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray before = bytesOf(c.file);
    prompter_.asked.clear();
    c.make();
    if (c.message.isEmpty()) {
      EXPECT_TRUE(prompter_.asked.isEmpty());
    } else {
      ASSERT_EQ(prompter_.asked.size(), 1);
      EXPECT_TRUE(prompter_.asked[0].startsWith(c.message)) << prompter_.asked[0].toStdString();
    }
    // In every case the document must report that it does not hold its whole file.
    EXPECT_FALSE(window().activeDocument()->holdsWholeFile());
    EXPECT_EQ(act("ActionRewrite")->isEnabled(), c.rewritable);
    window().activeVersion()->setModified(true);
    for (const char* command : {"ActionSave", "ActionRewrite"}) {
      prompter_.fileCaptions.clear();
      // No file name is queued, so each name dialog is cancelled. Rewrite only asks when it is
      // enabled, and both commands leave tag 0.
      act(command)->trigger();  // the name dialog is cancelled
      if (std::string(command) == "ActionSave" || c.rewritable) {
        EXPECT_EQ(prompter_.fileCaptions.size(), 1) << command;
      }
      EXPECT_EQ(tag(command), 0) << command;
    }
    // Closing with "Yes" asks for a name as well; cancelled, the tab stays.
    prompter_.answers = {mbYes};
    prompter_.fileCaptions.clear();
    // Close returns false when the name dialog after "Yes" is cancelled; the file on disk is
    // unchanged.
    EXPECT_FALSE(window().tabAt(window().tabCount() - 1)->Close());
    EXPECT_EQ(prompter_.fileCaptions.size(), 1);
    EXPECT_EQ(bytesOf(c.file), before);
    // Saved under a name of the user's choice, the tab holds that file from then on.
    const QString chosen = root_.filePath(QString("chosen %1.lmrd").arg(c.what));
    prompter_.fileNames = {chosen};
    act("ActionSave")->trigger();
    EXPECT_EQ(tag("ActionSave"), 1);
    // After a save under a new name the document holds that file, and the source file still keeps
    // its old bytes.
    EXPECT_TRUE(window().activeDocument()->holdsWholeFile());
    EXPECT_EQ(window().activeDocument()->TheFileName(), chosen);
    EXPECT_EQ(bytesOf(c.file), before);
    while (window().tabCount() > 0) act("ActionClose")->trigger();
  }
}

// The format options chosen for an export reach every version, and nothing else does:
// each version keeps its own size and metadata.
TEST_F(FileCommandsTest, ExportCopiesOnlyTheChosenFormatOptionsIntoEachVersion) {
  // Export As and Export Versions must both copy only the chosen format option.
  for (const char* command : {"ActionExportAs", "ActionExportVersions"}) {
    SCOPED_TRACE(command);
    open(noisePicture("noise.png"));
    VersionView* other = addVersion("Small");
    // The second version gets its own size, camera and quality, which must survive the export
    // apart from the quality.
    IOParams& own = other->version().IO;
    own.Width = 32;
    own.Height = 24;
    own.EXIF_Make = "Own camera";
    own.EXIF_HasEXIFData = true;
    own.JPEG_Quality = 90;
    window().activeVersion()->version().IO.EXIF_Make = "Shown camera";
    prompter_.fileNames = {root_.filePath(QString("%1.jpg").arg(command))};
    prompter_.dialogs = {accepting([](QDialog& page) { page.findChild<QSpinBox*>("JPEG_Quality")->setValue(41); })};
    // Two Yes answers are queued for any rewrite questions the export asks.
    prompter_.answers = {mbYes, mbYes};
    act(command)->trigger();
    EXPECT_EQ(tag(command), 1);
    // Only JPEG_Quality changes to the chosen 41; width, height and EXIF fields keep the version's
    // own values.
    EXPECT_EQ(own.JPEG_Quality, 41);
    EXPECT_EQ(own.Width, 32);
    EXPECT_EQ(own.Height, 24);
    EXPECT_EQ(own.EXIF_Make, "Own camera");
    EXPECT_TRUE(own.EXIF_HasEXIFData);
    EXPECT_EQ(window().activeVersion()->version().IO.JPEG_Quality, 41);
    act("ActionClose")->trigger();
    // No answers a save question for the remaining tab, if one is asked, so the next round starts
    // without tabs.
    prompter_.answers = {mbNo};
    if (window().tabCount()) act("ActionClose")->trigger();
  }
}

// Saving and opening a project move the progress bar as the writer and reader go, and
// leave it empty.
TEST_F(FileCommandsTest, SavingAndOpeningAProjectReportProgress) {
  open(noisePicture("noise.png"));
  // Three extra 16x16 layers and a second version give the project writer several steps to report.
  for (int i = 0; i < 3; ++i) {
    auto layer = std::make_unique<ImageLayer>();
    layer->bitmap = Bitmap(16, 16, PixelFormat::ie24RGB);
    layer->Width = layer->Height = 16;
    window().activeVersion()->layers().add(std::move(layer));
  }
  addVersion("Second");
  const QString project = root_.filePath("layers.lmrd");
  prompter_.fileNames = {project};
  EXPECT_TRUE(barMovedAndEmptied([&] { act("ActionSaveAs")->trigger(); }));
  ASSERT_EQ(tag("ActionSaveAs"), 1);
  // Opening the saved project must report progress as well and bring back both versions.
  EXPECT_TRUE(barMovedAndEmptied([&] { open(project); }));
  EXPECT_EQ(window().activeDocument()->count(), 2);
}

// Opening a picture and writing it back move the bar as the codec goes through the rows,
// and leave it empty.
TEST_F(FileCommandsTest, OpeningAndRewritingAPictureReportProgress) {
  const QString path = noisePicture("noise.png");
  EXPECT_TRUE(barMovedAndEmptied([&] { open(path); }));
  EXPECT_TRUE(barMovedAndEmptied([&] { act("ActionRewrite")->trigger(); }));
  EXPECT_EQ(tag("ActionRewrite"), 1);
}

TEST_F(FileCommandsTest, OpenAndPlaceAddsPicturesAndAProjectsLayersAsOneStep) {
  // A project of two layers, written under an upper-case extension: placing goes by the
  // extension whatever its case.
  open(picture("part.png", 20, 10, Qt::green));
  // Only the first version's layers are placed, so this second version must not add layers.
  addVersion("Second");  // only the first version is placed
  // An empty layer is added, so the project's first version has two layers.
  window().ActiveImageEnView()->version().Layers.add(std::make_unique<ImageLayer>());
  const QString project = root_.filePath("PARTS.LMRD");
  prompter_.fileNames = {project};
  act("ActionSaveAs")->trigger();
  ASSERT_TRUE(QFileInfo::exists(project));

  VersionView* view = open(picture("base.png", 40, 30, Qt::blue));
  QImage grey(8, 6, QImage::Format_Grayscale8);
  grey.fill(128);
  const QString greyFile = root_.filePath("grey.png");
  ASSERT_TRUE(grey.save(greyFile));
  // One dialog selection holds a picture, a missing file and the project.
  prompter_.openFiles = {{greyFile, root_.filePath("missing.png"), project}};
  EXPECT_TRUE(barMovedAndEmptied([&] { act("ActionOpenAndPlace")->trigger(); }));

  const LayerStack& layers = view->version().Layers;
  // The missing file adds nothing: the count is 1 background + 1 grey + 2 from the project.
  ASSERT_EQ(layers.count(), 4);  // background, the grey picture, the project's two layers
  const auto& placed = static_cast<const ImageLayer&>(layers.at(1));
  EXPECT_EQ(placed.bitmap.width(), 8);
  // The 8-pixel grey picture is converted to the background's pixel format.
  EXPECT_EQ(placed.bitmap.format(), layers.background()->bitmap.format());
  EXPECT_EQ(static_cast<const ImageLayer&>(layers.at(2)).bitmap.width(), 20);
  EXPECT_TRUE(layers.selectedIndices().empty());
  EXPECT_TRUE(view->isModified());
  EXPECT_EQ(prompter_.asked, QStringList{"Unable to open file:\n" + root_.filePath("missing.png")});
  // All placed layers form a single undo step, and undoing it leaves only the background.
  EXPECT_EQ(view->history().undoCaptions(), QStringList{"Import layer"});
  view->history().undo();
  EXPECT_EQ(view->version().Layers.count(), 1);

  // Cancelled: nothing is recorded.
  act("ActionOpenAndPlace")->trigger();
  // With no files queued the dialog is cancelled and no undo step is recorded.
  EXPECT_EQ(view->history().undoCount(), 0);
}

}  // namespace
}  // namespace lumo
