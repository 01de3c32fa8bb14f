#pragma once
// "Converting...": the batch converter's progress and running log. While a run goes on
// only "Cancel" works; the window closes once the run has ended.
#include <QDialog>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace lumo {

class TfrmStatus : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmStatus(QWidget* parent = nullptr);

  // A run of `count` files begins: the log cleared, the progress at 0 of 0 ... count - 1,
  // "Cancel" enabled and "Close" disabled; the window is shown over its owner.
  void startRun(int count);
  // The run has ended: "Cancel" disabled, "Close" enabled.
  void finishRun();
  bool running() const { return running_; }

  void log(const QString& line);
  void setStatus(const QString& caption);
  // The position of a file in its grid; beyond the bar's end the bar is full.
  void setProgress(int position);

  bool Cancelled = false;

  QPlainTextEdit* Memo1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnClose = nullptr;

 signals:
  // "Cancel" was pressed during a run.
  void cancelRequested();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void translate();
  void btnCancelClick();

  bool running_ = false;
};

}  // namespace lumo
