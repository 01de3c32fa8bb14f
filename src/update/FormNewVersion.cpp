/*
 * Runs the update dialog, which shows the message the update check prepared and lets the user
 * download and start the installer or leave. The constructor builds the widgets, and FormShow
 * fills in their texts each time the dialog appears. btUpdateNowClick downloads the installer
 * through a stack-held HttpTransfer, and download_ points at it only while the download runs, so
 * Cancel, Escape and the close button can abort it. The shared newVersionState().mustLeave decides
 * the Cancel text and, in done(), whether Tag drops to 0.
 */
#include "update/FormNewVersion.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "platform/UserFolders.h"
#include "settings/Translation.h"
#include "platform/DesktopOpen.h"
#include "update/HttpTransfer.h"
#include "update/InstallerDownload.h"
#include "update/NewVersionCheck.h"
#include "update/UpdateServer.h"

// The dialog's picture lives in this library's resources, registered when it is loaded.
static void registerUpdateResources() { Q_INIT_RESOURCE(update); }
namespace {
// The comma expression registers the resources during static initialisation, before any dialog can
// be built.
const bool kResourcesRegistered = (registerUpdateResources(), true);
}

namespace lumo {

TfrmNewVersion::TfrmNewVersion(QWidget* parent) : QDialog(parent) {
  setObjectName("frmNewVersion");
  setFixedSize(428, 201);

  auto* picture = new QLabel(this);
  picture->setPixmap(QIcon(QStringLiteral(":/update/update.svg")).pixmap(64, 64));
  picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  // A long change list scrolls inside the fixed-size dialog instead of being cut off.
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setTextFormat(Qt::PlainText);  // the server's text is never read as markup
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  Label1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  messageArea_ = new QScrollArea(this);
  messageArea_->setObjectName("Label1Scroll");
  messageArea_->setWidget(Label1);
  messageArea_->setWidgetResizable(true);
  messageArea_->setFrameShape(QFrame::NoFrame);
  messageArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setVisible(false);

  btUpdateNow = new QPushButton(this);
  btUpdateNow->setObjectName("btUpdateNow");
  btCancel = new QPushButton(this);
  btCancel->setObjectName("btCancel");
  connect(btUpdateNow, &QPushButton::clicked, this, &TfrmNewVersion::btUpdateNowClick);
  connect(btCancel, &QPushButton::clicked, this, &TfrmNewVersion::btCancelClick);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btUpdateNow);
  buttons->addWidget(btCancel);
  auto* text = new QVBoxLayout;
  text->addWidget(messageArea_, 1);
  text->addWidget(ProgressBar1);
  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addLayout(text, 1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top, 1);
  all->addLayout(buttons);
  setTabOrder(btUpdateNow, btCancel);
}

void TfrmNewVersion::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TfrmNewVersion::FormShow() {
  // Tag starts at 1 on every showing; only done() lowers it, and only when the update is
  // compulsory or was started.
  Tag = 1;
  setWindowTitle(QStringLiteral(" ") + QApplication::applicationDisplayName());
  btUpdateNow->setText(TranslateText("Update Now"));
  // A compulsory update offers "Exit", because the program cannot go on without it.
  btCancel->setText(newVersionState().mustLeave ? TranslateText("Exit") : TranslateText("Skip"));
  messageArea_->setAccessibleName(TranslateText("What's new:"));
  ProgressBar1->setAccessibleName(TranslateText("Download progress"));
  Label1->setText(newVersionState().updateMessage);
  // The dialog is centred in the screen's available area, and only moved when it has a screen.
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  // Focus on "Update Now" makes Enter start the download.
  btUpdateNow->setFocus();
}

void TfrmNewVersion::done(int result) {
  // mustLeave is set by a compulsory check or by pressing "Update Now", so in both cases the
  // program entry sees Tag 0 and ends.
  if (newVersionState().mustLeave) Tag = 0;
  QDialog::done(result);
}

// Routing through btCancelClick means Escape during a download cancels the transfer instead of
// closing the dialog under it.
void TfrmNewVersion::reject() { btCancelClick(); }

void TfrmNewVersion::btCancelClick() {
  // The cancelled run() returns false with this reason, which downloadFailed then shows.
  if (download_) download_->cancel(TranslateText("Download is cancelled. Please download manually."));
  else QDialog::reject();
}

void TfrmNewVersion::downloadProgress(qint64 received, qint64 contentLength, bool chunked) {
  // Without a known length there is no percentage, so the bar stays at 0; the guard also keeps the
  // division below from dividing by zero.
  if (chunked || contentLength <= 0) return;
  // Example: 512000 of 2048000 bytes gives 25.
  ProgressBar1->setValue(int(received * 100 / contentLength));
  // repaint paints the bar at once instead of waiting for a queued update.
  ProgressBar1->repaint();
}

void TfrmNewVersion::downloadFailed(const QString& reason) {
  ShowTranslatedMessage(TranslateText("Failed to download update.") + QStringLiteral("\n\n") + reason,
                        MessageKind::Error, mbOK);
  // After the error, the downloads page opens so the user can fetch the installer by hand.
  openWithDesktop(downloadsPageUrl());
}

void TfrmNewVersion::btUpdateNowClick() {
  // This is set first, so a failed or cancelled download still ends the program when the dialog
  // closes.
  newVersionState().mustLeave = true;
  const QString folder = applicationDataFolder() + QStringLiteral("/Lumora");
  if (!QDir().mkpath(folder)) {
    ShowTranslatedMessage(TranslateText("Unable to create directory:") + QLatin1Char('\n') + folder,
                          MessageKind::Error, mbOK);
    return;
  }
  // No redirect is followed, so a 3xx answer fails. There is no read time-out, so a slow download
  // is never cut off. The default events flag lets clicks through while run() waits.
  HttpTransfer transfer(installerUrl(), {.followRedirects = false, .readTimeout = false});
  connect(&transfer, &HttpTransfer::received, this, &TfrmNewVersion::downloadProgress);
  // download_ points at a local, so it is cleared again below, before the transfer goes out of
  // scope.
  download_ = &transfer;
  btCancel->setText(TranslateText("Abort"));
  btUpdateNow->setEnabled(false);
  ProgressBar1->setValue(0);
  ProgressBar1->setVisible(true);

  const QString file = folder + QLatin1Char('/') + installerFileName();
  QString error;
  // This blocks in run()'s event loop until the download ends, fails or is aborted.
  bool started = downloadVerified(transfer, file, newVersionState().installerDigest, &error);
  download_ = nullptr;
  // The comma expression marks the attempt failed and sets its message in one statement.
  if (started && !QFileInfo::exists(file)) started = false, error = TranslateText("Cannot find downloaded file.");
  // The verified package is handed to the desktop's handler for its file type.
  if (started && !openWithDesktop(QUrl::fromLocalFile(file)))
    started = false, error = TranslateText("No program is set up to open the downloaded file.");
  if (!started) downloadFailed(error);
  // The dialog is accepted whether or not the download worked; because mustLeave is set, done()
  // leaves Tag at 0.
  QDialog::accept();
}

}  // namespace lumo
