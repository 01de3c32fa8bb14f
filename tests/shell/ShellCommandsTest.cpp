// The shell commands through the real window: the wallpaper and the file associations
// against a fake desktop, the guide and web pages, the about box, printing to PDF and
// scanning from SANE's test backend.
#include <QComboBox>
#include <QAbstractButton>
#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "app/LumoraMainForm.h"
#include "core/VersionView.h"
#include "document/Document.h"
#include "platform/Desktop.h"
#include "platform/DesktopOpen.h"
#include "platform/UserFolders.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
#include "shell/AboutBox.h"
#include "shell/AcquireDialog.h"
#include "shell/FileAssociations.h"
#include "shell/PdfPicture.h"
#include "shell/SaneTestBackend.h"
#include "shell/ScannerDialog.h"
#include "shell/Wallpaper.h"
#include "shell/WebPages.h"
#include "support/CommandsFixture.h"

namespace lumo {
namespace {

// Sets an environment variable for the test's time.
struct ScopedEnv {
  // Records whether the variable was set before, so that the destructor can restore the old value
  // or remove the variable. name must outlive the object, as string literals do.
  ScopedEnv(const char* name, const QByteArray& value) : name_(name), before_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_) qputenv(name_, before_);
    else qunsetenv(name_);
  }
  const char* name_;
  QByteArray before_;
  bool had_;
};

// Replaces the program runner and the desktop opener with recorders, so no outside program or
// browser is started. runs keeps each command line, and the program named in failing reports exit
// code 1.
class ShellCommandsTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    setProgramRunner([this](const QString& program, const QStringList& arguments) {
      runs << (QStringList{program} + arguments);
      return ProgramResult{program == failing ? 1 : 0, {}};
    });
    webHost() = "pages.test";
    setDesktopOpener([this](const QUrl& url) {
      opened << url;
      return true;
    });
  }
  void TearDown() override {
    // The hooks are cleared before the base fixture tears the window down.
    setProgramRunner({});
    setDesktopOpener({});
    CommandsTest::TearDown();
  }
  QString documentFile() { return window().activeDocument()->TheFileName(); }
  // Returns empty bytes when the file cannot be read.
  static QByteArray bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The next dialog is handed to `drive` when it is a `Form`.
  template <class Form>
  void answerDialog(std::function<int(Form&)> drive) {
    // The handler is queued on the prompter after any earlier ones. A dialog of the wrong type
    // fails the test and is answered with Rejected.
    prompter_.dialogs.push_back([drive](QDialog& shown) {
      auto* form = dynamic_cast<Form*>(&shown);
      EXPECT_NE(form, nullptr) << shown.objectName().toStdString();
      return form ? drive(*form) : int(QDialog::Rejected);
    });
  }

  // These members are built after the base fixture's root_, so the XDG data folders lie inside the
  // test's own folder, and GNOME is the assumed desktop.
  ScopedEnv desktop_{"XDG_CURRENT_DESKTOP", "GNOME"};
  ScopedEnv dataHome_{"XDG_DATA_HOME", root_.filePath("xdg-home").toUtf8()};
  ScopedEnv dataDirs_{"XDG_DATA_DIRS", root_.filePath("xdg-system").toUtf8()};
  QList<QStringList> runs;
  QString failing;
  QList<QUrl> opened;
};

TEST_F(ShellCommandsTest, TheWallpaperIsACopyOfTheSavedFileNotTheEditedPicture) {
  LumoraMainForm& w = window();
  w.resize(800, 600);
  w.show();
  // The quotes, apostrophe and dollar sign in the name must reach both the copy and the command
  // unchanged.
  w.CreateEditorTab(picture("my \"best\" it's a $picture.png", 60, 40, Qt::blue), false);
  const QByteArray saved = bytes(documentFile());
  // This layer is left unsaved, so the wallpaper copy must still match the saved bytes.
  addImageLayer(QRectF(0, 0, 20, 20), 1);  // not saved

  // Ctrl+W, the shortcut of the command the menu does not show.
  w.activateWindow();
  // The window must be active for the key click to reach its shortcut.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(prompter_.asked.isEmpty()) << prompter_.asked.join('|').toStdString();
  QDir folder(wallpaperFolder());
  ASSERT_EQ(folder.entryList(QDir::Files), QStringList({"my \"best\" it's a $picture.png"}));
  const QString copy = folder.filePath(folder.entryList(QDir::Files).first());
  EXPECT_EQ(bytes(copy), saved);
  ASSERT_EQ(runs.size(), 2);
  EXPECT_EQ(runs[0].mid(0, 4), QStringList({"gsettings", "set", "org.gnome.desktop.background", "picture-uri"}));
  // The picture URI is passed percent-encoded, so the odd characters of the name cannot split the
  // argument.
  EXPECT_TRUE(runs[0][4].contains(QUrl::fromLocalFile(copy).toString(QUrl::FullyEncoded))) << runs[0][4].toStdString();

  // Again: a new name, so the desktop sees a change, and the earlier copy goes.
  command("ActionSetAsWallpaper")->trigger();
  // Only the newest copy remains, with -2 added before the extension.
  ASSERT_EQ(folder.entryList(QDir::Files), QStringList({"my \"best\" it's a $picture-2.png"}));
  // The picture itself survives its own deletion as a wallpaper.
  QFile::remove(documentFile());
  EXPECT_TRUE(QFile::exists(folder.filePath("my \"best\" it's a $picture-2.png")));
}

