/*
 * Builds the retouch page: a type list, a shape list, a size pair, feathering and a stacked panel
 * with one card of numeric edits per retouch type, all driven by two tables. kCards lists the
 * types in the order of the type list and points at a run of rows in kNumbers; each row names its
 * edit, the MainSettings member that stores it and how the tool takes it. Choosing a type stores
 * it, shows its card, applies that card's numbers and mode to the tool, then the shared size,
 * shape and feathering. Edits write the setting and the tool together and are ignored while the
 * layer tool is active.
 */
#include "tools/RetouchPage.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/VersionView.h"
#include "core/Workspace.h"
#include "settings/MainSettings.h"
#include "tools/NumericEdit.h"
#include "tools/NumericEditTable.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

namespace {

using M = MainSettings;

// One number of a card: its edit box, its setting, how the tool takes it, and whether
// it must be positive. The brightness and saturation numbers are signed by their card
// and reach the tool only while their own card's type is chosen, so that a value typed
// on the darkening card never turns a lightening stroke into a darkening one.
struct NumberRow {
  const char* edit;
  // A pointer to the int32_t member of MainSettings that stores the number.
  int32_t M::*setting;
  // Converts the stored integer into the tool's option; several rows scale it, e.g. a stored
  // smudge blur of 15 becomes 1.5.
  void (*apply)(RetouchOptions&, int);
  // Used by applyRow, which raises a stored value of 0 or less to 1.
  bool positive = false;
  // -1 lets the number reach the tool for any type; otherwise it is the index in kCards of the
  // only type that may apply it.
  int onlyForType = -1;
};

// Each card's numbers are consecutive rows here, found by kCards' firstNumber and numbers. Scales
// differ by row: AutoSharpenRate 50 becomes 0.5, UnsharpenAmount 15 becomes 1.5, and the two
// "Down" rows negate, so a stored darkening of 20 sets brightness -20.
const NumberRow kNumbers[] = {
    {"edtRetouch_SmudgePressure", &M::fCurrentRetouch_SmudgePressure, [](RetouchOptions& o, int v) { o.smudgePressure = v; }},
    {"edtRetouch_SmudgeBlur", &M::fCurrentRetouch_SmudgeBlur, [](RetouchOptions& o, int v) { o.smudgeBlur = v / 10.0; }},
    {"edtRetouch_BlurRadius", &M::fCurrentRetouch_BlurRadius, [](RetouchOptions& o, int v) { o.blurRadius = v / 10.0; }, true},
    {"edtRetouch_MotionBlurAngle", &M::fCurrentRetouch_MotionBlurAngle, [](RetouchOptions& o, int v) { o.motionAngle = v; }},
    {"edtRetouch_MotionBlurSigma", &M::fCurrentRetouch_MotionBlurSigma, [](RetouchOptions& o, int v) { o.motionSigma = v; }},
    {"edtRetouch_MotionBlurRadius", &M::fCurrentRetouch_MotionBlurRadius, [](RetouchOptions& o, int v) { o.motionRadius = v; }, true},
    {"edtRetouch_AutoSharpenRate", &M::fCurrentRetouch_AutoSharpenRate, [](RetouchOptions& o, int v) { o.autoSharpenRate = v / 100.0; }},
    {"edtRetouch_AutosharpenIntensity", &M::fCurrentRetouch_AutosharpenIntensity,
     [](RetouchOptions& o, int v) { o.autoSharpenIntensity = v; }},
    {"edtRetouch_SharpenNeighbourhood", &M::fCurrentRetouch_SharpenNeighbourhood,
     [](RetouchOptions& o, int v) { o.sharpenNeighbourhood = v; }},
    {"edtRetouch_SharpenIntensity", &M::fCurrentRetouch_SharpenIntensity, [](RetouchOptions& o, int v) { o.sharpenIntensity = v; }, true},
    {"edtRetouch_UnsharpenRadius", &M::fCurrentRetouch_UnsharpenRadius, [](RetouchOptions& o, int v) { o.unsharpenRadius = v; }},
    {"edtRetouch_UnsharpenThreshold", &M::fCurrentRetouch_UnsharpenThreshold,
     [](RetouchOptions& o, int v) { o.unsharpenThreshold = v / 100.0; }},
    {"edtRetouch_UnsharpenAmount", &M::fCurrentRetouch_UnsharpenAmount, [](RetouchOptions& o, int v) { o.unsharpenAmount = v / 10.0; }},
    {"edtRetouch_SmoothRadius", &M::fCurrentRetouch_SmoothRadius, [](RetouchOptions& o, int v) { o.smoothRadius = v; }, true},
    {"edtRetouch_PixelizeBlockSize", &M::fCurrentRetouch_PixelizeBlockSize, [](RetouchOptions& o, int v) { o.pixelizeBlockSize = v; }, true},
    {"edtRetouch_BrightnessUp", &M::fCurrentRetouch_BrightnessAdjustment_Up, [](RetouchOptions& o, int v) { o.brightness = v; }, false, 8},
    {"edtRetouch_BrightnessDown", &M::fCurrentRetouch_BrightnessAdjustment_Down, [](RetouchOptions& o, int v) { o.brightness = -v; }, false, 9},
    {"edtRetouch_SaturationUp", &M::fCurrentRetouch_SaturationAmount_Up, [](RetouchOptions& o, int v) { o.saturation = v; }, false, 10},
    {"edtRetouch_SaturationDown", &M::fCurrentRetouch_SaturationAmount_Down, [](RetouchOptions& o, int v) { o.saturation = -v; }, false, 11},
    {"edtRetouch_WaveLength", &M::fCurrentRetouch_WaveLength, [](RetouchOptions& o, int v) { o.waveLength = v; }},
    {"edtRetouch_WavePhase", &M::fCurrentRetouch_WavePhase, [](RetouchOptions& o, int v) { o.wavePhase = v; }},
    {"edtRetouch_WaveAmplitude", &M::fCurrentRetouch_WaveAmplitude, [](RetouchOptions& o, int v) { o.waveAmplitude = v; }, true},
};

// The cards in the order of the type list: caption, card, mode, and its rows of numbers.
struct CardRow {
  const char* caption;
  const char* card;
  RetouchMode mode;
  // firstNumber is the first row in kNumbers and numbers its count: Motion Blur's 3 and 3 cover
  // rows 3, 4 and 5.
  int firstNumber, numbers;
};
// Lightening and Darkening share the Brightness mode, as Colorizing and Decolorizing share
// Saturation; the card's number row decides the sign.
const CardRow kCards[kRetouchTypeCount] = {
    {"Smudge", "CardRetouch_Smudge", RetouchMode::Smudge, 0, 2},
    {"Blur", "CardRetouch_Blur", RetouchMode::Blur, 2, 1},
    {"Motion Blur", "CardRetouch_MotionBlur", RetouchMode::MotionBlur, 3, 3},
    {"Auto Sharpness", "CardRetouch_Autosharpen", RetouchMode::AutoSharpen, 6, 2},
    {"Sharpen", "CardRetouch_Sharpen", RetouchMode::Sharpen, 8, 2},
    {"Unsharpen", "CardRetouch_Unsharpen", RetouchMode::Unsharpen, 10, 3},
    {"Smooth", "CardRetouch_Smooth", RetouchMode::Smooth, 13, 1},
    {"Pixelize", "CardRetouch_Pixelize", RetouchMode::Pixelize, 14, 1},
    {"Lightening", "CardRetouch_BrightnessUp", RetouchMode::Brightness, 15, 1},
    {"Darkening", "CardRetouch_BrightnessDown", RetouchMode::Brightness, 16, 1},
    {"Colorizing", "CardRetouch_SaturationUp", RetouchMode::Saturation, 17, 1},
    {"Decolorizing", "CardRetouch_SaturationDown", RetouchMode::Saturation, 18, 1},
    {"Wave", "CardRetouch_Wave", RetouchMode::Wave, 19, 3},
};

}  // namespace

