#pragma once
// Waiting for a plug-in's helper without freezing the window and without letting the
// user change the picture meanwhile.
#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lumo {

class PlugInRun;

// The dialog shown while a plug-in runs long: its progress and "Cancel". It closes
// itself (accepted) when the run ends; closing it any other way cancels the run.
class PlugInWaitDialog : public QDialog {
  Q_OBJECT
 public:
  PlugInWaitDialog(PlugInRun& run, const QString& plugInName, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void retranslate();

  PlugInRun& run_;
  QString plugInName_;
  QLabel* lblFilterProgress_;
  QProgressBar* pbFilterProgress_;
  QPushButton* btnCancel_;
  QTimer poll_;
};

// Returns when `run` has ended. The program takes no input meanwhile; a run that lasts
// longer than a moment shows the wait dialog through the prompter, and the run is
// cancelled when that dialog is closed before the run ended.
void waitForRun(PlugInRun& run, const QString& plugInName, QWidget* parent);

}  // namespace lumo
