// The "Batch Conversion" dialog driven through the window and the prompter as a user
// would: choose files and options, start, answer the questions, cancel, preview, edit
// the custom effect, and find the options again the next time.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "support/WindowFixture.h"
#include "app/LumoraMainForm.h"
#include "core/MainActions.h"
#include "batch/BatchOutput.h"
#include "batch/BatchSettings.h"
#include "batch/OperationChain.h"
#include "batchdialog/BatchConverterDialog.h"
#include "batchdialog/BatchStatusWindow.h"
#include "engine/effects/EffectsList.h"
#include "engine/io/ImageFile.h"
#include "engine/widgets/ColorButton.h"
#include "engine/widgets/EffectPage.h"
#include "engine/widgets/FolderTree.h"
#include "engine/widgets/ImagePreviewWindow.h"
#include "engine/widgets/ParamControls.h"
#include "engine/widgets/PreviewsDialog.h"
#include "engine/widgets/ThumbnailGrid.h"
#include "platform/UserFolders.h"
#include "settings/Translation.h"

// Readable failure messages for log lines and file names.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace lumo {
namespace {

using Dialog = TfrmBatchConverter;

// A file that cannot be opened gives an empty array, so a missing file and an empty one read
// alike.
QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE returns from this helper only; the calling test goes on after a failed open.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class BatchDialogTest : public WindowTest {
 protected:
  // Makes the named folder under root_ if it is not there yet and returns its path.
  QString folder(const QString& name) {
    EXPECT_TRUE(QDir(root_.path()).mkpath(name));
    return root_.filePath(name);
  }
  // Photos named a.png, b.png, ... in `dir`, `width` x 30 pixels each.
  QStringList photos(const QString& dir, int count, int width = 40) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
      // Each photo is one flat colour whose hue moves 70 degrees per index, so the files differ
      // from one another.
      QImage image(width, 30, QImage::Format_RGB32);
      image.fill(QColor::fromHsv(i * 70 % 360, 200, 220));
      paths << QDir(dir).filePath(QString(QChar('a' + i)) + ".png");
      EXPECT_TRUE(image.save(paths.back(), "PNG"));
    }
    return paths;
  }
  // Runs the command; `act` works the shown dialog and may leave it open (Close is
  // pressed then).
  void runDialog(const std::function<void(Dialog&)>& act) {
    // The handler is queued before the action fires; the prompter passes it the dialog it is asked
    // to show, and the handler's return value becomes that dialog's result.
    prompter_.dialogs.push_back([act](QDialog& shown) {
      auto* dialog = qobject_cast<Dialog*>(&shown);
      EXPECT_NE(dialog, nullptr);
      if (!dialog) return int(QDialog::Rejected);
      dialog->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
      act(*dialog);
      // A dialog left open by act is closed through Close, the same way a user closes it, which is
      // when the options are written.
      if (dialog->isVisible()) dialog->btnClose->click();
      EXPECT_FALSE(dialog->isVisible());
      return dialog->result();
    });
    // The dialog is reached the way a user reaches it, through the main window's
    // ActionBatchConversion action.
    window().actions().action("ActionBatchConversion")->trigger();
    // An empty queue shows that the batch dialog really went through the prompter and that any
    // handlers act queued were used up.
    EXPECT_TRUE(prompter_.dialogs.empty());
  }
  // Shows `dir` in the tree and selects every file of it, or the given rows.
  static void selectIn(Dialog& d, const QString& dir, const QList<int>& rows = {}) {
    // Setting the tree's folder must also move the thumbnail view to that folder, or nothing
    // selected below would belong to dir.
    ASSERT_TRUE(d.IEFolderTree1->setCurrentFolder(dir));
    ASSERT_EQ(d.IEFolderMView1->folder(), dir);
    if (rows.isEmpty()) {
      // With no rows given, Select All is clicked instead of selecting rows in the model.
      d.btnSelectAll->click();
      return;
    }
    d.IEFolderMView1->clearSelection();
    // Rows are indexes into the view's own model, in the order it lists the files.
    for (int row : rows)
      d.IEFolderMView1->selectionModel()->select(d.IEFolderMView1->model()->index(row, 0), QItemSelectionModel::Select);
  }
  static void chooseType(Dialog& d, const char* extension) {
    // The combo lists the types in the order of batchOutputTypes(), so the extension lookup's
    // index is also the combo index.
    const int type = batchOutputTypeOfExtension(extension);
    ASSERT_GE(type, 0);
    d.cmbOutputType->setCurrentIndex(type);
  }
  // The status window's log, one entry per line.
  static QStringList logOf(const Dialog& d) { return d.frmStatus->Memo1->toPlainText().split('\n'); }
  static QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }
};