TEST_F(ShellCommandsTest, WhatStandsInTheWallpapersWayIsSaid) {
  openPhoto();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    QString message;
    int runs;
  };
  // Each case expects exactly one message and the given number of program runs. The failing
  // gsettings case still makes its one call before the message.
  const Case cases[] = {
      {"unknown desktop", [] { qputenv("XDG_CURRENT_DESKTOP", "LXQt"); },
       "Setting the wallpaper is not supported on this desktop.", 0},
      {"failing desktop", [this] { failing = "gsettings"; }, "The wallpaper could not be set.", 1},
      {"no file", [this] { window().CreateEditorTab("Untitled", true, 20, 20, 1); },
       "Save the picture first: the wallpaper is made from its file.", 0},
      {"project",
       [this] {
         // ASSERT inside the lambda only returns from the lambda, so a failed open would still let
         // the case run on.
         QFile project(root_.filePath("album.lmrd"));
         ASSERT_TRUE(project.open(QIODevice::WriteOnly));
         std::vector<Version> versions(1);
         auto background = std::make_unique<ImageLayer>();
         background->bitmap = Bitmap(10, 10, PixelFormat::ie24RGB);
         background->Width = background->Height = 10;
         versions[0].Layers.add(std::move(background));
         window().openDocument(project.fileName(), std::move(versions));
       },
       "A project file cannot be a wallpaper. Export the variant as a picture first.", 0},
  };
  for (const Case& c : cases) {
    // The desktop variable is restored to GNOME for each case, which undoes the unknown-desktop
    // case before the next one runs.
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
    failing.clear();
    runs.clear();
    prompter_.asked.clear();
    c.arrange();
    command("ActionSetAsWallpaper")->trigger();
    EXPECT_EQ(prompter_.asked, QStringList({c.message})) << c.name;
    EXPECT_EQ(runs.size(), c.runs) << c.name;
  }
}

TEST_F(ShellCommandsTest, CommandsOfADocumentWaitForOne) {
  window();
  // Printing and wallpaper commands need a document, while the remaining commands are enabled
  // without one.
  for (const char* name : {"ActionSetAsWallpaper", "ActionPrinterSetup", "ActionPrinterPreview"})
    EXPECT_FALSE(command(name)->isEnabled()) << name;
  for (const char* name : {"ActionSetFileAssociations", "ActionSelectScanner", "ActionAcquire", "ActionOnlineManual",
                           "ActionContactUs", "ActionVisitWebsite", "ActionDonate", "ActionAbout"})
    EXPECT_TRUE(command(name)->isEnabled()) << name;
  openPhoto();
  for (const char* name : {"ActionSetAsWallpaper", "ActionPrinterSetup", "ActionPrinterPreview"})
    EXPECT_TRUE(command(name)->isEnabled()) << name;
}

