#pragma once
// The histogram dialog: the tonal histogram of a version, flattened without its paths,
// for a chosen channel and drawing style. Created for one use; the choices are not kept.
#include <QDialog>

#include "engine/layers/LayerStack.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace lumo {

class HistogramBox;

class TfrmHistogram : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmHistogram(QWidget* parent = nullptr);

  void ComboBox1Change();  // the channel
  void ComboBox2Change();  // the style

  HistogramBox* HistogramBox1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QPushButton* Button1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void translate();

  QLabel* lblChannel = nullptr;
  QLabel* lblStyle = nullptr;
};

// "Show Histogram": the histogram of `layers`, every layer merged and paths left out, in
// a dialog of its own, centred on the screen, shown modally and freed afterwards.
void ShowHistogram(const LayerStack& layers, QWidget* parent);

}  // namespace lumo