// The lines of one converted file, as the status window shows them.
QStringList fileLog(const QString& source, const QString& target, const QStringList& operations = {}) {
  // One file in the log: Loading and Loaded lines, one line per operation, Saving (with two
  // spaces), File saved! and an empty separator line.
  QStringList lines{"Loading " + source + " ...", "Loaded image: " + source};
  for (const QString& op : operations) lines << "Performing operation: " + op;
  return lines << "Saving  " + target + " ..." << "File saved!" << "";
}

TEST_F(BatchDialogTest, YesToAllRewritesWithoutAskingAgain) {
  const QString in = folder("in"), out = folder("out");
  const QStringList sources = photos(in, 3);
  // Only a.jpg and b.jpg exist beforehand; the one queued Yes to All answers the question about
  // a.jpg and covers b.jpg, and c.jpg needs no question.
  writeBytes(out + "/a.jpg", "old a");
  writeBytes(out + "/b.jpg", "old b");
  prompter_.answers = {mbYesToAll};
  runDialog([&](Dialog& d) {
    selectIn(d, in);
    d.edtOutputFolder->setText(out);
    chooseType(d, "jpg");
    d.edtBrightness->setValue(20);
    d.btnStart->click();

    // The expected operation line is built from the same chain the dialog runs, whose only entry
    // here is the brightness change.
    const QString brightness = describeEffect(operationChain(d.settings()).entries.at(0));
    EXPECT_EQ(logOf(d), fileLog(sources[0], out + "/a.jpg", {brightness}) +
                            fileLog(sources[1], out + "/b.jpg", {brightness}) +
                            fileLog(sources[2], out + "/c.jpg", {brightness}) + QStringList{"Processing completed!"});
    EXPECT_TRUE(d.frmStatus->isVisible());
    EXPECT_EQ(d.frmStatus->windowTitle(), "Processing Image 3 of 3");
    // The bar runs over the file indexes, so three files give a maximum of 2 and finish at 2.
    EXPECT_EQ(d.frmStatus->ProgressBar1->maximum(), 2);
    EXPECT_EQ(d.frmStatus->ProgressBar1->value(), 2);
    EXPECT_FALSE(d.frmStatus->btnCancel->isEnabled());
    EXPECT_TRUE(d.frmStatus->btnClose->isEnabled());
    // The wait cursor is gone once the run has ended.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    d.frmStatus->btnClose->click();
    EXPECT_FALSE(d.frmStatus->isVisible());
  });
  EXPECT_EQ(prompter_.asked, QStringList{"The file a.jpg already exists in the output folder. Rewrite the file?"});
  // The question offers Yes, No, Cancel and Yes to All.
  EXPECT_EQ(prompter_.buttonSets, QList<int>{mbYes | mbNo | mbCancel | mbYesToAll});
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
    Bitmap written;
    IOParams params;
    EXPECT_TRUE(loadImageFile(out + '/' + name, written, params, nullptr)) << name;
    // Brightness does not resize, so every written picture keeps the 40-pixel width of its source.
    EXPECT_EQ(written.width(), 40) << name;
  }
}

