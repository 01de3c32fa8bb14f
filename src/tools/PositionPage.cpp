/*
 * Builds the layer tool's position page: an "Align to:" list with eight alignment buttons, three
 * check boxes and a cell size edit, and registers the Cursor tool's steps with the palette. The
 * check boxes and the cell size write into the active version's layer settings and the LayerTool's
 * options; fill reads the version back into the widgets. The alignment buttons take the selected
 * layers above layer 0 from layersToLineUp, then run alignLayers or equalGaps inside one history
 * step built by moveLayers.
 */
#include "tools/PositionPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/layers/LayerAlignment.h"
#include "settings/Translation.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

PositionPage::PositionPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto* layout = new QVBoxLayout(page);
  buildAlignment(page, layout);
  chLockAspectRatio = captioned(new QCheckBox(page), "Lock Aspect Ratio");
  chLockAspectRatio->setObjectName("chLockAspectRatio");
  chTransformGrips = captioned(new QCheckBox(page), "Transform Grips");
  chTransformGrips->setObjectName("chTransformGrips");
  chSnapToGrid = captioned(new QCheckBox(page), "Snap to Grid");
  chSnapToGrid->setObjectName("chSnapToGrid");
  for (QCheckBox* box : {chLockAspectRatio, chTransformGrips, chSnapToGrid}) layout->addWidget(box);
  auto* cell = new QGridLayout;
  layout->addLayout(cell);
  EdCellSize = addNumericEdit(cell, 0, "EdCellSize", workspace);
  // addNumericEdit puts the label at column 0 and a tool button at column 2 of its row; both are
  // kept so chSnapToGridClick can enable them with the edit. qobject_cast gives null if a widget
  // there is of another type.
  lblCellSize = qobject_cast<QLabel*>(cell->itemAtPosition(0, 0)->widget());
  lblCellSize->setObjectName("lblCellSize");
  sbCellSize = qobject_cast<QToolButton*>(cell->itemAtPosition(0, 2)->widget());
  layout->addStretch();

  connect(chLockAspectRatio, &QCheckBox::toggled, this, &PositionPage::chLockAspectRatioClick);
  connect(chTransformGrips, &QCheckBox::toggled, this, &PositionPage::chTransformGripsClick);
  connect(chSnapToGrid, &QCheckBox::toggled, this, &PositionPage::chSnapToGridClick);
  // The cell size is applied whichever tool is active.
  cellSizeChange_ = onNumericChange(EdCellSize, workspace, {}, [this](int size) {
    // The size goes to the version, which fill reads back, and to the tool; with no active version
    // only the tool changes.
    if (VersionModel* version = workspace_.activeVersion()) version->version().LayersSnapDist = size;
    tool_.options.snapDistance = size;
  });
  palette.setSteps(ToolId::Cursor, {.fillPage = [this] { fill(); },
                                    .configureView = [this](VersionView& view) { configureView(view); },
                                    .pushSettings =
                                        [this] {
                                          // Transform Grips is not replayed: it changes the
                                          // layers' fVisibleBox rather than the tool's options.
                                          chLockAspectRatioClick();
                                          chSnapToGridClick();
                                          EdCellSizeChange();
                                        }});
}

namespace {

// The buttons in the order of their row, with their hints.
constexpr std::pair<const char*, const char*> kAlignButtons[] = {
    {"SpeedButton44", "Align Left Edges"},    {"SpeedButton45", "Align Right Edges"},
    {"SpeedButton46", "Align Top Edges"},     {"SpeedButton48", "Align Bottom Edges"},
    {"SpeedButton43", "Center Horizontally"}, {"SpeedButton47", "Center Vertically"},
    {"SpeedButton49", "Equal Gaps"},          {"SpeedButton50", "Equal Gaps"},
};
// The hint of each alignment, also its step's caption, and what it is with "Selection"
// and with "Canvas".
struct AlignRow {
  // Also the history step's name, passed through TranslateText in moveLayers.
  const char* caption;
  LayerAlignment selection, canvas;
};
// align(which) indexes this table, so the row order must match the indices the button handlers
// pass: left 0, right 1, top 2, bottom 3, then the two centres 4 and 5.
constexpr AlignRow kAlignments[] = {
    {"Align Left Edges", LayerAlignment::ilaAlignLeftEdges, LayerAlignment::ilaAlignToLeft},
    {"Align Right Edges", LayerAlignment::ilaAlignRightEdges, LayerAlignment::ilaAlignToRight},
    {"Align Top Edges", LayerAlignment::ilaAlignTopEdges, LayerAlignment::ilaAlignToTop},
    {"Align Bottom Edges", LayerAlignment::ilaAlignBottomEdges, LayerAlignment::ilaAlignToBottom},
    {"Center Horizontally", LayerAlignment::ilaAlignVerticalCenters, LayerAlignment::ilaAlignToVerticalCenter},
    {"Center Vertically", LayerAlignment::ilaAlignHorizontalCenters, LayerAlignment::ilaAlignToHorizontalCenter},
};

}  // namespace

