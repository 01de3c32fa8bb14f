#include "rawimport/FormRAWImport.h"

#include <algorithm>
#include <cmath>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ProgramSeams.h"
#include "core/Prompter.h"
#include "engine/io/RawSettings.h"
#include "engine/render/VectorPaint.h"
#include "engine/view/ImageView.h"
#include "engine/view/tools/HandTool.h"
#include "engine/view/tools/ZoomTool.h"
#include "rawimport/RawMetadataFields.h"
#include "rawimport/RawPreviewLoader.h"
#include "settings/Translation.h"

// The button images live in this library's resources, registered when it is loaded.
static void registerRawImportResources() { Q_INIT_RESOURCE(rawimport); }
namespace {
const bool kResourcesRegistered = (registerRawImportResources(), true);
}

namespace lumo {

namespace {

constexpr int kReloadMilliseconds = 500;
constexpr int kFullSizeItem = 3;
constexpr TColor kPreviewOuter = 0x242220;
constexpr ResampleFilter kPreviewZoomFilter = ResampleFilter::rfFastLinear;

// The engine list shows engines from LibRaw (2) on.
int engineItem(RawEngine engine) { return int(rawEngineInUse(engine)) - int(RawEngine::LibRaw); }
RawEngine engineOfItem(int item) { return RawEngine(item + int(RawEngine::LibRaw)); }

// Refills a list with translated items, keeping the chosen one and raising no change.
void setItems(QComboBox* box, const QStringList& items) {
  const QSignalBlocker quiet(box);
  const int chosen = std::max(0, box->currentIndex());
  box->clear();
  box->addItems(items);
  box->setCurrentIndex(chosen);
}

QSlider* slider(QWidget* parent, const char* name, int minimum, int maximum) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setObjectName(name);
  s->setRange(minimum, maximum);
  return s;
}

QLineEdit* readOnlyField(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  return e;
}

QToolButton* toolButton(QWidget* parent, const char* name, const char* icon) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setIcon(QIcon(QString::fromLatin1(icon)));
  b->setIconSize(QSize(20, 20));
  b->setAutoRaise(true);
  return b;
}

}  // namespace

void copyRawImportSettings(const IOParams& from, IOParams& to) {
  to.RAW_FourColorRGB = from.RAW_FourColorRGB;
  to.RAW_QuickInterpolate = from.RAW_QuickInterpolate;
  to.RAW_UseAutoWB = from.RAW_UseAutoWB;
  to.RAW_UseCameraWB = from.RAW_UseCameraWB;
  to.RAW_AutoAdjustColors = from.RAW_AutoAdjustColors;
  to.RAW_Gamma = from.RAW_Gamma;
  to.RAW_AutoBright = from.RAW_AutoBright;
  to.RAW_OutputColorSpace = from.RAW_OutputColorSpace;
  to.GetThumbnail = from.GetThumbnail;
  to.RAW_GetEmbeddedJpeg = from.RAW_GetEmbeddedJpeg;
  to.RAW_HalfSize = from.RAW_HalfSize;
  to.RAW_BlueScale = from.RAW_BlueScale;
  to.RAW_RedScale = from.RAW_RedScale;
  to.RAW_Bright = from.RAW_Bright;
  to.RAW_GammaToeSlope = from.RAW_GammaToeSlope;
  to.RAW_Highlight = from.RAW_Highlight;
  to.RAW_Interpolation = from.RAW_Interpolation;
}

TFormRAWImport::TFormRAWImport(QWidget* parent) : QDialog(parent) {
  FormCreate();
  RawImportDialog() = [this](const QString& name, IOParams& params) { return execute(name, params); };
}

TFormRAWImport::~TFormRAWImport() {
  RawImportDialog() = nullptr;
  delete loader;  // waits for a decoding under way, before the controls go
  loader = nullptr;
}