TEST_F(BatchDialogTest, AnsweringTheQuestionNoSkipsAndCancelStopsTheRun) {
  const QString in = folder("in"), out = folder("out");
  const QStringList sources = photos(in, 3);
  writeBytes(out + "/a.png", "old a");
  writeBytes(out + "/c.png", "old c");
  // No answers the question about a.png, Cancel the one about c.png; b.png has no file in the way
  // and is written without a question.
  prompter_.answers = {mbNo, mbCancel};
  runDialog([&](Dialog& d) {
    selectIn(d, in);
    d.edtOutputFolder->setText(out);
    chooseType(d, "png");
    d.btnStart->click();
    // a is kept, b is written, the question about c ends the run.
    EXPECT_EQ(logOf(d), fileLog(sources[1], out + "/b.png") + QStringList{"Processing completed!"});
    EXPECT_TRUE(d.frmStatus->btnClose->isEnabled());
    EXPECT_FALSE(d.frmStatus->btnCancel->isEnabled());
  });
  EXPECT_EQ(prompter_.asked.size(), 2);
  EXPECT_EQ(bytesOf(out + "/a.png"), "old a");
  EXPECT_EQ(bytesOf(out + "/c.png"), "old c");
  EXPECT_NE(bytesOf(out + "/b.png"), QByteArray());
}

TEST_F(BatchDialogTest, CancelInTheStatusWindowStopsBeforeTheNextFile) {
  const QString in = folder("in"), out = folder("out");
  const QStringList sources = photos(in, 4);
  // Records the status window's state at the moment the first File saved! line appears.
  struct {
    bool seen = false, cancelEnabled = false, closeEnabled = true, busy = false;
  } during;
  runDialog([&](Dialog& d) {
    selectIn(d, in, {1, 2, 3});
    d.edtOutputFolder->setText(out);
    chooseType(d, "bmp");
    // Once the first file is saved the user presses Cancel; the click arrives while the
    // run lets the window handle its events.
    QObject::connect(d.frmStatus->Memo1, &QPlainTextEdit::textChanged, &d, [&] {
      // Only the first text change that shows File saved! counts; later changes leave the record
      // alone.
      if (during.seen || !d.frmStatus->Memo1->toPlainText().contains("File saved!")) return;
      during = {true, d.frmStatus->btnCancel->isEnabled(), d.frmStatus->btnClose->isEnabled(),
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor};
      // The click is queued, so it reaches Cancel while the run lets the window handle its events,
      // as a real click would.
      QTimer::singleShot(0, d.frmStatus->btnCancel, &QPushButton::click);
    });
    d.btnStart->click();
    // b is written, the run stops before c and d, and Cancelled! comes just before the closing
    // line.
    EXPECT_EQ(logOf(d), fileLog(sources[1], out + "/b.bmp") + QStringList({"Cancelled!", "Processing completed!"}));
    EXPECT_TRUE(d.frmStatus->Cancelled);
    EXPECT_EQ(d.frmStatus->ProgressBar1->maximum(), 2);
    EXPECT_EQ(d.frmStatus->ProgressBar1->value(), 1);  // the grid index of b
    EXPECT_TRUE(d.frmStatus->btnClose->isEnabled());
  });
  EXPECT_TRUE(during.seen);
  EXPECT_TRUE(during.cancelEnabled);
  // While a file is being worked on, Cancel is enabled, Close is not, and the wait cursor shows.
  EXPECT_FALSE(during.closeEnabled);
  EXPECT_TRUE(during.busy);
  EXPECT_EQ(filesIn(out), QStringList{"b.bmp"});
}

TEST_F(BatchDialogTest, ABadOutputFolderIsRefusedBeforeAnythingIsWritten) {
  const QString in = folder("in");
  const QStringList sources = photos(in, 2);
  const QByteArray before = bytesOf(sources[0]);
  const struct {
    QString output, message;
  } cases[] = {
      {in, "Input path and output path are the same!"},
      {in + "/", "Input path and output path are the same!"},
      {in + "/../in", "Input path and output path are the same!"},
      {"", "Output path not specified!"},
      {"   ", "Output path not specified!"},
  };
  // Each bad output folder, including one reached through .. and one of blanks only, must give
  // exactly its one message and leave the input folder's names and bytes as they were.
  for (const auto& c : cases) {
    prompter_.asked.clear();
    prompter_.answers = {mbOK, mbYesToAll, mbYesToAll};  // a run that started would rewrite
    runDialog([&](Dialog& d) {
      selectIn(d, in);
      d.edtOutputFolder->setText(c.output);
      chooseType(d, "png");
      d.btnStart->click();
      EXPECT_FALSE(d.frmStatus->isVisible()) << c.output.toStdString();
    });
    EXPECT_EQ(prompter_.asked, QStringList{c.message}) << c.output.toStdString();
    EXPECT_EQ(filesIn(in), QStringList({"a.png", "b.png"}));
    EXPECT_EQ(bytesOf(sources[0]), before);
  }
}

