#pragma once
// The camera RAW import dialog: decodes the file with adjustable settings and shows a
// live preview. Made once at start; while it exists it is the program's RAW import.
#include <QDialog>

#include "engine/io/IOParams.h"
#include "engine/layers/LayerStack.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;
class QToolButton;

namespace lumo {

class ImageView;
class RawPreviewLoader;
struct RawPreview;

// Copies the settings an import hands on from `from` to `to`: the RAW decoding choices
// and what the size list sets.
void copyRawImportSettings(const IOParams& from, IOParams& to);

class TFormRAWImport : public QDialog {
  Q_OBJECT
 public:
  explicit TFormRAWImport(QWidget* parent = nullptr);
  ~TFormRAWImport() override;

  // Shows the dialog for `name`; on "Open" copies the chosen settings into `params` and
  // returns true.
  bool execute(const QString& name, IOParams& params);
  // The preview's parameters: the settings of the last decoding and what it found.
  const IOParams& previewParams() const { return params_; }

  QString fFilename;
  int Tag = 0;  // 1 after "Open"

  // Handlers.
  void FormShow();
  void ControlChange();
  void tmrReloadTimer();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();

  ImageView* ImageEnView1 = nullptr;
  QLineEdit* edPath = nullptr;
  QComboBox* cmbEngine = nullptr;
  QComboBox* cmbSize = nullptr;
  QCheckBox* chkFourColorRGB = nullptr;
  QCheckBox* chkQuickInterpolate = nullptr;
  QCheckBox* chkUseAutoWB = nullptr;
  QCheckBox* chkUseCameraWB = nullptr;
  QCheckBox* chkAutoAdjustColors = nullptr;
  QCheckBox* chkAutoBright = nullptr;
  QSlider* trkGamma = nullptr;
  QSlider* trkGammaSlope = nullptr;
  QSlider* trkBright = nullptr;
  QComboBox* cmbColorSpace = nullptr;
  QComboBox* cmbHighlight = nullptr;
  QComboBox* cmbInterpolation = nullptr;
  QLineEdit* edtCamera = nullptr;
  QLineEdit* edtDimensions = nullptr;
  QLineEdit* edtDate = nullptr;
  QLineEdit* edtLens = nullptr;
  QLineEdit* edtAperture = nullptr;
  QLineEdit* edtFocalLength = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QToolButton* SpeedButton3 = nullptr;
  QToolButton* SpeedButton4 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QTimer* tmrReload = nullptr;
  RawPreviewLoader* loader = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void FormCreate();
  void translate();
  void Reload();
  void settingsToControls();
  void controlsToSettings();
  void enableByEngine();
  void previewLoaded(const RawPreview& preview);
  void showPreview(const Bitmap& image);

  QLabel* lblOptions = nullptr;
  QLabel* lblMetadata = nullptr;
  QLabel* lblEngine = nullptr;
  QLabel* lblSize = nullptr;
  QLabel* lblGamma = nullptr;
  QLabel* lblGammaSlope = nullptr;
  QLabel* lblBright = nullptr;
  QLabel* lblColorSpace = nullptr;
  QLabel* lblHighlight = nullptr;
  QLabel* lblInterpolation = nullptr;
  QLabel* lblCamera = nullptr;
  QLabel* lblDimensions = nullptr;
  QLabel* lblDate = nullptr;
  QLabel* lblLens = nullptr;
  QLabel* lblAperture = nullptr;
  QLabel* lblFocalLength = nullptr;

  IOParams params_;          // ImageEnView1's parameters
  LayerStack preview_;       // what ImageEnView1 shows
  bool previewShown_ = false;  // this showing has shown a preview of the file
  bool wicRequested_ = false;  // the pending decoding runs with the WIC engine
};

}  // namespace lumo
