/*
 * Runs the batch conversion dialog. The constructor builds the option groups, fills the
 * output-type list, applies default settings and connects the controls. Each showing translates
 * the captions, reads the saved settings and refreshes the selection labels, and each ending
 * writes the settings back. settings() and setSettings() convert between the controls and
 * BatchSettings, storing list choices as indices, so Preview, Edit Effect and Start all work from
 * what the controls show at that moment. Start gathers the grid's selected files, builds a
 * BatchConverter whose callbacks feed the status window, and calls run between the window's
 * startRun and finishRun.
 */
#include "batchdialog/BatchConverterDialog.h"

#include <algorithm>
#include <exception>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "batch/BatchConverter.h"
#include "batch/BatchOutput.h"
#include "batch/OperationChain.h"
#include "batchdialog/BatchStatusWindow.h"
#include "engine/io/ImageFile.h"
#include "engine/widgets/ColorButton.h"
#include "engine/widgets/FolderTree.h"
#include "engine/widgets/ImagePreviewWindow.h"
#include "engine/widgets/PreviewsDialog.h"
#include "engine/widgets/ThumbnailGrid.h"
#include "engine/widgets/ThumbnailModel.h"
#include "platform/UserFolders.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

// Cell size for the thumbnail grid, set once in the constructor.
constexpr QSize kThumbnailBox(110, 100);
// Arrow step for the size, percent, contrast and brightness boxes; the JPEG quality and border
// width boxes step by 1.
constexpr int kSpinStep = 10;
// Position of the auto-rotate entry in the rotation list that translate() fills, so it must follow
// that list's order. Only this entry makes loadSelectedImage ask for orientation adjustment.
constexpr int kRotationAuto = 1;  // "Auto Rotate (using Camera fields)"

// The hourglass for as long as it lives; another one on top shows the arrow again (for
// a question in the middle of a run).
class OverrideCursor {
 public:
  // Pushes onto Qt's override-cursor stack and the destructor pops it, so nested instances undo
  // their cursors in reverse order when their scopes end.
  explicit OverrideCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
  ~OverrideCursor() { QApplication::restoreOverrideCursor(); }
  // Copying is deleted so that each push is matched by exactly one restore.
  OverrideCursor(const OverrideCursor&) = delete;
  OverrideCursor& operator=(const OverrideCursor&) = delete;
};

// Creates a T whose Qt parent owns and deletes it, and names it from a Latin-1 string.
template <class T>
T* named(QWidget* parent, const char* name) {
  auto* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Because QSpinBox clamps to its range, a stored value outside it shows as the nearer bound, for
// example a width of 0 shows as 1.
QSpinBox* spinBox(QWidget* parent, const char* name, int min, int max, int step) {
  auto* box = named<QSpinBox>(parent, name);
  box->setRange(min, max);
  box->setSingleStep(step);
  box->setAlignment(Qt::AlignRight);
  return box;
}

// Refills a list with its translated entries, keeping the chosen one.
void setItems(QComboBox* box, const QStringList& items) {
  const int kept = box->currentIndex();
  // Keeps clear and refill from emitting index-change signals while the index passes through -1.
  const QSignalBlocker quiet(box);
  box->clear();
  box->addItems(items);
  // A box filled for the first time keeps -1, which becomes 0, and a kept index past the new end
  // falls to the last entry, e.g. 12 with 11 items gives 10.
  box->setCurrentIndex(std::clamp(kept, 0, int(items.size()) - 1));
}

// A box with no current entry reads as 0, so settings() never stores a negative index.
int indexOf(const QComboBox* box) { return std::max(box->currentIndex(), 0); }

// Maps the four-button confirmation to an OverwriteAnswer; any other result, such as dismissing
// the box, counts as Cancel. The arrow cursor covers the run's wait cursor only while the question
// is open.
OverwriteAnswer askOverwrite(const QString& question) {
  const OverrideCursor arrow(Qt::ArrowCursor);
  switch (ShowTranslatedMessage(question, MessageKind::Confirmation, mbYes | mbNo | mbCancel | mbYesToAll)) {
    case mbYes: return OverwriteAnswer::Yes;
    case mbNo: return OverwriteAnswer::No;
    case mbYesToAll: return OverwriteAnswer::YesToAll;
    default: return OverwriteAnswer::Cancel;
  }
}

}  // namespace