RetouchPage::RetouchPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto* layout = new QVBoxLayout(page);
  auto* top = new QGridLayout;
  layout->addLayout(top);
  // The captions are taken from kCards in order, so a list index is also a card index.
  cmbRetouchTool = listOf(page, "cmbRetouchTool",
                          {kCards[0].caption, kCards[1].caption, kCards[2].caption, kCards[3].caption, kCards[4].caption,
                           kCards[5].caption, kCards[6].caption, kCards[7].caption, kCards[8].caption, kCards[9].caption,
                           kCards[10].caption, kCards[11].caption, kCards[12].caption});
  cmbRetouchShape = listOf(page, "cmbRetouchShape", {"Circle", "Rectangle"});
  addLabelledLists(top, 0, {{"Type:", cmbRetouchTool}, {"Shape:", cmbRetouchShape}});
  layout->addWidget(captioned(new QLabel(page), "Size:"));
  auto* size = new QGridLayout;
  layout->addLayout(size);
  std::tie(edtRetouch_Width, edtRetouch_Height) =
      addSizePair(size, 0, sizePairRows()[1], workspace, [this] { return cmbRetouchShape->currentIndex(); });
  auto* feathering = new QGridLayout;
  layout->addLayout(feathering);
  edtRetouch_Feathering = addNumericEdit(feathering, 0, "edtRetouch_Feathering", workspace);
  buildCards(page);
  layout->addWidget(CardPanelRetouchSettings);
  layout->addStretch();

  // Every numeric handler below applies only while the layer tool is not active.
  auto applies = [this] { return !palette_.isLayerToolActive(); };
  MainSettings& s = workspace.settings();
  // The value goes to the brush width first and from there to the stored width.
  widthChange_ = onNumericChange(edtRetouch_Width, workspace, applies, [this, &s](int v) { s.fCurrentRetouchWidth = tool_.brush().width = v; });
  heightChange_ = onNumericChange(edtRetouch_Height, workspace, applies, [this, &s](int v) { s.fCurrentRetouchHeight = tool_.brush().height = v; });
  featheringChange_ = onNumericChange(edtRetouch_Feathering, workspace, applies,
                                      [this, &s](int v) { s.fCurrentRetouchFeathering = tool_.brush().feathering = v; });
  // Relies on buildCards having filled cardEdits_; each handler captures its own row index.
  for (CardEdit& e : cardEdits_)
    e.change = onNumericChange(e.edit, workspace, applies, [this, &s, row = e.row](int v) {
      const NumberRow& number = kNumbers[row];
      s.*number.setting = v;
      // Example: with type 9 (Darkening) chosen, editing the BrightnessUp number (onlyForType 8)
      // stores it but leaves the tool's brightness at the negated darkening value.
      if (number.onlyForType < 0 || number.onlyForType == s.fCurrentRetouchType) number.apply(tool_.retouch(), v);
    });
  connect(cmbRetouchTool, &QComboBox::currentIndexChanged, this, &RetouchPage::cmbRetouchToolChange);
  connect(cmbRetouchShape, &QComboBox::currentIndexChanged, this, &RetouchPage::cmbRetouchShapeChange);
  // Before painting a vector layer, the retouch tool defers to the palette's paint tool.
  tool_.beforePaintingVectorLayer = [&palette](int layer) { return palette.paintTool().beforePaintingVectorLayer(layer); };
  // Size changes reported by the tool are written into the two size edits.
  tool_.sizeChanged = [this](int w, int h) {
    edtRetouch_Width->setText(QString::number(w));
    edtRetouch_Height->setText(QString::number(h));
  };
  palette.setSteps(ToolId::Retouch,
                   {.fillPage =
                        [this] {
                          const MainSettings& s = workspace_.settings();
                          // A stored type outside the list is clamped to the first or last card.
                          const int type = std::clamp(s.fCurrentRetouchType, 0, kRetouchTypeCount - 1);
                          cmbRetouchTool->setCurrentIndex(type);
                          CardPanelRetouchSettings->setCurrentIndex(type);
                          // Every card's edits are filled, not only those of the visible card.
                          for (const CardEdit& e : cardEdits_) e.edit->setText(QString::number(s.*kNumbers[e.row].setting));
                          cmbRetouchShape->setCurrentIndex(std::clamp(s.fCurrentRetouchShape, 0, 1));
                          edtRetouch_Width->setText(QString::number(s.fCurrentRetouchWidth));
                          edtRetouch_Height->setText(QString::number(s.fCurrentRetouchHeight));
                          edtRetouch_Feathering->setText(QString::number(s.fCurrentRetouchFeathering));
                        },
                    .configureView =
                        [this](VersionView& view) {
                          palette_.setViewTool(view, tool_, tool_.look, false);
                        },
                    .pushSettings =
                        [this] {
                          // cmbRetouchToolChange applies the chosen card's numbers, mode and
                          // common settings; the card loop then replays every row, and onlyForType
                          // keeps the other brightness or saturation card from changing the sign.
                          cmbRetouchToolChange();
                          cmbRetouchShapeChange();
                          edtRetouch_WidthChange();
                          edtRetouch_HeightChange();
                          edtRetouch_FeatheringChange();
                          for (const CardEdit& e : cardEdits_) e.change();
                          edtRetouch_WidthChange();
                          edtRetouch_HeightChange();
                          edtRetouch_FeatheringChange();
                        }});
}