TEST_F(BatchDialogTest, SelectionAndOptionControlsFollowTheUser) {
  const QString pictures = folder("pictures");
  // The fixture's user folders place picturesFolder() under root_, and the dialog opens there
  // first.
  ASSERT_EQ(pictures, picturesFolder());
  photos(pictures, 1);
  const QString in = folder("in"), out = folder("chosen");
  photos(in, 3);
  prompter_.folders = {out};
  prompter_.colors = {rgbColor(200, 10, 20)};
  runDialog([&](Dialog& d) {
    EXPECT_EQ(d.IEFolderMView1->folder(), pictures);
    // Thumbnails are laid out in boxes of 110 by 100 pixels.
    EXPECT_EQ(d.IEFolderMView1->thumbnailBox(), QSize(110, 100));
    EXPECT_EQ(d.lblSelectedFiles->text(), "Selected files: 0");

    ASSERT_TRUE(d.IEFolderTree1->setCurrentFolder(in));
    EXPECT_EQ(d.lblSourceFolder->text(), "Source folder: " + QDir::toNativeSeparators(in));
    const struct {
      QList<int> rows;
      QString name, count;
    } selections[] = {{{1}, "b.png", "1"}, {{}, "", "0"}, {{0, 2}, "*.*", "2"}};
    // One selected file puts its name in the file name box, none leaves the box empty and several
    // show *.*; the count label follows every change.
    for (const auto& s : selections) {
      d.IEFolderMView1->clearSelection();
      for (int row : s.rows)
        d.IEFolderMView1->selectionModel()->select(d.IEFolderMView1->model()->index(row, 0),
                                                   QItemSelectionModel::Select);
      EXPECT_EQ(d.edtFilename->text(), s.name);
      EXPECT_EQ(d.lblSelectedFiles->text(), "Selected files: " + s.count);
    }
    d.btnSelectAll->click();
    EXPECT_EQ(d.lblSelectedFiles->text(), "Selected files: 3");

    d.edtOutputFolder->setText(in);
    // The folder prompt starts at the folder typed in, and its answer is shown with native
    // separators.
    d.btnBrowse->click();
    EXPECT_EQ(d.edtOutputFolder->text(), QDir::toNativeSeparators(out));

    // Border width and colour are enabled only while Add border is ticked.
    EXPECT_FALSE(d.edtBorderWidth->isEnabled());
    EXPECT_FALSE(d.btnBorderColor->isEnabled());
    d.chkAddBorder->click();
    EXPECT_TRUE(d.edtBorderWidth->isEnabled());
    EXPECT_TRUE(d.btnBorderColor->isEnabled());
    // The colour prompt is handed the current colour, clBlack, and its answer becomes the border
    // colour in the settings.
    d.btnBorderColor->click();
    EXPECT_EQ(d.settings().BorderColor, rgbColor(200, 10, 20));
    d.chkAddBorder->click();
    EXPECT_FALSE(d.edtBorderWidth->isEnabled());
  });
  EXPECT_EQ(prompter_.fileCaptions, QStringList{"Select Output Folder:"});
  EXPECT_EQ(prompter_.fileStarts, QStringList{in});
  EXPECT_EQ(prompter_.colorsAsked, std::vector<TColor>{clBlack});
}

