#pragma once
// The status bar pnlStatus: colour depth, size, the progress bar with the abort button,
// and the zoom box.
#include <optional>

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace lumo {

class StatusBar : public QWidget {
  Q_OBJECT
 public:
  explicit StatusBar(QWidget* parent);

  QLabel* lblStatusColorDepth;
  QLabel* lblStatusSize;
  QProgressBar* ProgressBar1;
  QToolButton* btnAbort;  // shown only while an operation that can be interrupted runs
  QLabel* Label2;
  QLineEdit* EdZoom;

  // The texts with and without a document (colour depth wording, width, height).
  void showValues(const QString& colorDepth, const QString& width, const QString& height);
  void showZoom(double percent);
  // A progress event of a view: the position, back to 0 at once when it reaches 100.
  void setProgress(int percent);

 signals:
  void zoomEntered(int percent);  // Enter in the zoom box with a positive whole number
  void abortClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The zoom typed into the zoom box: trimmed, not empty and not only "%", one trailing
// "%" dropped, a whole number above 0; nothing otherwise.
std::optional<int> zoomEntryValue(const QString& text);

}  // namespace lumo