void RetouchPage::buildCards(QWidget* page) {
  CardPanelRetouchSettings = new QStackedWidget(page);
  CardPanelRetouchSettings->setObjectName("CardPanelRetouchSettings");
  // The Maximum vertical policy keeps the panel from growing past its size hint.
  CardPanelRetouchSettings->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  for (const CardRow& card : kCards) {
    auto* sheet = new QWidget(CardPanelRetouchSettings);
    sheet->setObjectName(QString::fromUtf8(card.card));
    auto* grid = new QGridLayout(sheet);
    grid->setContentsMargins(0, 0, 0, 0);  // in line with the page's own rows
    for (int i = 0; i < card.numbers; ++i) {
      const int row = card.firstNumber + i;
      // Edits are kept in kCards order and, within a card, in row order; each card's grid rows
      // start at 0.
      cardEdits_.push_back({addNumericEdit(grid, i, kNumbers[row].edit, workspace_), row, {}});
    }
    CardPanelRetouchSettings->addWidget(sheet);
  }
}

// Finds an edit by the name in its kNumbers row with a linear search; null when no card has that
// name.
NumericEdit* RetouchPage::cardEdit(const QString& name) const {
  for (const CardEdit& e : cardEdits_)
    if (name == QLatin1String(kNumbers[e.row].edit)) return e.edit;
  return nullptr;
}