// Order matters here: buildLayout creates every control that later lines use, and the output-type
// list and translate() must fill the lists before setSettings picks indices in them.
TfrmBatchConverter::TfrmBatchConverter(QWidget* parent) : QDialog(parent) {
  setObjectName("frmBatchConverter");
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setSizeGripEnabled(true);
  buildLayout();
  // The status and preview windows are owned by this dialog and created once, then reused for each
  // run and preview.
  frmStatus = new TfrmStatus(this);
  frmPreview = new ImagePreviewWindow(this);

  IEFolderMView1->setThumbnailBox(kThumbnailBox);
  // Files are converted in the order the grid shows them.
  IEFolderMView1->setSorting(ThumbnailSort::FileName);
  // This list is filled only here and is not translated, so the stored OutputType is a position in
  // batchOutputTypes().
  for (const FileTypeInfo* type : batchOutputTypes()) cmbOutputType->addItem(type->name);
  // Until translate() runs, the other lists are empty, and setCurrentIndex on an empty box would
  // leave it at -1.
  translate();
  setSettings(BatchSettings{});

  // Choosing a folder in the tree reloads the grid with that folder's files.
  connect(IEFolderTree1, &FolderTree::folderChanged, IEFolderMView1, &ThumbnailGrid::setFolder);
  connect(IEFolderMView1, &ThumbnailGrid::selectedFilesChanged, this,
          &TfrmBatchConverter::IEFolderMView1SelectionChange);
  connect(btnSelectAll, &QPushButton::clicked, IEFolderMView1, &ThumbnailGrid::selectAll);
  connect(btnBrowse, &QPushButton::clicked, this, &TfrmBatchConverter::btnBrowseClick);
  connect(chkAddBorder, &QCheckBox::toggled, this, &TfrmBatchConverter::chkAddBorderClick);
  connect(btnEditEffect, &QPushButton::clicked, this, &TfrmBatchConverter::btnEditEffectClick);
  connect(btnPreview, &QPushButton::clicked, this, &TfrmBatchConverter::btnPreviewClick);
  connect(btnStart, &QPushButton::clicked, this, &TfrmBatchConverter::btnStartClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

  // Fills the filename and count labels once, before any selection change signal has fired.
  IEFolderMView1SelectionChange();
}

// ---- Layout ----

QLabel* TfrmBatchConverter::label(QWidget* parent) { return new QLabel(parent); }

// The source group takes the spare width through its stretch factor of 1, while the two option
// columns keep their natural width and push their groups to the top.
void TfrmBatchConverter::buildLayout() {
  resize(1240, 760);
  auto* columnA = new QVBoxLayout;
  columnA->addWidget(destinationGroup());
  columnA->addWidget(compressionGroup());
  columnA->addWidget(resizingGroup());
  columnA->addStretch();
  auto* columnB = new QVBoxLayout;
  columnB->addWidget(rotationGroup());
  columnB->addWidget(adjustmentGroup());
  columnB->addWidget(borderGroup());
  columnB->addWidget(otherGroup());
  columnB->addStretch();
  auto* options = new QHBoxLayout;
  options->addLayout(columnA);
  options->addLayout(columnB);
  auto* top = new QHBoxLayout;
  top->addWidget(sourceGroup(), 1);
  top->addLayout(options);

  btnPreview = named<QPushButton>(this, "btnPreview");
  btnStart = named<QPushButton>(this, "btnStart");
  btnClose = named<QPushButton>(this, "btnClose");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnPreview);
  buttons->addStretch();
  // Preview sits alone on the left of the stretch, and Start and Close on the right. Turning
  // autoDefault off keeps a focused button from becoming the button that Enter presses.
  for (QPushButton* b : {btnPreview, btnStart, btnClose}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
    if (b != btnPreview) buttons->addWidget(b);
  }
  auto* column = new QVBoxLayout(this);
  column->addLayout(top, 1);
  column->addLayout(buttons);
}

// Puts the folder tree above the thumbnail grid in a splitter. Neither pane can collapse, the grid
// gets any extra height, and 180 and 420 pixels are only the starting heights.
QGroupBox* TfrmBatchConverter::sourceGroup() {
  gbSourceFiles = named<QGroupBox>(this, "gbSourceFiles");
  IEFolderTree1 = new FolderTree(gbSourceFiles, TranslateText);
  IEFolderTree1->setObjectName("IEFolderTree1");
  IEFolderMView1 = new ThumbnailGrid(gbSourceFiles, TranslateText);
  IEFolderMView1->setObjectName("IEFolderMView1");
  auto* split = named<QSplitter>(gbSourceFiles, "Splitter1");
  split->setOrientation(Qt::Vertical);
  split->setChildrenCollapsible(false);
  split->addWidget(IEFolderTree1);
  split->addWidget(IEFolderMView1);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 420});

  // The folder label can be selected with the mouse so the path can be copied.
  lblSourceFolder = named<QLabel>(gbSourceFiles, "lblSourceFolder");
  lblSourceFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblSelectedFiles = named<QLabel>(gbSourceFiles, "lblSelectedFiles");
  lblFilename = label(gbSourceFiles);
  edtFilename = named<QLineEdit>(gbSourceFiles, "edtFilename");
  // Read-only because it only reflects the grid's selection (see IEFolderMView1SelectionChange).
  edtFilename->setReadOnly(true);
  btnSelectAll = named<QPushButton>(gbSourceFiles, "btnSelectAll");
  btnSelectAll->setAutoDefault(false);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(lblFilename);
  nameRow->addWidget(edtFilename, 1);
  nameRow->addWidget(btnSelectAll);

  auto* column = new QVBoxLayout(gbSourceFiles);
  column->addWidget(split, 1);
  column->addWidget(lblSourceFolder);
  column->addWidget(lblSelectedFiles);
  column->addLayout(nameRow);
  gbSourceFiles->setMinimumWidth(380);
  return gbSourceFiles;
}