void TFormRAWImport::FormCreate() {
  setObjectName("FormRAWImport");
  resize(1040, 680);

  // The preview with its tools above it and the file below.
  ImageEnView1 = new ImageView(this);
  ImageEnView1->setObjectName("ImageEnView1");
  ImageEnView1->setLayers(&preview_);
  ImageEnView1->setBackgroundOuter(vector::toQColor(kPreviewOuter));
  ImageEnView1->setChessboard(true);
  ImageEnView1->setZoomFilter(kPreviewZoomFilter, true);
  ImageEnView1->setWheelZoomInverted(true);
  ImageEnView1->setAutoShrink(true);
  ImageEnView1->setScrollBarsAlwaysVisible(true);
  ImageEnView1->setRulers(false);
  SpeedButton1 = toolButton(this, "SpeedButton1", ":/rawimport/rotate-left.svg");
  SpeedButton2 = toolButton(this, "SpeedButton2", ":/rawimport/rotate-right.svg");
  SpeedButton3 = toolButton(this, "SpeedButton3", ":/rawimport/zoom.svg");
  SpeedButton4 = toolButton(this, "SpeedButton4", ":/rawimport/scroll.svg");
  auto* interactions = new QButtonGroup(this);
  for (QToolButton* b : {SpeedButton3, SpeedButton4}) {
    b->setCheckable(true);
    interactions->addButton(b);
  }
  SpeedButton4->setChecked(true);
  ImageEnView1->setTool(std::make_unique<HandTool>());
  auto* tools = new QHBoxLayout;
  for (QToolButton* b : {SpeedButton1, SpeedButton2}) tools->addWidget(b);
  tools->addSpacing(12);
  for (QToolButton* b : {SpeedButton3, SpeedButton4}) tools->addWidget(b);
  tools->addStretch();
  edPath = readOnlyField(this, "edPath");
  auto* left = new QVBoxLayout;
  left->addLayout(tools);
  left->addWidget(ImageEnView1, 1);
  left->addWidget(edPath);

  // The settings.
  QFont section = font();
  section.setBold(true);
  auto label = [this](QLabel*& field, const char* name) {
    field = new QLabel(this);
    field->setObjectName(name);
  };
  label(lblOptions, "lblOptions");
  lblOptions->setFont(section);
  label(lblEngine, "lblEngine");
  label(lblSize, "lblSize");
  label(lblGamma, "lblGamma");
  label(lblGammaSlope, "lblGammaSlope");
  label(lblBright, "lblBright");
  label(lblColorSpace, "lblColorSpace");
  label(lblHighlight, "lblHighlight");
  label(lblInterpolation, "lblInterpolation");
  auto combo = [this](const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    return box;
  };
  cmbEngine = combo("cmbEngine");
  cmbSize = combo("cmbSize");
  cmbColorSpace = combo("cmbColorSpace");
  cmbHighlight = combo("cmbHighlight");
  cmbInterpolation = combo("cmbInterpolation");
  auto check = [this](const char* name) {
    auto* box = new QCheckBox(this);
    box->setObjectName(name);
    return box;
  };
  chkFourColorRGB = check("chkFourColorRGB");
  chkQuickInterpolate = check("chkQuickInterpolate");
  chkUseAutoWB = check("chkUseAutoWB");
  chkUseCameraWB = check("chkUseCameraWB");
  chkAutoAdjustColors = check("chkAutoAdjustColors");
  chkAutoBright = check("chkAutoBright");
  trkGamma = slider(this, "trkGamma", 1, 100);
  trkGammaSlope = slider(this, "trkGammaSlope", 0, 100);
  trkBright = slider(this, "trkBright", 0, 20);

  auto* options = new QGridLayout;
  int row = 0;
  options->addWidget(lblOptions, row++, 0, 1, 2);
  auto addRow = [&](QLabel* caption, QWidget* control) {
    caption->setBuddy(control);
    options->addWidget(caption, row, 0);
    options->addWidget(control, row++, 1);
  };
  addRow(lblEngine, cmbEngine);
  addRow(lblSize, cmbSize);
  for (QCheckBox* box : {chkFourColorRGB, chkQuickInterpolate, chkUseAutoWB, chkUseCameraWB, chkAutoAdjustColors,
                         chkAutoBright})
    options->addWidget(box, row++, 0, 1, 2);
  addRow(lblGamma, trkGamma);
  addRow(lblGammaSlope, trkGammaSlope);
  addRow(lblBright, trkBright);
  addRow(lblColorSpace, cmbColorSpace);
  addRow(lblHighlight, cmbHighlight);
  addRow(lblInterpolation, cmbInterpolation);

  // What the last decoding found.
  label(lblMetadata, "lblMetadata");
  lblMetadata->setFont(section);
  label(lblCamera, "lblCamera");
  label(lblDimensions, "lblDimensions");
  label(lblDate, "lblDate");
  label(lblLens, "lblLens");
  label(lblAperture, "lblAperture");
  label(lblFocalLength, "lblFocalLength");
  edtCamera = readOnlyField(this, "edtCamera");
  edtDimensions = readOnlyField(this, "edtDimensions");
  edtDate = readOnlyField(this, "edtDate");
  edtLens = readOnlyField(this, "edtLens");
  edtAperture = readOnlyField(this, "edtAperture");
  edtFocalLength = readOnlyField(this, "edtFocalLength");
  options->setRowMinimumHeight(row++, 12);
  options->addWidget(lblMetadata, row++, 0, 1, 2);
  addRow(lblCamera, edtCamera);
  addRow(lblDimensions, edtDimensions);
  addRow(lblDate, edtDate);
  addRow(lblLens, edtLens);
  addRow(lblAperture, edtAperture);
  addRow(lblFocalLength, edtFocalLength);
  options->setColumnStretch(1, 1);

  auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    return b;
  };
  Button1 = button("Button1");
  Button1->setDefault(true);
  Button2 = button("Button2");
  Button3 = button("Button3");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button3);
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);

  auto* right = new QVBoxLayout;
  right->addLayout(options);
  right->addStretch();
  right->addLayout(buttons);
  auto* rightPanel = new QWidget(this);
  rightPanel->setLayout(right);
  rightPanel->setFixedWidth(330);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(rightPanel);

  tmrReload = new QTimer(this);
  tmrReload->setObjectName("tmrReload");
  tmrReload->setSingleShot(true);
  tmrReload->setInterval(kReloadMilliseconds);
  loader = new RawPreviewLoader(this);
  loader->setObjectName("loader");

  connect(tmrReload, &QTimer::timeout, this, [this] { tmrReloadTimer(); });
  connect(loader, &RawPreviewLoader::loaded, this, [this](const RawPreview& p) { previewLoaded(p); });
  for (QComboBox* box : {cmbEngine, cmbSize, cmbColorSpace, cmbHighlight, cmbInterpolation})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { ControlChange(); });
  for (QCheckBox* box : {chkFourColorRGB, chkQuickInterpolate, chkUseAutoWB, chkUseCameraWB, chkAutoAdjustColors,
                         chkAutoBright})
    connect(box, &QCheckBox::toggled, this, [this] { ControlChange(); });
  for (QSlider* s : {trkGamma, trkGammaSlope, trkBright})
    connect(s, &QSlider::valueChanged, this, [this] { ControlChange(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
  connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
  translate();
}

void TFormRAWImport::translate() {
  setWindowTitle(TranslateText("Import RAW"));
  lblOptions->setText(TranslateText("Options"));
  lblMetadata->setText(TranslateText("Metadata"));
  lblEngine->setText(TranslateText("Engine:"));
  setItems(cmbEngine, {TranslateText("DLL (LibRaw)"), TranslateText("WIC (Windows)"), TranslateText("Legacy (DCRaw)")});
  lblSize->setText(TranslateText("Size:"));
  setItems(cmbSize, {TranslateText("JPEG Thumbnail"), TranslateText("Embedded JPEG"), TranslateText("Half size RAW"),
                     TranslateText("Full size RAW")});
  chkFourColorRGB->setText(TranslateText("Four Color RGB"));
  chkQuickInterpolate->setText(TranslateText("Quick Interpolate"));
  chkUseAutoWB->setText(TranslateText("Auto White Balance"));
  chkUseCameraWB->setText(TranslateText("Use Camera WB"));
  chkAutoAdjustColors->setText(TranslateText("Auto Adjust Colors"));
  chkAutoBright->setText(TranslateText("Auto Brightness"));
  lblGamma->setText(TranslateText("Gamma:"));
  lblGammaSlope->setText(TranslateText("Gamma Slope:"));
  lblBright->setText(TranslateText("Bright:"));
  lblColorSpace->setText(TranslateText("Color Space:"));
  setItems(cmbColorSpace, {TranslateText("Raw"), TranslateText("SRGB"), TranslateText("Adobe"), TranslateText("Wide"),
                           TranslateText("ProPhoto"), TranslateText("XYZ")});
  lblHighlight->setText(TranslateText("Highlight:"));
  setItems(cmbHighlight, {TranslateText("Clip"), TranslateText("Unclip"), TranslateText("Blend"),
                          TranslateText("Rebuild1"), TranslateText("Rebuild2"), TranslateText("Rebuild3"),
                          TranslateText("Rebuild4"), TranslateText("Rebuild5"), TranslateText("Rebuild6"),
                          TranslateText("Rebuild7")});
  lblInterpolation->setText(TranslateText("Interpolation:"));
  setItems(cmbInterpolation, {TranslateText("Linear"), TranslateText("VNG"), TranslateText("PPG"), TranslateText("AHD"),
                              TranslateText("DCB")});
  lblCamera->setText(TranslateText("Camera:"));
  lblDimensions->setText(TranslateText("Dimensions:"));
  lblDate->setText(TranslateText("Date (EXIF):"));
  lblLens->setText(TranslateText("Lens (EXIF):"));
  lblAperture->setText(TranslateText("Aperture:"));
  lblFocalLength->setText(TranslateText("Focal Len:"));
  SpeedButton1->setToolTip(TranslateText("Rotate Left"));
  SpeedButton2->setToolTip(TranslateText("Rotate Right"));
  SpeedButton3->setToolTip(TranslateText("Zoom In/Out"));
  SpeedButton4->setToolTip(TranslateText("Scroll"));
  for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) b->setAccessibleName(b->toolTip());
  edPath->setAccessibleName(TranslateText("Path"));
  Button1->setText(TranslateText("Open"));
  Button2->setText(TranslateText("Cancel"));
  Button3->setText(TranslateText("Set Defaults"));
}

bool TFormRAWImport::execute(const QString& name, IOParams& params) {
  fFilename = name;
  Tag = 0;
  prompter().execDialog(*this);
  if (Tag != 1) return false;
  copyRawImportSettings(params_, params);
  return true;
}

void TFormRAWImport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormRAWImport::hideEvent(QHideEvent* event) {
  // Nothing decodes for a hidden dialog.
  tmrReload->stop();
  loader->cancel();
  QDialog::hideEvent(event);
}

void TFormRAWImport::FormShow() {
  // The external decoding library is linked into the program, so there is no library
  // whose absence would have to be reported here.
  translate();
  settingsToControls();
  cmbSize->setCurrentIndex(kFullSizeItem);
  // The previous file's picture and facts stay out of this one's import.
  for (QLineEdit* field : {edtCamera, edtDimensions, edtDate, edtLens, edtAperture, edtFocalLength}) field->clear();
  preview_ = LayerStack();
  ImageEnView1->setLayers(&preview_);
  previewShown_ = false;
  Tag = 0;
  Reload();
}

void TFormRAWImport::ControlChange() {
  tmrReload->stop();
  tmrReload->start();
}

void TFormRAWImport::tmrReloadTimer() { Reload(); }

void TFormRAWImport::Reload() {
  tmrReload->stop();
  setRawEngine(engineOfItem(cmbEngine->currentIndex()));
  if (fFilename.isEmpty()) return;
  edPath->setText(fFilename);
  controlsToSettings();
  enableByEngine();
  wicRequested_ = rawEngineInUse(rawEngine()) == RawEngine::WIC;
  loader->request(fFilename, params_);
}

void TFormRAWImport::settingsToControls() {
  const IOParams& p = params_;
  cmbEngine->setCurrentIndex(engineItem(rawEngine()));
  chkFourColorRGB->setChecked(p.RAW_FourColorRGB);
  chkQuickInterpolate->setChecked(p.RAW_QuickInterpolate);
  chkUseAutoWB->setChecked(p.RAW_UseAutoWB);
  chkUseCameraWB->setChecked(p.RAW_UseCameraWB);
  chkAutoAdjustColors->setChecked(p.RAW_AutoAdjustColors);
  chkAutoBright->setChecked(p.RAW_AutoBright);
  trkGamma->setValue(p.RAW_Gamma > 0 ? int(std::lround(100.0 / p.RAW_Gamma)) : trkGamma->maximum());
  trkGammaSlope->setValue(int(std::lround(p.RAW_GammaToeSlope * 10)));
  trkBright->setValue(int(std::lround(p.RAW_Bright * 10)));
  cmbColorSpace->setCurrentIndex(std::clamp(p.RAW_OutputColorSpace, 0, cmbColorSpace->count() - 1));
  cmbHighlight->setCurrentIndex(std::clamp(p.RAW_Highlight, 0, cmbHighlight->count() - 1));
  cmbInterpolation->setCurrentIndex(std::clamp(p.RAW_Interpolation, 0, cmbInterpolation->count() - 1));
  cmbSize->setCurrentIndex(p.GetThumbnail ? 0 : p.RAW_GetEmbeddedJpeg ? 1 : p.RAW_HalfSize ? 2 : kFullSizeItem);
}

void TFormRAWImport::controlsToSettings() {
  IOParams& p = params_;
  p.RAW_FourColorRGB = chkFourColorRGB->isChecked();
  p.RAW_QuickInterpolate = chkQuickInterpolate->isChecked();
  p.RAW_UseAutoWB = chkUseAutoWB->isChecked();
  p.RAW_UseCameraWB = chkUseCameraWB->isChecked();
  p.RAW_AutoAdjustColors = chkAutoAdjustColors->isChecked();
  p.RAW_AutoBright = chkAutoBright->isChecked();
  p.RAW_Gamma = 100.0 / trkGamma->value();
  p.RAW_GammaToeSlope = trkGammaSlope->value() / 10.0;
  p.RAW_Bright = trkBright->value() / 10.0;
  p.RAW_OutputColorSpace = cmbColorSpace->currentIndex();
  p.RAW_Highlight = cmbHighlight->currentIndex();
  p.RAW_Interpolation = cmbInterpolation->currentIndex();
  const int size = cmbSize->currentIndex();
  p.GetThumbnail = size == 0;
  p.RAW_GetEmbeddedJpeg = size == 1;
  p.RAW_HalfSize = size == 2;
}

void TFormRAWImport::enableByEngine() {
  const RawEngine engine = engineOfItem(cmbEngine->currentIndex());
  chkAutoBright->setEnabled(engine == RawEngine::LibRaw);
  // The system's imaging component decodes as the camera shot: it takes none of these.
  const bool wic = engine == RawEngine::WIC;
  for (QWidget* control : std::initializer_list<QWidget*>{lblGamma, trkGamma, chkFourColorRGB, chkQuickInterpolate,
                                                          chkUseCameraWB, chkUseAutoWB, chkAutoAdjustColors,
                                                          lblColorSpace, cmbColorSpace})
    control->setEnabled(!wic);
}

void TFormRAWImport::previewLoaded(const RawPreview& preview) {
  if (!preview.ok) {
    ShowTranslatedMessage(wicRequested_ ? TranslateText("This image could not be loaded via WIC. Use the LibRaw "
                                                        "option for wider Camera support.")
                                        : TranslateText("This image could not be loaded."),
                          MessageKind::Error, mbOK);
    // Without a picture of the file there is nothing to import; after a change of
    // settings the previous picture stays.
    if (!previewShown_) reject();
    return;
  }
  params_ = preview.params;
  showPreview(preview.image);
  const RawMetadataFields fields = rawMetadataFields(params_, preview.image.width(), preview.image.height());
  edtCamera->setText(fields.camera);
  edtDimensions->setText(fields.dimensions);
  edtDate->setText(fields.date);
  edtLens->setText(fields.lens);
  edtAperture->setText(fields.aperture);
  edtFocalLength->setText(fields.focalLength);
}

void TFormRAWImport::showPreview(const Bitmap& image) {
  preview_ = pictureStack(image);
  ImageEnView1->setColorProfile(params_.InputICCProfile);
  ImageEnView1->setLayers(&preview_);  // shrunk to the view: automatic shrink is on
  previewShown_ = true;
}

void TFormRAWImport::Button1Click() {
  // A change of the last moments that has not been decoded yet is what the user chose.
  if (tmrReload->isActive()) {
    tmrReload->stop();
    setRawEngine(engineOfItem(cmbEngine->currentIndex()));
    controlsToSettings();
  }
  Tag = 1;
  accept();
}

void TFormRAWImport::Button2Click() { reject(); }

void TFormRAWImport::Button3Click() {
  setRawEngine(RawEngine::Auto);
  copyRawImportSettings(IOParams{}, params_);
  settingsToControls();
}

void TFormRAWImport::SpeedButton1Click() { ImageEnView1->rotate90(false); }
void TFormRAWImport::SpeedButton2Click() { ImageEnView1->rotate90(true); }
void TFormRAWImport::SpeedButton3Click() { ImageEnView1->setTool(std::make_unique<ZoomTool>()); }
void TFormRAWImport::SpeedButton4Click() { ImageEnView1->setTool(std::make_unique<HandTool>()); }

}  // namespace lumo
