#pragma once
// "Batch Conversion": converts the selected files of one folder into another folder,
// through the operations its options ask for, showing the run in the status window.
// Its settings live in "converter.ini": read each time it is shown, written when it
// closes.
#include <optional>

#include <QDialog>

#include "batch/BatchSettings.h"
#include "engine/pixels/Bitmap.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace lumo {

class ColorButton;
class FolderTree;
class ImagePreviewWindow;
class TfrmStatus;
class ThumbnailGrid;

class TfrmBatchConverter : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmBatchConverter(QWidget* parent = nullptr);

  // The options as the controls show them (the window's bounds aside).
  BatchSettings settings() const;
  void setSettings(const BatchSettings& settings);

  // "Source Files"
  FolderTree* IEFolderTree1 = nullptr;
  ThumbnailGrid* IEFolderMView1 = nullptr;
  QLabel* lblSourceFolder = nullptr;
  QLabel* lblSelectedFiles = nullptr;
  QLineEdit* edtFilename = nullptr;
  QPushButton* btnSelectAll = nullptr;
  // "Destination"
  QLineEdit* edtOutputFolder = nullptr;
  QPushButton* btnBrowse = nullptr;
  QComboBox* cmbOutputType = nullptr;
  // "Compression"
  QSpinBox* edtJPEGQuality = nullptr;
  QComboBox* cmbPNGCompression = nullptr;
  QComboBox* cmbTIFFCompression = nullptr;
  QComboBox* cmbDicomCompression = nullptr;
  // "Resizing"
  QRadioButton* rbNoResize = nullptr;
  QRadioButton* rbResizeTo = nullptr;
  QSpinBox* edtWidth = nullptr;
  QSpinBox* edtHeight = nullptr;
  QCheckBox* chkAspectRatio = nullptr;
  QRadioButton* rbResizeBy = nullptr;
  QSpinBox* edtScale = nullptr;
  QComboBox* cmbFilter = nullptr;
  // "Rotation"
  QComboBox* cmbRotation = nullptr;
  // "Brightness/Contrast"
  QSpinBox* edtContrast = nullptr;
  QSpinBox* edtBrightness = nullptr;
  // "Border"
  QCheckBox* chkAddBorder = nullptr;
  QSpinBox* edtBorderWidth = nullptr;
  ColorButton* btnBorderColor = nullptr;
  // "Other"
  QComboBox* cmbColors = nullptr;
  QCheckBox* chkAutoEnhanceEC = nullptr;
  QCheckBox* chkAutoEnhanceTM = nullptr;
  QCheckBox* chkDenoise = nullptr;
  QCheckBox* chkAutoSharp = nullptr;
  QCheckBox* chkSoftShadow = nullptr;
  QCheckBox* chkCustom = nullptr;
  QPushButton* btnEditEffect = nullptr;
  QCheckBox* chkStripMetaData = nullptr;

  QPushButton* btnPreview = nullptr;
  QPushButton* btnStart = nullptr;
  QPushButton* btnClose = nullptr;

  TfrmStatus* frmStatus = nullptr;
  ImagePreviewWindow* frmPreview = nullptr;  // "Effects Preview"

  // The custom operation in its one-line text form ("Custom:" adds it to the chain).
  QString CustomEffectState;

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildLayout();
  QGroupBox* sourceGroup();
  QGroupBox* destinationGroup();
  QGroupBox* compressionGroup();
  QGroupBox* resizingGroup();
  QGroupBox* rotationGroup();
  QGroupBox* adjustmentGroup();
  QGroupBox* borderGroup();
  QGroupBox* otherGroup();
  QLabel* label(QWidget* parent);

  void FormShow();
  void FormClose();
  void translate();
  void readSettings();
  void writeSettings();

  void IEFolderMView1SelectionChange();
  void btnBrowseClick();
  void chkAddBorderClick();
  void btnPreviewClick();
  void btnEditEffectClick();
  void btnStartClick();

  // The picture of the selected file (the current one when it is selected), loaded as a
  // run would load it; nothing after "Please select an image" was shown.
  std::optional<Bitmap> loadSelectedImage();

  // Captions set on show; the labels are kept to translate them.
  QGroupBox *gbSourceFiles = nullptr, *gbDestination = nullptr, *gbCompression = nullptr, *gbResizing = nullptr,
            *gbRotation = nullptr, *gbBrightnessContrast = nullptr, *gbBorder = nullptr, *gbOther = nullptr;
  QLabel *lblFilename = nullptr, *lblOutputFolder = nullptr, *lblOutputType = nullptr, *lblJPEGQuality = nullptr,
         *lblPNGCompression = nullptr, *lblTIFFCompression = nullptr, *lblDicomCompression = nullptr,
         *lblTimes = nullptr, *lblPercent = nullptr, *lblFilter = nullptr, *lblContrast = nullptr,
         *lblBrightness = nullptr, *lblBorderWidth = nullptr, *lblBorderColor = nullptr, *lblColors = nullptr;
};

}  // namespace lumo