void PositionPage::buildAlignment(QWidget* page, QBoxLayout* layout) {
  auto* alignTo = new QHBoxLayout;
  auto* label = captioned(new QLabel(page), "Align to:");
  cmbLayersAlign = listOf(page, "cmbLayersAlign", {"Selection", "Canvas"});
  label->setBuddy(cmbLayersAlign);
  alignTo->addWidget(label);
  alignTo->addWidget(cmbLayersAlign, 1);
  layout->addLayout(alignTo);
  auto* row = new QGridLayout;
  // In kAlignButtons order, so button i is connected to clicks[i].
  const std::function<void()> clicks[] = {
      [this] { SpeedButton44Click(); }, [this] { SpeedButton45Click(); }, [this] { SpeedButton46Click(); },
      [this] { SpeedButton48Click(); }, [this] { SpeedButton43Click(); }, [this] { SpeedButton47Click(); },
      [this] { SpeedButton49Click(); }, [this] { SpeedButton50Click(); }};
  // Six buttons per row: i / 6 and i % 6 put the six alignments on row 0 and the two equal-gap
  // buttons on row 1, so i = 7 lands in row 1, column 1.
  for (int i = 0; i < 8; ++i) {
    auto* button = new QToolButton(page);
    button->setObjectName(kAlignButtons[i].first);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    // The icon is a resource named after the object name, e.g. ":/tools/SpeedButton44.svg".
    button->setIcon(QIcon(QStringLiteral(":/tools/%1.svg").arg(QLatin1String(kAlignButtons[i].first))));
    button->setIconSize(QSize(20, 20));
    setHintKey(button, kAlignButtons[i].second);
    connect(button, &QToolButton::clicked, this, clicks[i]);
    row->addWidget(button, i / 6, i % 6);
  }
  // The stretch in column 6 keeps the buttons packed to the left.
  row->setColumnStretch(6, 1);
  layout->addLayout(row);
}

std::vector<int> PositionPage::layersToLineUp() {
  VersionModel* version = workspace_.activeVersion();
  std::vector<int> layers;
  if (version)
    for (int i : version->layers().selectedIndices())
      if (i >= 1) layers.push_back(i);
  // At least two layers are needed: selecting only layer 0 and one other gives one and shows the
  // warning.
  if (layers.size() > 1) return layers;
  ShowTranslatedMessage(TranslateText("Please select multiple layers."), MessageKind::Warning, mbOK);
  return {};
}

void PositionPage::moveLayers(const char* caption, const std::vector<int>& layers,
                              const std::function<void(LayerStack&)>& move) {
  VersionModel* version = workspace_.activeVersion();
  // The transaction is opened over the given layers before the move and committed after it, so the
  // whole move is one undo step.
  History::Transaction step = version->begin(TranslateText(caption), StepKind::Properties, layers);
  move(version->layers());
  step.commit();
  workspace_.UpdateActiveTabAndRewriteMenuItem();
}

void PositionPage::align(int which) {
  const std::vector<int> layers = layersToLineUp();
  if (layers.empty()) return;
  const AlignRow& row = kAlignments[which];
  // Index 1 is "Canvas"; any other index uses the "Selection" alignment.
  const LayerAlignment how = cmbLayersAlign->currentIndex() == 1 ? row.canvas : row.selection;
  moveLayers(row.caption, layers, [&](LayerStack& stack) { alignLayers(stack, layers, how); });
}