TEST_F(BatchDialogTest, OptionsAreWrittenOnCloseAndReadOnShow) {
  // With no file the controls show the defaults of a first reading.
  runDialog([&](Dialog& d) {
    // The controls match readBatchSettings on a missing file: filter index 9 shown as Fast Linear,
    // no resizing, 320 by 240, aspect kept and 50 percent.
    EXPECT_EQ(d.edtJPEGQuality->value(), 80);
    EXPECT_EQ(d.edtBorderWidth->value(), 5);
    EXPECT_EQ(d.cmbFilter->currentText(), "Fast Linear");
    EXPECT_TRUE(d.rbNoResize->isChecked());
    EXPECT_EQ(d.edtWidth->value(), 320);
    EXPECT_EQ(d.edtHeight->value(), 240);
    EXPECT_TRUE(d.chkAspectRatio->isChecked());
    EXPECT_EQ(d.edtScale->value(), 50);
    EXPECT_EQ(d.edtContrast->value(), 0);

    d.edtOutputFolder->setText("/photos/out");
    d.cmbOutputType->setCurrentIndex(2);
    d.edtJPEGQuality->setValue(55);
    d.cmbPNGCompression->setCurrentIndex(9);
    d.cmbTIFFCompression->setCurrentIndex(5);
    d.cmbDicomCompression->setCurrentIndex(3);
    d.rbResizeBy->click();
    d.edtScale->setValue(30);
    d.cmbFilter->setCurrentIndex(11);
    d.cmbRotation->setCurrentIndex(4);
    d.edtContrast->setValue(-20);
    d.chkAddBorder->click();
    d.edtBorderWidth->setValue(12);
    d.cmbColors->setCurrentIndex(3);
    d.chkDenoise->click();
    d.chkStripMetaData->click();
    // The normal geometry set here is what Close writes as the Window bounds.
    d.setGeometry(QRect(30, 40, 1250, 780));
  });
  // Close wrote the file to Lumora/converter.ini in the application data folder.
  const QString ini = applicationDataFolder() + "/Lumora/converter.ini";
  {
    QSettings written(ini, QSettings::IniFormat);
    // Resize by percent is stored as Resize=0 and Scale=1, ticks as 0 or 1, and the untouched
    // default colour by the name clBlack; options not changed keep their defaults.
    const std::pair<const char*, QString> keys[] = {
        {"Window/Left", "30"},          {"Window/Top", "40"},
        {"Window/Width", "1250"},       {"Window/Height", "780"},
        {"Window/Maximized", "0"},      {"Settings/OutputFolder", "/photos/out"},
        {"Settings/OutputType", "2"},   {"Settings/JPEGQuality", "55"},
        {"Settings/PNGQuality", "9"},   {"Settings/TIFFCompression", "5"},
        {"Settings/DicomCompression", "3"}, {"Settings/Resize", "0"},
        {"Settings/Scale", "1"},        {"Settings/ScaleValue", "30"},
        {"Settings/Filter", "11"},      {"Settings/Rotation", "4"},
        {"Settings/Contrast", "-20"},   {"Settings/Brightness", "0"},
        {"Settings/AddBorder", "1"},    {"Settings/BorderWidth", "12"},
        {"Settings/BorderColor", "clBlack"}, {"Settings/OutputColor", "3"},
        {"Settings/Denoise", "1"},      {"Settings/StripMetaData", "1"},
        {"Settings/AutoSharpen", "0"},  {"Settings/CustomEffect", "0"},
    };
    for (const auto& [key, value] : keys) EXPECT_EQ(written.value(key).toString(), value) << key;
  }

  // Another file: every control takes what it says; a maximised window keeps the normal
  // bounds it had.
  QFile::remove(ini);
  {
    QSettings s(ini, QSettings::IniFormat);
    s.setValue("Window/Left", 12);
    s.setValue("Window/Top", 16);
    s.setValue("Window/Width", 1260);
    s.setValue("Window/Height", 790);
    s.setValue("Window/Maximized", 1);
    s.setValue("Settings/JPEGQuality", 33);
    s.setValue("Settings/Resize", 1);
    s.setValue("Settings/Scale", 1);
    s.setValue("Settings/DimensionsWidth", 640);
    s.setValue("Settings/DimensionsHeight", 480);
    s.setValue("Settings/AspectRatio", 0);
    s.setValue("Settings/BorderColor", "$00336699");
    s.setValue("Settings/AutoEnhanceTM", 1);
    s.setValue("Settings/CustomEffect", 1);
    s.setValue("Settings/CustomEffectState", "1/1/40/-10");
  }
  runDialog([&](Dialog& d) {
    EXPECT_TRUE(d.isMaximized());
    // A maximised window still keeps the stored bounds as the geometry it returns to when
    // restored.
    EXPECT_EQ(d.normalGeometry(), QRect(12, 16, 1260, 790));
    EXPECT_EQ(d.edtJPEGQuality->value(), 33);
    // Resize and Scale both at 1 mean resize to, as readBatchSettings reads them.
    EXPECT_TRUE(d.rbResizeTo->isChecked());
    EXPECT_EQ(d.edtWidth->value(), 640);
    EXPECT_EQ(d.edtHeight->value(), 480);
    EXPECT_FALSE(d.chkAspectRatio->isChecked());
    EXPECT_FALSE(d.chkAddBorder->isChecked());
    EXPECT_FALSE(d.edtBorderWidth->isEnabled());
    // The $00336699 form reads back as the colour 0x336699.
    EXPECT_EQ(d.btnBorderColor->color(), 0x336699u);
    EXPECT_TRUE(d.chkAutoEnhanceTM->isChecked());
    EXPECT_TRUE(d.chkCustom->isChecked());
    EXPECT_EQ(d.CustomEffectState, "1/1/40/-10");
    // With no OutputFolder key the folder box is empty.
    EXPECT_EQ(d.edtOutputFolder->text(), "");
  });
  // The second Close writes back what the dialog read: still maximised, the stored left edge, tone
  // mapping and the custom effect.
  QSettings written(ini, QSettings::IniFormat);
  EXPECT_EQ(written.value("Window/Maximized").toString(), "1");
  EXPECT_EQ(written.value("Window/Left").toString(), "12");
  EXPECT_EQ(written.value("Settings/AutoEnhanceTM").toString(), "1");
  EXPECT_EQ(written.value("Settings/CustomEffectState").toString(), "1/1/40/-10");
}

