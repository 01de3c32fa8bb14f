/*
 * Shows a batch run as it happens: a read-only log, a progress bar and the window title as a
 * status line. A run follows the order startRun, then any number of log, setStatus and setProgress
 * calls, then finishRun. The running_ flag shared by these calls disables Close, Escape and the
 * title bar's close button while a run is under way. Cancel emits cancelRequested at most once for
 * each run.
 */
#include "batchdialog/BatchStatusWindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "settings/Translation.h"

namespace lumo {

TfrmStatus::TfrmStatus(QWidget* parent) : QDialog(parent) {
  setObjectName("frmStatus");
  setSizeGripEnabled(true);
  // The converter's dialog waits while its run goes on.
  setWindowModality(Qt::WindowModal);
  resize(820, 480);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  btnCancel = new QPushButton(this);
  btnCancel->setObjectName("btnCancel");
  btnClose = new QPushButton(this);
  btnClose->setObjectName("btnClose");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {btnCancel, btnClose}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
    buttons->addWidget(b);
  }
  auto* column = new QVBoxLayout(this);
  column->addWidget(Memo1, 1);
  column->addWidget(ProgressBar1);
  column->addLayout(buttons);
  translate();

  connect(btnCancel, &QPushButton::clicked, this, &TfrmStatus::btnCancelClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmStatus::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  translate();
}

void TfrmStatus::translate() {
  // During a run the title holds the run's status caption, so re-showing the window does not
  // overwrite it.
  if (!running_) setWindowTitle(TranslateText("Converting..."));
  btnCancel->setText(TranslateText("Cancel"));
  btnClose->setText(TranslateText("Close"));
}

void TfrmStatus::startRun(int count) {
  running_ = true;
  Cancelled = false;
  setWindowTitle(TranslateText("Converting..."));
  Memo1->clear();
  // For example, 5 files give a range of 0 to 4, and 0 or 1 files give 0 to 0.
  ProgressBar1->setRange(0, std::max(count - 1, 0));
  ProgressBar1->setValue(0);
  btnCancel->setEnabled(true);
  btnClose->setEnabled(false);
  show();
  raise();
}

void TfrmStatus::finishRun() {
  running_ = false;
  btnCancel->setEnabled(false);
  btnClose->setEnabled(true);
  btnClose->setFocus();
}

void TfrmStatus::log(const QString& line) {
  Memo1->appendPlainText(line);
  // Keeps the newest line in view after each append.
  Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void TfrmStatus::setStatus(const QString& caption) { setWindowTitle(caption); }

void TfrmStatus::setProgress(int position) {
  // Positions outside the bar's range show as the nearer end.
  ProgressBar1->setValue(std::clamp(position, ProgressBar1->minimum(), ProgressBar1->maximum()));
}

void TfrmStatus::btnCancelClick() {
  // Clicks outside a run or after the first cancel do nothing, so the signal fires once per run.
  if (!running_ || Cancelled) return;
  Cancelled = true;
  btnCancel->setEnabled(false);
  emit cancelRequested();
}

// Escape and the title bar's close button do what "Close" does, and only when it is enabled.
void TfrmStatus::reject() {
  if (!running_) QDialog::reject();
}

// A close request during a run is ignored, so the window stays open until finishRun.
void TfrmStatus::closeEvent(QCloseEvent* event) {
  if (running_)
    event->ignore();
  else
    QDialog::closeEvent(event);
}

}  // namespace lumo