void PositionPage::spread(bool vertical) {
  const std::vector<int> layers = layersToLineUp();
  if (layers.empty()) return;
  const bool toCanvas = cmbLayersAlign->currentIndex() == 1;
  moveLayers("Equal Gaps", layers, [&](LayerStack& stack) { equalGaps(stack, layers, vertical, toCanvas); });
}

void PositionPage::fill() {
  emit palette_.UpdateEffectsTabControls();
  VersionModel* model = workspace_.activeVersion();
  if (!model) return;
  Version& version = model->version();
  chLockAspectRatio->setChecked(version.LayersResizeAspectRatio == AspectRatioMode::iearAlways);
  // Checked when there is no layer above 0; otherwise it reflects layer 1 alone, as
  // chTransformGripsClick sets every layer above 0 alike.
  chTransformGrips->setChecked(version.Layers.count() < 2 || version.Layers.at(1).fVisibleBox);
  chSnapToGrid->setChecked(version.LayersSnapToGrid);
  // A snap distance of 0 is replaced by 10 and written into the version, so filling the page can
  // change the version.
  if (version.LayersSnapDist == 0) version.LayersSnapDist = 10;
  EdCellSize->setText(QString::number(version.LayersSnapDist));
}

void PositionPage::configureView(VersionView& view) {
  // Choosing the tool removes the selection and allows moving, resizing and rotating layers.
  removeSelection(view.model());
  setLayerInteraction(true, true, true);
  palette_.setViewTool(view, tool_, {.autoCursors = true, .menus = ievLayerEditing | ievLayerSelection}, false);
}

void PositionPage::setLayerInteraction(bool move, bool resize, bool rotate) {
  tool_.options.moveLayers = move, tool_.options.resizeLayers = resize, tool_.options.rotateLayers = rotate;
  // With the tool on a view, the whole overlay is redrawn so the grips match the new options.
  if (tool_.view()) tool_.view()->redrawOverlay(tool_.view()->viewport()->rect());  // the grips offered
}

void PositionPage::chLockAspectRatioClick() {
  // The handlers here do nothing while the workspace suppresses change events.
  if (workspace_.SkipChangeEvent) return;
  const bool locked = chLockAspectRatio->isChecked();
  if (VersionModel* version = workspace_.activeVersion())
    version->version().LayersResizeAspectRatio = locked ? AspectRatioMode::iearAlways : AspectRatioMode::iearDisabled;
  tool_.options.keepAspect = locked;
}

void PositionPage::chTransformGripsClick() {
  if (workspace_.SkipChangeEvent) return;
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  LayerStack& layers = version->layers();
  // Starts at 1, leaving layer 0's box as it is.
  for (int i = 1; i < layers.count(); ++i) layers.at(i).fVisibleBox = chTransformGrips->isChecked();
  if (VersionView* view = workspace_.ActiveImageEnView()) view->redrawOverlay(view->viewport()->rect());
}

void PositionPage::chSnapToGridClick() {
  if (workspace_.SkipChangeEvent) return;
  const bool snap = chSnapToGrid->isChecked();
  VersionModel* version = workspace_.activeVersion();
  if (version) {
    version->version().LayersSnapToGrid = snap;
    bool ok = false;
    const int size = EdCellSize->text().toInt(&ok);
    // The typed size is taken only while snapping and only when it parses within the edit's
    // accepted range; otherwise the version keeps its distance, e.g. text "abc" keeps 10.
    if (snap && ok && size >= EdCellSize->acceptedMin() && size <= EdCellSize->acceptedMax())
      version->version().LayersSnapDist = size;
    // The tool takes the version's distance, typed or kept.
    tool_.options.snapDistance = version->version().LayersSnapDist;
  }
  tool_.options.snapToGrid = snap;
  // The cell size label, edit and button are enabled only when snapping is on and a version is
  // active.
  for (QWidget* w : std::initializer_list<QWidget*>{lblCellSize, EdCellSize, sbCellSize}) w->setEnabled(snap && version);
}

}  // namespace lumo
