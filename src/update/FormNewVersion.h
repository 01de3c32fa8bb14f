#pragma once
// The update dialog: the news of a newer release, "Update Now" to download and start its
// installer, and "Skip" (or "Exit" when the update is compulsory). Its Tag tells the
// program entry whether it may go on.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace lumo {

class HttpTransfer;

class TfrmNewVersion : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmNewVersion(QWidget* parent = nullptr);

  int Tag = 0;  // 1: the program may go on; 0: it must end

  void btUpdateNowClick();
  void btCancelClick();
  // The download's progress: a bar in percent when the server announced the length and
  // does not send the installer in chunks.
  void downloadProgress(qint64 received, qint64 contentLength, bool chunked);

  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* btUpdateNow = nullptr;
  QPushButton* btCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void done(int result) override;              // FormClose
  // Escape and the window's close button: "Abort" during a download, otherwise closing.
  void reject() override;

 private:
  void FormShow();
  void downloadFailed(const QString& reason);

  QScrollArea* messageArea_ = nullptr;
  HttpTransfer* download_ = nullptr;  // while the installer downloads
};

}  // namespace lumo
