/*
 * Waits for a running plug-in while the event loop keeps the window painted. waitForRun first runs
 * a local loop for a short quiet spell, with user input excluded and a wait cursor shown. Only if
 * the run is still going does it show PlugInWaitDialog modally through the prompter. The dialog
 * polls the run's progress on a timer, accepts itself on the run's finished signal and rejects on
 * Cancel, after which waitForRun cancels the run.
 */
#include "commands/plugins/PlugInWait.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "commands/plugins/PlugInRun.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

constexpr int kQuietMs = 400;    // most filters end before anything needs to be shown
// progress() is read from shared memory and sends no signal, so the dialog polls it at this
// interval.
constexpr int kProgressMs = 100;

}  // namespace

PlugInWaitDialog::PlugInWaitDialog(PlugInRun& run, const QString& plugInName, QWidget* parent)
    : QDialog(parent),
      run_(run),
      plugInName_(plugInName),
      lblFilterProgress_(new QLabel(this)),
      pbFilterProgress_(new QProgressBar(this)),
      btnCancel_(new QPushButton(this)) {
  setObjectName(QStringLiteral("PlugInWaitDialog"));
  setModal(true);
  lblFilterProgress_->setObjectName(QStringLiteral("lblFilterProgress"));
  pbFilterProgress_->setObjectName(QStringLiteral("pbFilterProgress"));
  pbFilterProgress_->setRange(0, 100);
  pbFilterProgress_->setMinimumWidth(320);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnCancel_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnCancel_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(lblFilterProgress_);
  column->addWidget(pbFilterProgress_);
  column->addLayout(buttons);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  // The end of the run closes the dialog as accepted, so execDialog returns without any action
  // from the user.
  connect(&run_, &PlugInRun::finished, this, &QDialog::accept);
  poll_.setInterval(kProgressMs);
  connect(&poll_, &QTimer::timeout, this, [this] { pbFilterProgress_->setValue(run_.progress()); });
  poll_.start();
  retranslate();
}

void PlugInWaitDialog::showEvent(QShowEvent* event) {
  // The texts are set again on each show, so a translation changed after construction is shown.
  retranslate();
  QDialog::showEvent(event);
}

void PlugInWaitDialog::retranslate() {
  setWindowTitle(plugInName_);
  lblFilterProgress_->setText(formatText(TranslateText("Applying the filter %s..."), {plugInName_}));
  pbFilterProgress_->setAccessibleName(TranslateText("Progress"));
  btnCancel_->setText(TranslateText("Cancel"));
}

void waitForRun(PlugInRun& run, const QString& plugInName, QWidget* parent) {
  // A run that failed to start, or has already ended, needs no waiting.
  if (!run.isRunning()) return;
  {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop loop;
    QObject::connect(&run, &PlugInRun::finished, &loop, &QEventLoop::quit);
    // The loop quits on whichever comes first, the end of the run or kQuietMs; the timer and the
    // connection belong to `loop` and end with it.
    QTimer::singleShot(kQuietMs, &loop, &QEventLoop::quit);
    // User input is excluded so that the picture cannot be changed while the filter may still
    // write into it.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QGuiApplication::restoreOverrideCursor();
  }
  // The run is checked again because it may have ended during the quiet spell.
  if (!run.isRunning()) return;
  PlugInWaitDialog dialog(run, plugInName, parent);
  prompter().execDialog(dialog);
  run.cancel();  // nothing when it ended; otherwise the user closed the dialog first
}

}  // namespace lumo