TEST_F(ShellCommandsTest, AssociationsAreSetOnlyAfterYesWithTheProgramsEntry) {
  window();
  // Cancel leaves everything as it was: no program runs and no desktop entry is written.
  prompter_.answers = {mbCancel};
  command("ActionSetFileAssociations")->trigger();
  EXPECT_EQ(prompter_.asked,
            QStringList({"Do you want to set Lumora as default application for all supported image formats?"}));
  EXPECT_EQ(prompter_.buttonSets, QList<int>({mbYes | mbCancel}));
  EXPECT_TRUE(runs.isEmpty());
  EXPECT_TRUE(installedDesktopEntry().isEmpty());

  prompter_.answers = {mbYes};
  command("ActionSetFileAssociations")->trigger();
  // Run from the build folder: the entry is written for the user, starting this program.
  const QString entry = installedDesktopEntry();
  // The entry goes under XDG_DATA_HOME/applications, which the fixture points inside the test
  // folder.
  EXPECT_EQ(entry, root_.filePath("xdg-home/applications/org.lumora.Lumora.desktop"));
  EXPECT_TRUE(bytes(entry).contains("Exec=" + QCoreApplication::applicationFilePath().toUtf8() + " %f"));
  ASSERT_EQ(runs.size(), 1);
  const QStringList types = readAssociationsList(bytes(LUMO_SOURCE_DIR "/data/associations-list.txt"));
  EXPECT_TRUE(types.contains("image/jpeg"));
  EXPECT_TRUE(types.contains("image/x-canon-cr2"));
  EXPECT_FALSE(types.contains("application/pdf"));
  // One xdg-mime call makes the entry the default for every type in the list.
  EXPECT_EQ(runs[0], QStringList({"xdg-mime", "default", "org.lumora.Lumora.desktop"}) + types);
}

TEST(AssociationsListTest, OnlyMimeTypesAreTaken) {
  // Only lines shaped as type/subtype are kept, trimmed and taken once each. Comments, blank
  // lines, a path, an option and plain words are all dropped, and CRLF line ends are accepted.
  EXPECT_EQ(readAssociationsList("# comment\r\nimage/png\r\n\n  image/jpeg  \nimage/png\nnot a type\n"
                                 "image/x-canon-cr2\n../../etc\n--help\nimage/svg+xml"),
            QStringList({"image/png", "image/jpeg", "image/x-canon-cr2", "image/svg+xml"}));
  EXPECT_TRUE(readAssociationsList("").isEmpty());
}

TEST_F(ShellCommandsTest, TheGuideAndTheWebPagesOpenInTheBrowser) {
  window();
  for (const char* name : {"ActionVisitWebsite", "ActionContactUs", "ActionDonate", "ActionOnlineManual"})
    command(name)->trigger();
  // The web pages are built on webHost, while the guide opens as a local file from the source
  // tree.
  EXPECT_EQ(opened, QList<QUrl>({QUrl("https://pages.test/"), QUrl("https://pages.test/contact-us/"),
                                 QUrl("https://pages.test/donate.html"),
                                 QUrl::fromLocalFile(LUMO_SOURCE_DIR "/data/guide/index.html")}));
  // Without the guide nothing shows.
  setUserFoldersRoot(root_.path(), root_.path());
  opened.clear();
  command("ActionOnlineManual")->trigger();
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(prompter_.asked.isEmpty());
}

TEST_F(ShellCommandsTest, TheAboutBoxShowsItsTextsInTheCurrentLanguage) {
  window();
  const auto check = [this](const QString& title, const QString& version, const QString& close) {
    // The handler runs inside trigger while check is still running, so capturing its arguments by
    // reference is valid.
    answerDialog<TfrmAboutBox>([&](TfrmAboutBox& box) {
      box.show();
      EXPECT_EQ(box.size(), QSize(490, 285));
      EXPECT_EQ(box.windowTitle(), title);
      EXPECT_EQ(box.lblProgramName->text(), "Lumora");
      EXPECT_EQ(box.lblVersion->text(), version);
      EXPECT_EQ(box.okbutton->text(), close);
      EXPECT_EQ(box.lblURL->text(), "https://pages.test/");
      EXPECT_FALSE(box.lblCopyright->text().isEmpty());
      EXPECT_FALSE(box.Label4->text().isEmpty());
      EXPECT_TRUE(box.lblLicenseInfo->text().contains("GNU General Public License"));
      EXPECT_TRUE(box.lblLicenseInfo->text().contains("OpenCV"));
      // A mouse click and the Return key each open the address once, which gives the two opened
      // URLs checked after the call.
      QTest::mouseClick(box.lblURL, Qt::LeftButton);
      box.lblURL->setFocus();
      QTest::keyClick(box.lblURL, Qt::Key_Return);
      box.okbutton->click();
      return box.result();
    });
    command("ActionAbout")->trigger();
  };
  check("About Lumora", "Version: 1.5", "Close");
  EXPECT_EQ(opened, QList<QUrl>({QUrl("https://pages.test/"), QUrl("https://pages.test/")}));

  // Translations are loaded from the program's own data file, and German is selected by its code.
  translation().TranslationTable = LanguageTable::parse(bytes(LUMO_SOURCE_DIR "/data/transl.dt"));
  translation().CurrentLanguageIndex = translation().TranslationTable.languageOfCode("de");
  check("Über Lumora", "Version: 1.5", "Schließen");
  EXPECT_EQ(prompter_.dialogsShown, QStringList({"frmAboutBox", "frmAboutBox"}));
}