TEST_F(BatchDialogTest, PreviewShowsTheSelectedPhotoThroughTheOperations) {
  const QString in = folder("in");
  // Two 50 by 30 photos and a file with a .png name that holds no picture.
  photos(in, 2, 50);
  writeBytes(in + "/broken.png", "no picture here");
  runDialog([&](Dialog& d) {
    ASSERT_TRUE(d.IEFolderTree1->setCurrentFolder(in));
    ASSERT_EQ(d.IEFolderMView1->count(), 3);
    // No selection, or a file that does not load: nothing to work on.
    for (int row : {-1, int(d.IEFolderMView1->files().indexOf(in + "/broken.png"))}) {
      prompter_.asked.clear();
      d.IEFolderMView1->setCurrentRow(row);
      d.btnPreview->click();
      d.btnEditEffect->click();
      // Preview and Edit effect each refuse with the same message and open nothing.
      EXPECT_EQ(prompter_.asked, QStringList({"Please select an image", "Please select an image"})) << row;
      EXPECT_FALSE(d.frmPreview->isVisible());
    }
    // Neither refusal showed another dialog through the prompter.
    EXPECT_TRUE(prompter_.dialogsShown.size() == 1);  // the batch dialog alone

    d.IEFolderMView1->setCurrentRow(d.IEFolderMView1->files().indexOf(in + "/b.png"));
    d.chkAddBorder->click();
    d.edtBorderWidth->setValue(3);
    d.cmbRotation->setCurrentIndex(2);  // a quarter turn
    d.btnPreview->click();
    EXPECT_TRUE(d.frmPreview->isVisible());
    EXPECT_EQ(d.frmPreview->windowTitle(), "Effects Preview");
    // The quarter turn makes 50 by 30 into 30 by 50, and a 3-pixel border on each side adds 6 to
    // both: 36 by 56.
    EXPECT_EQ(d.frmPreview->image().width(), 30 + 6);
    EXPECT_EQ(d.frmPreview->image().height(), 50 + 6);
  });
}