QGroupBox* TfrmBatchConverter::destinationGroup() {
  gbDestination = named<QGroupBox>(this, "gbDestination");
  lblOutputFolder = label(gbDestination);
  edtOutputFolder = named<QLineEdit>(gbDestination, "edtOutputFolder");
  btnBrowse = named<QPushButton>(gbDestination, "btnBrowse");
  btnBrowse->setAutoDefault(false);
  lblOutputType = label(gbDestination);
  cmbOutputType = named<QComboBox>(gbDestination, "cmbOutputType");
  cmbOutputType->setMaxVisibleItems(20);
  auto* grid = new QGridLayout(gbDestination);
  grid->addWidget(lblOutputFolder, 0, 0, 1, 2);
  grid->addWidget(edtOutputFolder, 1, 0);
  grid->addWidget(btnBrowse, 1, 1);
  grid->addWidget(lblOutputType, 2, 0, 1, 2);
  grid->addWidget(cmbOutputType, 3, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  return gbDestination;
}

QGroupBox* TfrmBatchConverter::compressionGroup() {
  gbCompression = named<QGroupBox>(this, "gbCompression");
  lblJPEGQuality = label(gbCompression);
  edtJPEGQuality = spinBox(gbCompression, "edtJPEGQuality", 1, 100, 1);
  lblPNGCompression = label(gbCompression);
  cmbPNGCompression = named<QComboBox>(gbCompression, "cmbPNGCompression");
  lblTIFFCompression = label(gbCompression);
  cmbTIFFCompression = named<QComboBox>(gbCompression, "cmbTIFFCompression");
  lblDicomCompression = label(gbCompression);
  cmbDicomCompression = named<QComboBox>(gbCompression, "cmbDicomCompression");
  auto* grid = new QGridLayout(gbCompression);
  int row = 0;
  // One caption and control per row, with the controls in column 1, which takes the extra width.
  for (auto [caption, control] : {std::pair<QLabel*, QWidget*>{lblJPEGQuality, edtJPEGQuality},
                                  {lblPNGCompression, cmbPNGCompression},
                                  {lblTIFFCompression, cmbTIFFCompression},
                                  {lblDicomCompression, cmbDicomCompression}}) {
    grid->addWidget(caption, row, 0);
    grid->addWidget(control, row++, 1);
  }
  grid->setColumnStretch(1, 1);
  return gbCompression;
}

// Width and height run from 1 to kMaxDimension and the percent from 1 to kMaxPercent, so a 0
// cannot be entered here. The "×" and "%" captions are set once and are not part of translate().
QGroupBox* TfrmBatchConverter::resizingGroup() {
  using namespace batchlimits;
  gbResizing = named<QGroupBox>(this, "gbResizing");
  rbNoResize = named<QRadioButton>(gbResizing, "rbNoResize");
  rbResizeTo = named<QRadioButton>(gbResizing, "rbResizeTo");
  edtWidth = spinBox(gbResizing, "edtWidth", 1, kMaxDimension, kSpinStep);
  lblTimes = label(gbResizing);
  lblTimes->setText(QStringLiteral("×"));
  edtHeight = spinBox(gbResizing, "edtHeight", 1, kMaxDimension, kSpinStep);
  chkAspectRatio = named<QCheckBox>(gbResizing, "chkAspectRatio");
  rbResizeBy = named<QRadioButton>(gbResizing, "rbResizeBy");
  edtScale = spinBox(gbResizing, "edtScale", 1, kMaxPercent, kSpinStep);
  lblPercent = label(gbResizing);
  lblPercent->setText(QStringLiteral("%"));
  lblFilter = label(gbResizing);
  cmbFilter = named<QComboBox>(gbResizing, "cmbFilter");
  auto* grid = new QGridLayout(gbResizing);
  // The radio buttons sit in column 0 and the values in columns 1 to 3, with the aspect-ratio box
  // under the width and height.
  grid->addWidget(rbNoResize, 0, 0, 1, 4);
  grid->addWidget(rbResizeTo, 1, 0);
  grid->addWidget(edtWidth, 1, 1);
  grid->addWidget(lblTimes, 1, 2, Qt::AlignCenter);
  grid->addWidget(edtHeight, 1, 3);
  grid->addWidget(chkAspectRatio, 2, 1, 1, 3);
  grid->addWidget(rbResizeBy, 3, 0);
  grid->addWidget(edtScale, 3, 1);
  grid->addWidget(lblPercent, 3, 2);
  grid->addWidget(lblFilter, 4, 0);
  grid->addWidget(cmbFilter, 4, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  return gbResizing;
}

QGroupBox* TfrmBatchConverter::rotationGroup() {
  gbRotation = named<QGroupBox>(this, "gbRotation");
  cmbRotation = named<QComboBox>(gbRotation, "cmbRotation");
  auto* column = new QVBoxLayout(gbRotation);
  column->addWidget(cmbRotation);
  return gbRotation;
}

QGroupBox* TfrmBatchConverter::adjustmentGroup() {
  using batchlimits::kAdjustment;
  gbBrightnessContrast = named<QGroupBox>(this, "gbBrightnessContrast");
  lblContrast = label(gbBrightnessContrast);
  // Both adjustments are symmetric around 0, from -kAdjustment to kAdjustment.
  edtContrast = spinBox(gbBrightnessContrast, "edtContrast", -kAdjustment, kAdjustment, kSpinStep);
  lblBrightness = label(gbBrightnessContrast);
  edtBrightness = spinBox(gbBrightnessContrast, "edtBrightness", -kAdjustment, kAdjustment, kSpinStep);
  auto* grid = new QGridLayout(gbBrightnessContrast);
  grid->addWidget(lblContrast, 0, 0);
  grid->addWidget(edtContrast, 0, 1);
  grid->addWidget(lblBrightness, 1, 0);
  grid->addWidget(edtBrightness, 1, 1);
  grid->setColumnStretch(0, 1);
  return gbBrightnessContrast;
}

QGroupBox* TfrmBatchConverter::borderGroup() {
  gbBorder = named<QGroupBox>(this, "gbBorder");
  chkAddBorder = named<QCheckBox>(gbBorder, "chkAddBorder");
  lblBorderWidth = label(gbBorder);
  edtBorderWidth = spinBox(gbBorder, "edtBorderWidth", 1, batchlimits::kMaxBorderWidth, 1);
  lblBorderColor = label(gbBorder);
  // The button asks for a new color through the prompter, starting from its current color.
  btnBorderColor = new ColorButton([](TColor current) { return prompter().askColor(current); }, gbBorder);
  btnBorderColor->setObjectName("btnBorderColor");
  auto* grid = new QGridLayout(gbBorder);
  grid->addWidget(chkAddBorder, 0, 0, 1, 4);
  grid->addWidget(lblBorderWidth, 1, 0);
  grid->addWidget(edtBorderWidth, 1, 1);
  grid->addWidget(lblBorderColor, 1, 2, Qt::AlignRight);
  grid->addWidget(btnBorderColor, 1, 3);
  grid->setColumnStretch(1, 1);
  return gbBorder;
}

QGroupBox* TfrmBatchConverter::otherGroup() {
  gbOther = named<QGroupBox>(this, "gbOther");
  lblColors = label(gbOther);
  cmbColors = named<QComboBox>(gbOther, "cmbColors");
  chkAutoEnhanceEC = named<QCheckBox>(gbOther, "chkAutoEnhanceEC");
  chkAutoEnhanceTM = named<QCheckBox>(gbOther, "chkAutoEnhanceTM");
  chkDenoise = named<QCheckBox>(gbOther, "chkDenoise");
  chkAutoSharp = named<QCheckBox>(gbOther, "chkAutoSharp");
  chkSoftShadow = named<QCheckBox>(gbOther, "chkSoftShadow");
  chkCustom = named<QCheckBox>(gbOther, "chkCustom");
  btnEditEffect = named<QPushButton>(gbOther, "btnEditEffect");
  btnEditEffect->setAutoDefault(false);
  chkStripMetaData = named<QCheckBox>(gbOther, "chkStripMetaData");
  auto* grid = new QGridLayout(gbOther);
  grid->addWidget(lblColors, 0, 0);
  grid->addWidget(cmbColors, 0, 1);
  int row = 1;
  // Each of these check boxes gets its own row across both columns. Custom then shares a row with
  // its Edit Effect button, and Strip Meta-data comes last.
  for (QCheckBox* box : {chkAutoEnhanceEC, chkAutoEnhanceTM, chkDenoise, chkAutoSharp, chkSoftShadow})
    grid->addWidget(box, row++, 0, 1, 2);
  grid->addWidget(chkCustom, row, 0);
  grid->addWidget(btnEditEffect, row++, 1, Qt::AlignLeft);
  grid->addWidget(chkStripMetaData, row, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  return gbOther;
}

// ---- Showing and closing ----

void TfrmBatchConverter::showEvent(QShowEvent* event) {
  // The base class shows the window first, and only then are the captions and settings refreshed.
  QDialog::showEvent(event);
  FormShow();
}

// QDialog sends accept, reject and close through done(), so the preview is closed and the settings
// are written however the dialog ends.
void TfrmBatchConverter::done(int result) {
  FormClose();
  QDialog::done(result);
}

// Runs on every showing, not only the first, so settings changed in the ini file between showings
// are picked up.
void TfrmBatchConverter::FormShow() {
  // The first showing opens the Pictures folder; later ones keep the folder last shown.
  if (IEFolderTree1->currentFolder().isEmpty() && !IEFolderTree1->setCurrentFolder(picturesFolder()))
    IEFolderTree1->setCurrentFolder(QDir::homePath());
  // Translating comes before reading settings so that each list has entries when its saved index
  // is applied.
  translate();
  readSettings();
  IEFolderMView1SelectionChange();
}

void TfrmBatchConverter::FormClose() {
  // The preview window is closed together with the dialog that owns it.
  frmPreview->close();
  writeSettings();
}

// setItems keeps each list's current index, so a language change keeps the choices. The entries
// must keep their order, because settings store positions, for example rotation entry 1 is
// auto-rotate.
void TfrmBatchConverter::translate() {
  setWindowTitle(TranslateText("Batch Conversion"));
  gbSourceFiles->setTitle(TranslateText("Source Files"));
  lblFilename->setText(TranslateText("Filename:"));
  btnSelectAll->setText(TranslateText("Select All"));
  IEFolderTree1->setToolTip(TranslateText("Folders"));

  gbDestination->setTitle(TranslateText("Destination"));
  lblOutputFolder->setText(TranslateText("Destination Folder:"));
  btnBrowse->setText(TranslateText("Browse..."));
  lblOutputType->setText(TranslateText("Output Format:"));

  gbCompression->setTitle(TranslateText("Compression"));
  lblJPEGQuality->setText(TranslateText("JPEG/J2K Quality:"));
  lblPNGCompression->setText(TranslateText("PNG Compression:"));
  lblTIFFCompression->setText(TranslateText("TIFF Compression:"));
  lblDicomCompression->setText(TranslateText("Dicom Compression:"));
  // Entry 0 is none and entry 9 is the maximum, with the numbered levels between them, and the
  // chosen position is stored as PNGQuality.
  setItems(cmbPNGCompression, {TranslateText("None"), "1", "2", "3", "4", "5", "6", "7", "8", TranslateText("Max")});
  setItems(cmbTIFFCompression,
           {TranslateText("Uncompressed"), TranslateText("CCITT1D"), TranslateText("G3FAX1D"), TranslateText("G3FAX2D"),
            TranslateText("G4FAX"), TranslateText("LZW"), TranslateText("Legacy JPEG"), TranslateText("JPEG"),
            TranslateText("Packbits"), TranslateText("ZIP"), TranslateText("Deflate")});
  setItems(cmbDicomCompression, {TranslateText("Uncompressed"), TranslateText("RLE"), TranslateText("JPEG"),
                                 TranslateText("JPEG2000"), TranslateText("Lossless JPEG2000")});

  gbResizing->setTitle(TranslateText("Resizing"));
  rbNoResize->setText(TranslateText("Do not resize"));
  rbResizeTo->setText(TranslateText("Resize to:"));
  chkAspectRatio->setText(TranslateText("Maintain aspect ratio"));
  rbResizeBy->setText(TranslateText("Resize by:"));
  lblFilter->setText(TranslateText("Filter:"));
  setItems(cmbFilter, {TranslateText("None"), TranslateText("Triangle"), TranslateText("Hermite"),
                       TranslateText("Bell"), TranslateText("Spline"), TranslateText("Lanczos 3"),
                       TranslateText("Mitchell"), TranslateText("Nearest"), TranslateText("Linear"),
                       TranslateText("Fast Linear"), TranslateText("Bilinear"), TranslateText("Bicubic")});

  gbRotation->setTitle(TranslateText("Rotation"));
  setItems(cmbRotation, {TranslateText("No Change"), TranslateText("Auto Rotate (using Camera fields)"),
                         TranslateText("Rotate Left"), TranslateText("Rotate 180 deg."), TranslateText("Rotate Right"),
                         TranslateText("Horizontal Flip"), TranslateText("Vertical Flip")});

  gbBrightnessContrast->setTitle(TranslateText("Brightness/Contrast"));
  lblContrast->setText(TranslateText("Contrast Adjustment:"));
  lblBrightness->setText(TranslateText("Brightness Adjustment:"));

  gbBorder->setTitle(TranslateText("Border"));
  chkAddBorder->setText(TranslateText("Add Border"));
  lblBorderWidth->setText(TranslateText("Width:"));
  lblBorderColor->setText(TranslateText("Color:"));

  gbOther->setTitle(TranslateText("Other"));
  lblColors->setText(TranslateText("Colors:"));
  setItems(cmbColors, {TranslateText("No Change"), TranslateText("Black and White"), TranslateText("256 Colors"),
                       TranslateText("Gray-Scale"), TranslateText("True Color"), TranslateText("32 Bit")});
  chkAutoEnhanceEC->setText(TranslateText("Auto-Enhance (Enhance Contrast)"));
  chkAutoEnhanceTM->setText(TranslateText("Auto-Enhance (Tone Mapping)"));
  chkDenoise->setText(TranslateText("Denoise"));
  chkAutoSharp->setText(TranslateText("Auto-Sharp"));
  chkSoftShadow->setText(TranslateText("Soft Shadow"));
  chkCustom->setText(TranslateText("Custom:"));
  btnEditEffect->setText(TranslateText("Edit Effect..."));
  chkStripMetaData->setText(TranslateText("Strip Meta-data"));

  btnPreview->setText(TranslateText("Preview"));
  btnStart->setText(TranslateText("Start"));
  btnClose->setText(TranslateText("Close"));
}

// ---- Settings ----

BatchSettings TfrmBatchConverter::settings() const {
  // Each list is read through indexOf, so a box with no entry stores 0. The Window part is left as
  // BatchSettings sets it, and writeSettings fills it in.
  BatchSettings s;
  s.OutputFolder = edtOutputFolder->text();
  s.OutputType = indexOf(cmbOutputType);
  s.DicomCompression = indexOf(cmbDicomCompression);
  s.PNGQuality = indexOf(cmbPNGCompression);
  s.JPEGQuality = edtJPEGQuality->value();
  s.TIFFCompression = indexOf(cmbTIFFCompression);
  s.Rotation = indexOf(cmbRotation);
  s.Contrast = edtContrast->value();
  s.Brightness = edtBrightness->value();
  // "Resize to" wins if checked, then "Resize by"; with neither checked the result is None.
  s.Resizing = rbResizeTo->isChecked()   ? BatchResize::To
               : rbResizeBy->isChecked() ? BatchResize::By
                                         : BatchResize::None;
  s.DimensionsWidth = edtWidth->value();
  s.DimensionsHeight = edtHeight->value();
  s.AspectRatio = chkAspectRatio->isChecked();
  s.ScaleValue = edtScale->value();
  s.Filter = indexOf(cmbFilter);
  s.AddBorder = chkAddBorder->isChecked();
  s.BorderWidth = edtBorderWidth->value();
  s.BorderColor = btnBorderColor->color();
  s.OutputColor = indexOf(cmbColors);
  s.AutoEnhanceTM = chkAutoEnhanceTM->isChecked();
  s.AutoEnhanceEC = chkAutoEnhanceEC->isChecked();
  s.AutoSharpen = chkAutoSharp->isChecked();
  s.Denoise = chkDenoise->isChecked();
  s.SoftShadow = chkSoftShadow->isChecked();
  s.StripMetaData = chkStripMetaData->isChecked();
  s.CustomEffect = chkCustom->isChecked();
  // The effect text is stored even when Custom is unchecked, so an edited effect is kept for
  // later.
  s.CustomEffectState = CustomEffectState;
  return s;
}

// Spin boxes clamp values outside their ranges. The radio button chosen by Resizing unchecks the
// others in its group through Qt's auto-exclusive buttons.
void TfrmBatchConverter::setSettings(const BatchSettings& s) {
  edtOutputFolder->setText(s.OutputFolder);
  cmbOutputType->setCurrentIndex(s.OutputType);
  cmbDicomCompression->setCurrentIndex(s.DicomCompression);
  cmbPNGCompression->setCurrentIndex(s.PNGQuality);
  edtJPEGQuality->setValue(s.JPEGQuality);
  cmbTIFFCompression->setCurrentIndex(s.TIFFCompression);
  cmbRotation->setCurrentIndex(s.Rotation);
  edtContrast->setValue(s.Contrast);
  edtBrightness->setValue(s.Brightness);
  (s.Resizing == BatchResize::To   ? rbResizeTo
   : s.Resizing == BatchResize::By ? rbResizeBy
                                   : rbNoResize)
      ->setChecked(true);
  edtWidth->setValue(s.DimensionsWidth);
  edtHeight->setValue(s.DimensionsHeight);
  chkAspectRatio->setChecked(s.AspectRatio);
  edtScale->setValue(s.ScaleValue);
  cmbFilter->setCurrentIndex(s.Filter);
  chkAddBorder->setChecked(s.AddBorder);
  edtBorderWidth->setValue(s.BorderWidth);
  btnBorderColor->setColor(s.BorderColor);
  cmbColors->setCurrentIndex(s.OutputColor);
  chkAutoEnhanceTM->setChecked(s.AutoEnhanceTM);
  chkAutoEnhanceEC->setChecked(s.AutoEnhanceEC);
  chkAutoSharp->setChecked(s.AutoSharpen);
  chkDenoise->setChecked(s.Denoise);
  chkSoftShadow->setChecked(s.SoftShadow);
  chkStripMetaData->setChecked(s.StripMetaData);
  chkCustom->setChecked(s.CustomEffect);
  CustomEffectState = s.CustomEffectState;
  // setChecked emits toggled only when the state changes, so the border controls are enabled or
  // disabled here explicitly in case the box already had this state.
  chkAddBorderClick();
}

// Reads converter.ini each time. The window geometry is restored only when the file has bounds.
void TfrmBatchConverter::readSettings() {
  const BatchSettings s = readBatchSettings(converterIniPath());
  if (s.Window.bounds) {
    QRect bounds = *s.Window.bounds;
    // A place on a screen that is no longer there keeps the window where it is.
    if (QGuiApplication::screenAt(bounds.center()) == nullptr) bounds.moveCenter(geometry().center());
    setGeometry(bounds);
  }
  // Adds or clears only the maximized flag, leaving the other window state flags as they are.
  setWindowState(s.Window.Maximized ? windowState() | Qt::WindowMaximized : windowState() & ~Qt::WindowMaximized);
  // Applied last, so the geometry and the lists are ready before the options are set.
  setSettings(s);
}

void TfrmBatchConverter::writeSettings() {
  BatchSettings s = settings();
  s.Window.Maximized = isMaximized();
  // Bounds are saved only for a normal window. When maximized or minimized, the bounds stay as
  // settings() left them and the maximized flag is saved instead.
  if (!isMaximized() && !isMinimized()) s.Window.bounds = geometry();
  writeBatchSettings(converterIniPath(), s);
}

// ---- Controls ----

void TfrmBatchConverter::IEFolderMView1SelectionChange() {
  const QStringList selected = IEFolderMView1->selectedFiles();
  // Two or more selected files show "*.*", a single file shows its name without the folder, and an
  // empty selection clears the box.
  edtFilename->setText(selected.size() > 1    ? QStringLiteral("*.*")
                       : selected.size() == 1 ? QFileInfo(selected.front()).fileName()
                                              : QString());
  // Both labels are built from translated text on each change, so they follow the current
  // language.
  lblSourceFolder->setText(TranslateText("Source folder:") + ' ' + QDir::toNativeSeparators(IEFolderMView1->folder()));
  lblSelectedFiles->setText(TranslateText("Selected files:") + ' ' + QString::number(selected.size()));
}

void TfrmBatchConverter::btnBrowseClick() {
  // The browser starts at the trimmed folder text. A cancelled or empty answer leaves the field
  // unchanged, and a chosen folder is shown with the platform's separators.
  const QString folder =
      prompter().folderName(TranslateText("Select Output Folder") + ':', edtOutputFolder->text().trimmed());
  if (!folder.isEmpty()) edtOutputFolder->setText(QDir::toNativeSeparators(folder));
}

void TfrmBatchConverter::chkAddBorderClick() {
  const bool on = chkAddBorder->isChecked();
  // The width and color controls are enabled only while Add Border is checked.
  for (QWidget* w : std::initializer_list<QWidget*>{lblBorderWidth, edtBorderWidth, lblBorderColor, btnBorderColor})
    w->setEnabled(on);
}

std::optional<Bitmap> TfrmBatchConverter::loadSelectedImage() {
  const QStringList selected = IEFolderMView1->selectedFiles();
  const QString current = IEFolderMView1->currentFile();
  // The current file is used only when it is part of the selection; otherwise the first selected
  // file is used. value(0) gives an empty path when nothing is selected.
  const QString file = selected.contains(current) ? current : selected.value(0);
  Bitmap image;
  IOParams params;
  // Orientation fields are applied at load only when auto-rotate is chosen, so both the preview
  // and the effect editor start from the same image that a run would load.
  params.EnableAdjustOrientation = indexOf(cmbRotation) == kRotationAuto;
  bool loaded = false;
  if (!file.isEmpty()) {
    const OverrideCursor busy(Qt::WaitCursor);
    // A load that throws is treated like a load that returns false, so both cases end in the same
    // message instead of escaping the click handler.
    try {
      loaded = loadImageFile(file, image, params, nullptr);
    } catch (const std::exception&) {
      loaded = false;
    }
  }
  if (loaded) return image;
  // Shown both when nothing is selected and when the chosen file could not be loaded.
  ShowTranslatedMessage(TranslateText("Please select an image"), MessageKind::Error, mbOK);
  return std::nullopt;
}

void TfrmBatchConverter::btnPreviewClick() {
  const std::optional<Bitmap> image = loadSelectedImage();
  if (!image) return;
  Bitmap result;
  {
    const OverrideCursor busy(Qt::WaitCursor);
    // The chain is built from the controls at the moment of the click, so the preview shows
    // unsaved changes too.
    result = operationChain(settings()).apply(*image);
  }
  frmPreview->showImage(result, TranslateText("Effects Preview"));
}

void TfrmBatchConverter::btnEditEffectClick() {
  const std::optional<Bitmap> image = loadSelectedImage();
  if (!image) return;
  PreviewsDialog dialog(TranslateText, [](TColor current) { return prompter().askColor(current); }, this);
  PreviewsRequest request;
  request.image = *image;
  request.pages = 1;  // every page
  // Adds the lock-preview option to the request's other options without clearing them.
  request.options |= prppDefaultLockPreview;
  // One operation is kept: what "Copy to source" would put before it has no place.
  request.showCopyToSource = false;
  // Blank or whitespace-only text leaves the editor's starting effect unset; otherwise the stored
  // text is parsed back into an effect.
  if (!CustomEffectState.trimmed().isEmpty()) request.start = ImageEffect::fromText(CustomEffectState);
  dialog.setRequest(std::move(request));
  // On cancel, both the stored effect text and the Custom check box stay as they were.
  if (prompter().execDialog(dialog) != QDialog::Accepted) return;
  // The accepted effect replaces the stored text, and Custom is ticked so the next preview or run
  // includes it.
  CustomEffectState = dialog.effect().toText();
  chkCustom->setChecked(true);
}

// ---- The run ----

void TfrmBatchConverter::btnStartClick() {
  std::vector<BatchSource> files;
  // Each selected path is paired with its row in the grid's model; the progress callback later
  // receives that row as its index.
  for (const QString& path : IEFolderMView1->selectedFiles())
    files.push_back({path, IEFolderMView1->thumbnailModel()->rowOf(path)});

  BatchCallbacks callbacks;
  callbacks.log = [this](const QString& line) { frmStatus->log(line); };
  callbacks.status = [this](const QString& caption) { frmStatus->setStatus(caption); };
  callbacks.progress = [this](int gridIndex) { frmStatus->setProgress(gridIndex); };
  // The converter passes a second text, which is ignored here; only the question is shown.
  callbacks.askOverwrite = [](const QString& question, const QString&) { return askOverwrite(question); };
  // Processing events while a file is converted lets the status window repaint and lets a click on
  // Cancel reach converter.cancel().
  callbacks.idle = [] { QCoreApplication::processEvents(); };
  callbacks.translate = TranslateText;
  BatchConverter converter(settings(), std::move(callbacks));

  const QString source = IEFolderMView1->folder();
  // The check runs before the status window opens, so a bad source or destination path shows only
  // an error and starts nothing.
  if (const QString error = converter.pathError(source); !error.isEmpty()) {
    ShowTranslatedMessage(error, MessageKind::Error, mbOK);
    return;
  }
  frmStatus->startRun(int(files.size()));
  // The connection captures the local converter by reference. It must be removed before converter
  // goes out of scope, or a later cancel signal would reach a destroyed object.
  const QMetaObject::Connection cancel =
      connect(frmStatus, &TfrmStatus::cancelRequested, this, [&converter] { converter.cancel(); });
  {
    const OverrideCursor busy(Qt::WaitCursor);
    converter.run(source, files);
  }
  // After disconnecting, finishRun re-enables Close; an unfinished run never gets here because run
  // returns first.
  disconnect(cancel);
  frmStatus->finishRun();
}

}  // namespace lumo