TEST_F(ShellCommandsTest, PrintingPutsTheVersionOnAPageTurnedToSuitIt) {
  // At 96 dots per inch, 60 × 40 pixels are 60 / 96 × 72 = 45 by 40 / 96 × 72 = 30 points, and the
  // wider picture turns the page to landscape.
  openPhoto();  // 60 × 40 at 96 dots per inch: 45 × 30 points
  const QString pdf = root_.filePath("printed.pdf");
  answerDialog<QPrintDialog>([&](QPrintDialog& dialog) {
    EXPECT_EQ(dialog.printer()->pageLayout().orientation(), QPageLayout::Landscape);
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setOutputFileName(pdf);
    return int(QDialog::Accepted);
  });
  command("ActionPrinterSetup")->trigger();
  const std::optional<PdfPicture> found = pictureOnFirstPage(pdf);
  ASSERT_TRUE(found);
  EXPECT_GT(found->page.width(), found->page.height());
  EXPECT_NEAR(found->picture.width(), 45, 1.5);
  EXPECT_NEAR(found->picture.height(), 30, 1.5);

  // Cancelled, nothing is printed; the preview draws the same one page.
  QFile::remove(pdf);
  // No handler is queued this time. The dialog is still shown, as dialogsShown proves, but no file
  // is written.
  command("ActionPrinterSetup")->trigger();
  EXPECT_FALSE(QFile::exists(pdf));
  answerDialog<QPrintPreviewDialog>([](QPrintPreviewDialog& dialog) {
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    EXPECT_NE(preview, nullptr);
    if (preview) {
      // updatePreview makes the widget paint, so that pageCount reflects the printed document.
      preview->updatePreview();
      EXPECT_EQ(preview->pageCount(), 1);
      EXPECT_EQ(preview->orientation(), QPageLayout::Landscape);
    }
    return int(QDialog::Rejected);
  });
  command("ActionPrinterPreview")->trigger();
  EXPECT_EQ(prompter_.dialogsShown, QStringList({"PrintDialog1", "PrintDialog1", "PrintPreviewDialog"}));
}

TEST_F(ShellCommandsTest, TheChosenScannerIsRememberedAndScansIntoANewDocument) {
  SaneTestBackend backend;
  window();
  answerDialog<TFormSelectScanner>([](TFormSelectScanner& dialog) {
    dialog.show();
    // Both devices from the test configuration are listed, each with name, vendor and model in
    // separate columns.
    EXPECT_EQ(dialog.lvScanners->topLevelItemCount(), 2);
    const QTreeWidgetItem* first = dialog.lvScanners->topLevelItem(0);
    EXPECT_EQ(QStringList({first->text(0), first->text(1), first->text(2)}),
              QStringList({"test:0", "Noname", "frontend-tester"}));
    dialog.lvScanners->setCurrentItem(dialog.lvScanners->topLevelItem(1));
    dialog.btnOK->click();
    return dialog.result();
  });
  command("ActionSelectScanner")->trigger();
  // The chosen device is kept in the window's settings, and the acquire dialog names it.
  EXPECT_EQ(window().settings().fScannerName, "test:1");

  answerDialog<TFormAcquire>([](TFormAcquire& dialog) {
    dialog.show();
    EXPECT_EQ(dialog.lblScanner->text(), "Scanner: test:1");
    // At 100 dots per inch in grey, one inch square scans to about 100 × 100 pixels.
    dialog.cmbResolution->setCurrentIndex(dialog.cmbResolution->findData(100));
    dialog.cmbMode->setCurrentText("Gray");
    dialog.btnScan->click();
    return dialog.result();
  });
  command("ActionAcquire")->trigger();
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(window().findChild<QTabWidget*>("pgcEditor")->tabText(0).remove('*').trimmed(), "Scanned Picture");
  EXPECT_NEAR(image(0).bitmap.width(), 100, 1);
  EXPECT_NEAR(image(0).bitmap.height(), 100, 1);
  EXPECT_EQ(view()->version().IO.DpiX, 100);
  EXPECT_TRUE(view()->isModified());
  // The scan is a new, unsaved document: it either has no file name or its file does not exist.
  EXPECT_TRUE(window().activeDocument()->TheFileName().isEmpty() ||
              !QFile::exists(window().activeDocument()->TheFileName()));
}

