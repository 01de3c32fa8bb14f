#pragma once
// The settings a plug-in declares, asked in a dialog of the editor's own: one control a
// setting and a live preview on a reduced copy of the picture. The plug-in never draws a
// window; a window of another process could not be modal to the editor on every
// desktop.
#include <deque>
#include <memory>
#include <vector>

#include <QDialog>
#include <QTimer>

#include "commands/plugins/PlugInReply.h"
#include "engine/effects/EffectParams.h"
#include "engine/pixels/Bitmap.h"

class QFormLayout;
class QLabel;
class QPushButton;

namespace lumo {

class PlugInRun;
class PreviewPane;

class PlugInDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PlugInDialog(QWidget* parent = nullptr);
  ~PlugInDialog() override;

  // Before exec: the plug-in with the helper that runs it, its description, the values
  // to start from (one a parameter) and the picture it is to filter.
  void setPlugIn(const QString& helper, const QString& plugIn, const PlugInDescription& description,
                 const std::vector<double>& values, const Bitmap& picture);
  // The values the controls show, one a parameter.
  std::vector<double> values() const;

  // Test access.
  QWidget* control(int index) const { return controls_.at(size_t(index)); }
  PreviewPane* preview() const { return pane_; }
  bool previewRunning() const;
  QString previewStatus() const;

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void retranslate();
  void clearControls();
  QWidget* makeControl(const PlugInParam& param, double value);
  void setValue(int index, double value);
  void startPreview();
  void previewEnded();

  QString helper_, plugIn_;
  PlugInDescription description_;
  std::deque<EffectParam> tableParams_;  // what the number controls are made from
  std::vector<QWidget*> controls_;
  std::vector<QLabel*> labels_;          // one a parameter; null for a check box
  Bitmap reduced_;                       // the picture as the preview shows it
  Bitmap previewed_;                     // the copy the running preview filters
  std::unique_ptr<PlugInRun> run_;
  QTimer settle_;                        // a control that changes by steps settles first

  QFormLayout* form_;
  PreviewPane* pane_;
  QLabel* lblPreviewStatus_;
  QPushButton* btnOK_;
  QPushButton* btnCancel_;
};

}  // namespace lumo
