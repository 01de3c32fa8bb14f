// "Update Now": the installer's download with its progress, its digest and every way it
// can fail, and the dialog's states while it runs.
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "UpdateFixture.h"
#include "update/FormNewVersion.h"
#include "update/HttpTransfer.h"
#include "update/NewVersionCheck.h"
#include "update/UpdateCommands.h"

namespace lumo {
namespace {

using UpdateDialog = UpdateTest;

constexpr char kInstallerPath[] = "/download/lumo-setup.deb";

// Presses "Update Now" and keeps what the progress bar showed meanwhile.
struct UpdateNow {
  QList<int> progress;
  QString cancelCaptionDuringDownload;
  bool updateNowEnabledDuringDownload = true;

  void operator()(TfrmNewVersion& f) {
    QObject::connect(f.ProgressBar1, &QProgressBar::valueChanged, [this, &f](int value) {
      progress << value;
      cancelCaptionDuringDownload = f.btCancel->text();
      updateNowEnabledDuringDownload = f.btUpdateNow->isEnabled();
    });
    QTest::mouseClick(f.btUpdateNow, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
  }
};

TEST_F(UpdateDialog, DownloadsVerifiesAndStartsTheInstaller) {
  publish("16/15");
  struct Case {
    const char* name;
    bool chunked;
  } cases[] = {{"sized", false}, {"chunked", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newVersionState() = {};
    opened_.clear();
    server_.answer(kInstallerPath, {.body = kInstaller, .chunked = c.chunked, .pieces = 4, .pauseMs = 100});
    UpdateNow press;
    prompter_.dialogScript = std::ref(press);
    EXPECT_FALSE(RunStartupUpdateCheck());  // the program ends for the installer
    EXPECT_TRUE(prompter_.messages.isEmpty());
    // The parts of a sized download move the bar up to 100; a chunked one leaves it at 0.
    ASSERT_FALSE(press.progress.isEmpty());
    EXPECT_EQ(press.progress.first(), 0);
    if (c.chunked) {
      EXPECT_EQ(press.progress.size(), 1);
    } else {
      EXPECT_TRUE(std::any_of(press.progress.begin(), press.progress.end(), [](int p) { return p > 0 && p < 100; }));
      EXPECT_TRUE(std::is_sorted(press.progress.begin(), press.progress.end()));
      EXPECT_EQ(press.progress.last(), 100);
    }
    EXPECT_EQ(press.cancelCaptionDuringDownload, "Abort");
    EXPECT_FALSE(press.updateNowEnabledDuringDownload);
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_[0], QUrl::fromLocalFile(installerPath()));
    QFile installer(installerPath());
    ASSERT_TRUE(installer.open(QIODevice::ReadOnly));
    EXPECT_EQ(installer.readAll(), kInstaller);
    EXPECT_EQ(QDir(root_.filePath("appdata/Lumora")).entryList(QDir::Files), QStringList({"update.deb"}));
  }
  EXPECT_EQ(server_.userAgents.last(), "Mozilla/4.0 (compatible; MyApp)");
}

TEST_F(UpdateDialog, AFailedDownloadSaysWhyAndOpensTheDownloadsPage) {
  const QByteArray wrongDigest = QByteArray(64, 'a');
  struct Case {
    const char* name;
    QByteArray line2;  // of the release-version page
    Answer installer;
    bool desktopOpens;
    QString reason;  // after "Failed to download update." and an empty line; empty: any
  } cases[] = {
      {"right digest, no program to open it", installerDigest(), {.body = kInstaller}, false,
       "No program is set up to open the downloaded file."},
      {"wrong digest", wrongDigest, {.body = kInstaller}, true,
       "The downloaded file does not match the published checksum."},
      {"no digest", "", {.body = kInstaller}, true, "No checksum is published for this update."},
      {"redirected installer", installerDigest(), {.status = 302, .location = "/download/other.deb"}, true,
       "The server sent the download to another address, which is not accepted."},
      {"missing installer", installerDigest(), {.status = 404, .body = "Not here"}, true, ""},
  };
  server_.answer("/download/other.deb", {.body = kInstaller});
  server_.answer("/download/changes.html", {.body = "x"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newVersionState() = {};
    prompter_ = {};
    opened_.clear();
    desktopOpens_ = c.desktopOpens;
    server_.requested.clear();
    QFile::remove(installerPath());
    server_.answer("/download/version.html", {.body = "16/15\n" + c.line2 + "\n"});
    server_.answer(kInstallerPath, c.installer);
    prompter_.dialogScript = UpdateNow();
    EXPECT_FALSE(RunStartupUpdateCheck());
    ASSERT_EQ(prompter_.messages.size(), 1);
    EXPECT_EQ(prompter_.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(prompter_.messages[0].text.startsWith("Failed to download update.\n\n"));
    if (!c.reason.isEmpty()) {
      EXPECT_EQ(prompter_.messages[0].text, "Failed to download update.\n\n" + c.reason);
    }
    EXPECT_EQ(opened_.last(), QUrl("https://" + server_.host() + "/downloads/"));
    EXPECT_FALSE(server_.requested.contains("/download/other.deb"));
    // Only a verified installer keeps its name; nothing half-written stays behind.
    const QStringList left = QDir(root_.filePath("appdata/Lumora")).entryList(QDir::Files);
    EXPECT_EQ(left, c.desktopOpens ? QStringList() : QStringList({"update.deb"}));
  }
}

TEST_F(UpdateDialog, AbortEndsTheDownload) {
  publish("16/15");
  server_.answer(kInstallerPath, {.body = kInstaller, .pieces = 4, .pauseMs = 3000});
  // "Abort" once the first part has arrived; the server would take seconds for the rest.
  prompter_.dialogScript = [this](TfrmNewVersion& f) {
    QObject::connect(f.ProgressBar1, &QProgressBar::valueChanged, &f, [&f](int value) {
      if (value > 0) QTimer::singleShot(0, &f, [&f] { QTest::mouseClick(f.btCancel, Qt::LeftButton); });
    });
    QTest::mouseClick(f.btUpdateNow, Qt::LeftButton);
  };
  EXPECT_FALSE(RunStartupUpdateCheck());
  ASSERT_EQ(prompter_.messages.size(), 1);
  EXPECT_EQ(prompter_.messages[0].text,
            "Failed to download update.\n\nDownload is cancelled. Please download manually.");
  ASSERT_EQ(opened_.size(), 1);
  EXPECT_EQ(opened_[0].path(), "/downloads/");
  EXPECT_TRUE(QDir(root_.filePath("appdata/Lumora")).entryList(QDir::Files).isEmpty());
}

TEST_F(UpdateDialog, TheInstallerMayPauseLongerThanThePagesMay) {
  publish("16/15");
  transferLimits().readTimeoutMs = 400;
  server_.answer(kInstallerPath, {.body = kInstaller, .pieces = 2, .pauseMs = 1500});
  prompter_.dialogScript = UpdateNow();
  EXPECT_FALSE(RunStartupUpdateCheck());
  EXPECT_TRUE(prompter_.messages.isEmpty());
  EXPECT_EQ(opened_.size(), 1);
}

TEST_F(UpdateDialog, AFolderThatCannotBeMadeKeepsTheDialogOpen) {
  publish("16/15");
  QFile blocker(root_.filePath("appdata"));  // a file where the folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  prompter_.dialogScript = [this](TfrmNewVersion& f) {
    QTest::mouseClick(f.btUpdateNow, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(prompter_.messages.size(), 1);
    EXPECT_EQ(prompter_.messages[0].text, "Unable to create directory:\n" + root_.filePath("appdata/Lumora"));
    EXPECT_EQ(f.btCancel->text(), "Skip");  // until the dialog is shown again
    QTest::mouseClick(f.btCancel, Qt::LeftButton);
  };
  // "Update Now" was pressed: from then on the program must end, and every later showing
  // of the dialog offers "Exit".
  EXPECT_FALSE(RunStartupUpdateCheck());
  EXPECT_FALSE(server_.requested.contains(kInstallerPath));
  prompter_.dialogScript = {};
  ActionCheckForUpdatesExecute(nullptr);
  EXPECT_EQ(prompter_.cancelCaption, "Exit");
}

}  // namespace
}  // namespace lumo