TEST_F(BatchDialogTest, TheEditedCustomEffectIsTickedAndRunsInTheChain) {
  const QString in = folder("in"), out = folder("out");
  const QStringList sources = photos(in, 1);
  ImageEffect chosen;
  runDialog([&](Dialog& d) {
    selectIn(d, in);
    d.edtOutputFolder->setText(out);
    chooseType(d, "png");
    EXPECT_FALSE(d.chkCustom->isChecked());
    // Queued for the effects dialog that Edit effect opens through the prompter.
    prompter_.dialogs.push_back([&](QDialog& shown) {
      auto* previews = qobject_cast<PreviewsDialog*>(&shown);
      EXPECT_NE(previews, nullptr);
      if (!previews) return int(QDialog::Rejected);
      // The effects dialog offers every page, with the preview locked and Copy to source hidden.
      EXPECT_GT(previews->shownPages().size(), 10u);  // every page
      EXPECT_TRUE(previews->findChild<QCheckBox*>("chkLockPreview")->isChecked());
      EXPECT_TRUE(previews->findChild<QPushButton*>("btnCopyToSource")->isHidden());
      previews->setCurrentPage(PreviewEffect::peContrast);
      auto* contrast =
          dynamic_cast<NumberControl*>(previews->page(PreviewEffect::peContrast)->control("CONTRAST_CONTRAST"));
      EXPECT_NE(contrast, nullptr);
      if (contrast) contrast->spinBox()->setValue(40);
      // The effect the dialog holds when it is accepted is the one the batch dialog must store.
      chosen = previews->effect();
      return int(QDialog::Accepted);
    });
    d.btnEditEffect->click();
    // Accepting ticks Custom and stores the effect in its text form.
    EXPECT_TRUE(d.chkCustom->isChecked());
    EXPECT_EQ(ImageEffect::fromText(d.CustomEffectState), chosen);
    EXPECT_EQ(chosen.integer("CONTRAST_CONTRAST"), 40);

    // Opened again, the dialog starts from the custom effect; Cancel keeps it.
    d.chkCustom->click();
    prompter_.dialogs.push_back([&](QDialog& shown) {
      auto* previews = qobject_cast<PreviewsDialog*>(&shown);
      EXPECT_EQ(previews->currentPage(), PreviewEffect::peContrast);
      EXPECT_EQ(previews->effect(), chosen);
      return int(QDialog::Rejected);
    });
    d.btnEditEffect->click();
    // Rejecting keeps the stored effect but does not tick Custom again; it is ticked by hand so
    // the run uses the effect.
    EXPECT_FALSE(d.chkCustom->isChecked());
    d.chkCustom->click();

    d.btnStart->click();
    // The custom contrast effect is the only operation in the log.
    EXPECT_EQ(logOf(d), fileLog(sources[0], out + "/a.png", {describeEffect(chosen)}) +
                            QStringList{"Processing completed!"});
  });
}

TEST_F(BatchDialogTest, TextsAreTranslatedEachTimeTheDialogIsShown) {
  runDialog([](Dialog& d) { EXPECT_EQ(d.windowTitle(), "Batch Conversion"); });
  // Loads the German table from the source data folder; the next time the dialog is shown it must
  // use it.
  LoadTranslationTable(QStringLiteral(LUMO_SOURCE_DIR "/data"), "de");
  const QString in = folder("in");
  photos(in, 1);
  runDialog([&](Dialog& d) {
    EXPECT_EQ(d.windowTitle(), TranslateText("Batch Conversion"));
    EXPECT_NE(d.windowTitle(), "Batch Conversion");
    EXPECT_EQ(d.cmbFilter->itemText(9), TranslateText("Fast Linear"));
    // Translating the filter list again keeps the chosen index 9.
    EXPECT_EQ(d.cmbFilter->currentIndex(), 9);
    EXPECT_EQ(d.btnStart->text(), TranslateText("Start"));
    selectIn(d, in);
    d.btnStart->click();  // no output folder
    // The count label joins the translated text and the number with a space.
    EXPECT_EQ(d.lblSelectedFiles->text(), TranslateText("Selected files:") + " 1");
  });
  // The message from the prompter is translated as well.
  EXPECT_EQ(prompter_.asked, QStringList{TranslateText("Output path not specified!")});
}

}  // namespace
}  // namespace lumo