bool RetouchPage::handles() const { return !workspace_.SkipChangeEvent && !palette_.isLayerToolActive(); }

void RetouchPage::applyRow(int row) {
  const NumberRow& number = kNumbers[row];
  // A reference, so raising a value to 1 writes it back into the settings.
  int32_t& value = workspace_.settings().*number.setting;
  // A stored value that must be positive but is not (an edited store) is raised to 1,
  // and kept so.
  if (number.positive && value <= 0) value = 1;
  number.apply(tool_.retouch(), value);
}

void RetouchPage::cmbRetouchToolChange() {
  if (!handles()) return;
  // An index of -1 is clamped to 0, the first card.
  const int type = std::clamp(cmbRetouchTool->currentIndex(), 0, kRetouchTypeCount - 1);
  workspace_.settings().fCurrentRetouchType = type;
  CardPanelRetouchSettings->setCurrentIndex(type);
  const CardRow& card = kCards[type];
  // Only the chosen card's rows reach the tool; Wave applies rows 19, 20 and 21.
  for (int i = 0; i < card.numbers; ++i) applyRow(card.firstNumber + i);
  tool_.retouch().mode = card.mode;
  // The size, shape and feathering follow the mode change.
  pushCommonSettings();
}

void RetouchPage::pushCommonSettings() {
  const MainSettings& s = workspace_.settings();
  BrushOptions& b = tool_.brush();
  // Width and height are clamped to 1 through kMaxBrushSize for the tool only; the stored settings
  // keep their values.
  b.height = std::clamp(s.fCurrentRetouchHeight, 1, kMaxBrushSize);
  b.width = std::clamp(s.fCurrentRetouchWidth, 1, kMaxBrushSize);
  b.shape = BrushShape(std::clamp(s.fCurrentRetouchShape, 0, 1));
  // A negative stored feathering reaches the tool as 0.
  b.feathering = std::max(0, s.fCurrentRetouchFeathering);
}

void RetouchPage::cmbRetouchShapeChange() {
  if (!handles()) return;
  // The stored shape is clamped to 0 or 1, so an index of -1 stores 0.
  workspace_.settings().fCurrentRetouchShape = std::clamp(cmbRetouchShape->currentIndex(), 0, 1);
  tool_.brush().shape = BrushShape(workspace_.settings().fCurrentRetouchShape);
  // Repaints the active view's viewport after the shape changes.
  if (VersionView* view = workspace_.ActiveImageEnView()) view->viewport()->update();
}

}  // namespace lumo