TEST_F(ShellCommandsTest, AScanReplacesTheVersionAsOneStepAndCancelKeepsIt) {
  // 100 mm at 50 dots per inch is about 197 rows.
  SaneTestBackend backend({"br_y 100.0"});
  openPhoto();
  answerDialog<TFormAcquire>([](TFormAcquire& dialog) {
    dialog.show();
    // Cancelling from the progress callback stops the scan but keeps the dialog open, enables Scan
    // again and resets the progress bar. A second Cancel then closes the dialog.
    dialog.onProgress = [&dialog](double) { dialog.btnCancel->click(); };
    dialog.btnScan->click();
    EXPECT_TRUE(dialog.isVisible());  // the scan stopped, the dialog stays
    EXPECT_TRUE(dialog.btnScan->isEnabled());
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    dialog.btnCancel->click();
    return dialog.result();
  });
  command("ActionAcquire")->trigger();
  // The cancelled scan must leave the picture and the undo history untouched.
  EXPECT_EQ(image(0).bitmap.width(), 60);
  EXPECT_TRUE(history().undoCaptions().isEmpty());

  answerDialog<TFormAcquire>([](TFormAcquire& dialog) {
    dialog.show();
    dialog.cmbResolution->setCurrentIndex(dialog.cmbResolution->findData(50));
    dialog.btnScan->click();
    return dialog.result();
  });
  command("ActionAcquire")->trigger();
  // With a document open, the scan replaces its version instead of opening a new document, and one
  // undo step labelled Acquire brings back the 60-pixel picture.
  EXPECT_EQ(window().documentCount(), 1);
  EXPECT_NEAR(image(0).bitmap.width(), 50, 1);
  EXPECT_NEAR(image(0).bitmap.height(), 100 / 25.4 * 50, 1);
  EXPECT_EQ(history().undoCaptions(), QStringList({"Acquire"}));
  command("ActionUndo")->trigger();
  EXPECT_EQ(image(0).bitmap.width(), 60);
}

TEST_F(ShellCommandsTest, WithoutScannersTheUserIsTold) {
  // An empty dll.conf loads no backend, so both commands show the message and open no dialog.
  SaneTestBackend backend({}, "");  // no backend at all
  window();
  command("ActionSelectScanner")->trigger();
  command("ActionAcquire")->trigger();
  EXPECT_EQ(prompter_.asked, QStringList({"No scanner was found.", "No scanner was found."}));
  EXPECT_TRUE(prompter_.dialogsShown.isEmpty());
}

// Every control of the shell's dialogs is named for a screen reader and reached with Tab.
TEST_F(ShellCommandsTest, EveryControlOfTheDialogsHasANameAndTakesTheKeyboard) {
  SaneTestBackend backend;
  window();
  SaneSession sane;
  QString error;
  const std::unique_ptr<ScannerDevice> device = ScannerDevice::open("test:0", &error);
  ASSERT_TRUE(device);
  TFormSelectScanner scanners(&window());
  scanners.setScanners(sane.scanners(), {});
  TFormAcquire acquire(*device, "test:0", &window());
  // The about box is the window's own instance, while the two scanner dialogs are built here on
  // device test:0.
  for (QDialog* dialog : std::initializer_list<QDialog*>{window().forms().frmAboutBox.get(), &scanners, &acquire}) {
    dialog->show();
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
      const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QTreeWidget*>(w) || qobject_cast<UrlLabel*>(w);
      // Only buttons, combo boxes, tree widgets and UrlLabels are checked, and all other widgets
      // are skipped.
      if (!control) continue;
      QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(w);
      EXPECT_FALSE(spoken && spoken->text(QAccessible::Name).trimmed().isEmpty()) << w->objectName().toStdString();
      // Every checked control must take focus with the Tab key.
      EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << w->objectName().toStdString();
    }
    dialog->hide();
  }
}

}  // namespace
}  // namespace lumo
