#pragma once
// The channel viewer of "Show Channels": the active version merged into one picture, and
// one channel of it (red, green, blue and their pairs; cyan, magenta, yellow, black;
// hue, saturation, value) shown as grey. It shows a copy and never changes the document.
#include <QDialog>

#include "engine/effects/Channels.h"
#include "engine/layers/LayerStack.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace lumo {

class ImageView;
class RadioGroup;

class TFormRGBChannels : public QDialog {
  Q_OBJECT
 public:
  explicit TFormRGBChannels(QWidget* parent = nullptr);
  ~TFormRGBChannels() override;

  // The layers to look at when the dialog is next shown (the active version's); read,
  // never written, and only while the dialog is shown.
  void setSource(const LayerStack* layers) { source_ = layers; }
  // What the view shows.
  const Bitmap& shownPicture() const;

  ImageView* iev = nullptr;
  QRadioButton* rbRGBChannels = nullptr;
  QCheckBox* chRed = nullptr;
  QCheckBox* chGreen = nullptr;
  QCheckBox* chBlue = nullptr;
  QRadioButton* rbCMYBChannels = nullptr;
  RadioGroup* rgCMYK = nullptr;
  QRadioButton* rbHSVChannels = nullptr;
  RadioGroup* rgHSV = nullptr;
  QPushButton* Button1 = nullptr;  // "Close"
  QPushButton* Button2 = nullptr;  // "Fit to Window"
  QPushButton* Button3 = nullptr;  // "Zoom 100%"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void rbRGBChannelsClick();
  void rbCMYBChannelsClick();
  void rbHSVChannelsClick();
  void chRedClick();
  void rgCMYKClick();
  void rgHSVClick();
  void translate();
  // The check boxes, or the one radio group, of the chosen kind of channels.
  void enableControlsOf(ChannelModel model);
  void showPicture(Bitmap picture);

  const LayerStack* source_ = nullptr;
  Bitmap merged_;     // the source's layers merged, made when the dialog is shown
  LayerStack shown_;  // what iev shows
};

}  // namespace lumo
