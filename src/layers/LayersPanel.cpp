/*
 * Builds and runs the Layers page: an opacity row, a two-card strip holding either blend mode and
 * lock or the background's conversion button, the layer list, and a row of layer buttons. Edits
 * made in the controls go through editLayerProperties, one history step per change, to the
 * selected layers of the active version. UpdateOperationAndOpacityControls reads the current layer
 * back into the controls with the workspace's SkipChangeEvent set, so that filling them records
 * nothing. The list's selections and drops arrive through selectFromList and moveFromList, and
 * most button clicks are passed on as the panel's own signals.
 */
#include "layers/LayersPanel.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <cmath>

#include "core/ProgramSeams.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/layers/LayerArrange.h"
#include "engine/layers/LayerKinds.h"
#include "layers/LayerListModel.h"
#include "layers/LayerListView.h"
#include "settings/Translation.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"

// The panel's pictures live in a static library: their resource must be brought in by name,
// outside any namespace.
static void initLayersResources() { Q_INIT_RESOURCE(layers); }

namespace lumo {

namespace {

const QString kPropertiesKey = QStringLiteral("layer properties");

// True only for polyline layers flagged as paths.
bool isPath(const Layer& layer) {
  const auto* polyline = layerAs<PolylineLayer>(&layer);
  return polyline && polyline->fIsPath;
}

// A button's picture in its three looks: normal, disabled ("_inactive") and hot, pressed
// or selected ("_active").
QIcon stateIcon(const QString& name) {
  QIcon icon;
  // The files are looked up in the resource registered by initLayersResources.
  const QString base = QStringLiteral(":/layers/%1").arg(name);
  icon.addFile(base + ".svg", {}, QIcon::Normal);
  icon.addFile(base + "_inactive.svg", {}, QIcon::Disabled);
  icon.addFile(base + "_active.svg", {}, QIcon::Active);
  // Active and Selected share one picture.
  icon.addFile(base + "_active.svg", {}, QIcon::Selected);
  return icon;
}

// A 30x30 auto-raised button with a 20x20 icon, whose hint is set from the key.
QToolButton* iconButton(QWidget* parent, const char* name, const char* icon, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setIcon(stateIcon(QLatin1String(icon)));
  button->setIconSize(QSize(20, 20));
  button->setFixedSize(30, 30);
  button->setFocusPolicy(Qt::StrongFocus);
  setHintKey(button, hint);
  return button;
}

}  // namespace

// Does nothing without an active version or with no indices. The step is given all the indices
// before edit runs, and every such step carries kPropertiesKey.
void editLayerProperties(Workspace& workspace, const std::vector<int>& layers, const std::function<void(LayerStack&)>& edit) {
  VersionModel* version = workspace.activeVersion();
  if (!version || layers.empty()) return;
  History::Transaction change =
      version->begin(TranslateText("Edit Layer Properties"), StepKind::Properties, layers, {}, kPropertiesKey);
  edit(version->layers());
  change.commit();
}

LayersPanel::LayersPanel(Workspace& workspace, QWidget* page) : QObject(page), workspace_(workspace) {
  // The resource must be registered before build asks for icons.
  initLayersResources();
  build(page);
  translate();
  // Fills the controls once, so they start enabled or disabled to match the active version or its
  // absence.
  UpdateOperationAndOpacityControls();
}

void LayersPanel::build(QWidget* page) {
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(4);

  auto* opacityRow = new QWidget(page);
  auto* grid = new QGridLayout(opacityRow);
  grid->setContentsMargins(4, 0, 4, 0);
  // addNumericEdit fills row 0 of the grid; the label and the button it placed at columns 0 and 2
  // are picked up from there.
  edOpacity = addNumericEdit(grid, 0, "edOpacity", workspace_);
  lbOpacity = qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget());
  lbOpacity->setObjectName("lbOpacity");
  SpeedButton56 = qobject_cast<QToolButton*>(grid->itemAtPosition(0, 2)->widget());
  // The predicate always allows the change; edOpacityChange checks the text itself.
  onNumericChange(edOpacity, workspace_, [] { return true; }, [this](int) { edOpacityChange(); });
  column->addWidget(opacityRow);

  CardPanel1 = new QStackedWidget(page);
  CardPanel1->setObjectName("CardPanel1");
  CardLayerOperationAndLock = new QWidget(CardPanel1);
  CardLayerOperationAndLock->setObjectName("CardLayerOperationAndLock");
  auto* operationRow = new QHBoxLayout(CardLayerOperationAndLock);
  operationRow->setContentsMargins(4, 0, 4, 0);
  // The order of the entries is the RenderOperation order: an entry's index is cast straight to
  // RenderOperation, and the operation straight back to an index.
  cmbOperation = listOf(CardLayerOperationAndLock, "cmbOperation",
                        {"Normal", "Additive", "Difference", "Divide", "Multiply", "Or", "And", "XOr", "Max (Lighten)",
                         "Min (Darken)", "Average", "Screen", "Negation", "Exclusion", "Overlay", "Hard Light",
                         "Soft Light", "XFader", "Color Edge", "Color Burn", "Inverse Color Dodge", "Inverse Color Burn",
                         "Soft Dodge", "Soft Burn", "Reflect", "Glow", "Freeze", "Eat", "Subtractive", "Interpolation",
                         "Stamp", "Red", "Green", "Blue", "Hue", "Saturation", "Color", "Luminosity", "Stereo B+W",
                         "Stereo Color", "Stereo Color Dubois", "Stereo Even", "Stereo Odd", "Luminosity 2"});
  setAccessibleKey(cmbOperation, "Blend mode");
  btnLock = iconButton(CardLayerOperationAndLock, "btnLock", "lock", "Lock");
  operationRow->addWidget(cmbOperation, 1);
  operationRow->addWidget(btnLock);
  CardConvertBackgroundToLayer = new QWidget(CardPanel1);
  CardConvertBackgroundToLayer->setObjectName("CardConvertBackgroundToLayer");
  auto* convertRow = new QHBoxLayout(CardConvertBackgroundToLayer);
  convertRow->setContentsMargins(4, 0, 4, 0);
  btnConvertBackgroundToLayer = captioned(new QToolButton(CardConvertBackgroundToLayer), "Convert to Layer");
  btnConvertBackgroundToLayer->setObjectName("btnConvertBackgroundToLayer");
  btnConvertBackgroundToLayer->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnConvertBackgroundToLayer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  btnConvertBackgroundToLayer->setFocusPolicy(Qt::StrongFocus);
  convertRow->addWidget(btnConvertBackgroundToLayer);
  CardPanel1->addWidget(CardLayerOperationAndLock);
  CardPanel1->addWidget(CardConvertBackgroundToLayer);
  // The strip keeps the same height whichever card is shown.
  CardPanel1->setFixedHeight(32);
  column->addWidget(CardPanel1);

  model_ = new LayerListModel(this);
  ImageEnLayerMView1 = new LayerListView(model_, page);
  setAccessibleKey(ImageEnLayerMView1, "Layers");
  // The list takes all the spare height.
  column->addWidget(ImageEnLayerMView1, 1);

  auto* bar = new QWidget(page);
  bar->setObjectName("pnlLayerButtons");
  auto* buttons = new QHBoxLayout(bar);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(0);
  btnLayerAdd = iconButton(bar, "btnLayerAdd", "add", "Add Layer");
  btnLayerRemove = iconButton(bar, "btnLayerRemove", "remove", "Remove Layer");
  btnLayerUngroup = iconButton(bar, "btnLayerUngroup", "ungroup", "Remove selected layers from selection group");
  btnLayerGroup = iconButton(bar, "btnLayerGroup", "group", "Add selected layers to a selection group");
  btnLayerDuplicate = iconButton(bar, "btnLayerDuplicate", "duplicate", "Duplicate Layer");
  for (QToolButton* b : {btnLayerAdd, btnLayerRemove, btnLayerUngroup, btnLayerGroup, btnLayerDuplicate}) buttons->addWidget(b);
  buttons->addStretch();
  column->addWidget(bar);

  connect(cmbOperation, &QComboBox::currentIndexChanged, this, &LayersPanel::cmbOperationChange);
  connect(btnLock, &QToolButton::clicked, this, &LayersPanel::btnLockClick);
  connect(btnLayerAdd, &QToolButton::clicked, this, &LayersPanel::btnLayerAddClick);
  connect(btnLayerRemove, &QToolButton::clicked, this, &LayersPanel::btnLayerRemoveClick);
  connect(btnLayerGroup, &QToolButton::clicked, this, &LayersPanel::btnLayerGroupClick);
  connect(btnLayerUngroup, &QToolButton::clicked, this, &LayersPanel::btnLayerUngroupClick);
  connect(btnLayerDuplicate, &QToolButton::clicked, this, &LayersPanel::btnLayerDuplicateClick);
  connect(btnConvertBackgroundToLayer, &QToolButton::clicked, this, &LayersPanel::btnConvertBackgroundToLayerClick);
  // A click on a visibility button reaches the stack through the model's visibilityToggled.
  connect(model_, &LayerListModel::visibilityToggled, this, &LayersPanel::toggleVisibility);
  connect(ImageEnLayerMView1, &LayerListView::layersSelected, this, &LayersPanel::selectFromList);
  connect(ImageEnLayerMView1, &LayerListView::layerDropped, this, &LayersPanel::moveFromList);
  // A double click on an entry is one on its layer: the tool of its kind is chosen.
  connect(ImageEnLayerMView1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
    if (attached_ && at.isValid()) emit attached_->layerNotify(model_->layerOfRow(at.row()), LayerEvent::ielDblClicked);
  });
  // When the model follows a change of the stack, the list and the controls are brought up to
  // date.
  connect(model_, &LayerListModel::followed, this, [this] {
    ImageEnLayerMView1->showStackSelection();
    UpdateOperationAndOpacityControls();
  });
}

void LayersPanel::translate() {
  // All texts under the page are translated, and showLock then sets the lock button's tooltip
  // again in the new language.
  translateTexts(CardPanel1->parentWidget());
  // Passes the state the button already shows: after showLock(true), lockShowsLock_ is false, so
  // this calls showLock(true) again.
  showLock(!lockShowsLock_);
}

void LayersPanel::AttachLayersList(QWidget* view) {
  // A widget that is not a VersionView detaches the list, and the model gets no version.
  attached_ = qobject_cast<VersionView*>(view);
  model_->setVersion(attached_ ? &attached_->model() : nullptr);
  ImageEnLayerMView1->showStackSelection();
}

void LayersPanel::showLock(bool locked) {
  // lockShowsLock_ is true when the layer is unlocked and the button offers to lock it; the icon
  // shows what a click will do.
  lockShowsLock_ = !locked;
  btnLock->setIcon(stateIcon(locked ? QStringLiteral("unlock") : QStringLiteral("lock")));
  btnLock->setToolTip(TranslateText(locked ? "Unlock" : "Lock"));
  btnLock->setAccessibleName(btnLock->toolTip());
}

void LayersPanel::UpdateOperationAndOpacityControls() {
  // Layers selected on the view reach the list here.
  ImageEnLayerMView1->showStackSelection();
  VersionModel* version = workspace_.activeVersion();
  const Layer* current = version ? version->layers().current() : nullptr;
  // Remove is enabled only when the current layer is above index 0.
  btnLayerRemove->setEnabled(version && version->layers().currentIndex() > 0);
  for (QToolButton* b : {btnLayerAdd, btnLayerGroup, btnLayerUngroup, btnLayerDuplicate}) b->setEnabled(version != nullptr);
  // Without a current layer, every property control is disabled and keeps its old value.
  if (!current) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmbOperation, edOpacity, lbOpacity, SpeedButton56, btnLock,
                                                      btnConvertBackgroundToLayer})
      w->setEnabled(false);
    return;
  }
  // With SkipChangeEvent set, the change handlers return early, so showing the values records no
  // step; an opacity of 0.5 shows as 50.
  workspace_.SkipChangeEvent = true;
  cmbOperation->setCurrentIndex(int(current->fOperation));
  edOpacity->setText(QString::number(std::lround(current->fOpacity * 100)));
  workspace_.SkipChangeEvent = false;
  // A path's blend mode and opacity cannot be edited.
  const bool notPath = !isPath(*current);
  for (QWidget* w : std::initializer_list<QWidget*>{cmbOperation, edOpacity, lbOpacity, SpeedButton56}) w->setEnabled(notPath);
  btnLock->setEnabled(true);
  btnConvertBackgroundToLayer->setEnabled(true);
  // Above the background, the blend and lock card is shown. For the background at index 0, the
  // conversion card is shown instead, with blend and lock disabled and opacity enabled, even for a
  // path.
  if (version->layers().currentIndex() > 0) {
    CardPanel1->setCurrentWidget(CardLayerOperationAndLock);
  } else {
    cmbOperation->setEnabled(false);
    btnLock->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{edOpacity, lbOpacity, SpeedButton56}) w->setEnabled(true);
    CardPanel1->setCurrentWidget(CardConvertBackgroundToLayer);
  }
  showLock(current->fLocked);
}

void LayersPanel::cmbOperationChange(int index) {
  VersionModel* version = workspace_.activeVersion();
  // index is -1 when the combo has no entry.
  if (workspace_.SkipChangeEvent || !version || !version->layers().current() || index < 0) return;
  // Every selected layer gets the blend mode, not only the current one.
  editLayerProperties(workspace_, version->layers().selectedIndices(), [index](LayerStack& layers) {
    for (int i : layers.selectedIndices()) layers.at(i).fOperation = RenderOperation(index);
  });
}

void LayersPanel::edOpacityChange() {
  VersionModel* version = workspace_.activeVersion();
  if (workspace_.SkipChangeEvent || !version || !version->layers().current()) return;
  bool ok = false;
  const int value = edOpacity->text().toInt(&ok);
  // Text that is not a whole number from 0 to 100 changes nothing; 75 sets opacity 0.75.
  if (!ok || value < 0 || value > 100) return;
  editLayerProperties(workspace_, version->layers().selectedIndices(), [value](LayerStack& layers) {
    for (int i : layers.selectedIndices()) layers.at(i).fOpacity = value / 100.0;
  });
}

void LayersPanel::btnLockClick() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  // The button's look decides: while it shows the lock icon, the click locks the selected layers
  // above the background, otherwise it unlocks them.
  const bool lock = lockShowsLock_;
  editLayerProperties(workspace_, selectedAboveBackground(version->layers()), [lock](LayerStack& layers) {
    for (int i : selectedAboveBackground(layers)) layers.at(i).fLocked = lock;
  });
  // The controls then show the new state, including the swapped icon, and the list repaints.
  UpdateOperationAndOpacityControls();
  ImageEnLayerMView1->viewport()->update();
}

void LayersPanel::toggleVisibility(int layer) {
  VersionModel* version = workspace_.activeVersion();
  // Masks have no visibility of their own, and indices out of range are dropped.
  if (!version || layer < 0 || layer >= version->layers().count() || version->layers().at(layer).fIsMask) return;
  // Each click is its own step.
  editLayerProperties(workspace_, {layer}, [layer](LayerStack& layers) {
    layers.at(layer).fVisible = !layers.at(layer).fVisible;
  });
}

void LayersPanel::selectFromList(const std::vector<int>& layers, int current) {
  VersionModel* version = workspace_.activeVersion();
  // A selection from a list showing some version other than the active one is dropped.
  if (!version || version != model_->version()) return;
  LayerStack& stack = version->layers();
  // The stack's selection is replaced, not added to; indices outside the stack are skipped.
  stack.deselectAll();
  for (int i : layers)
    if (i >= 0 && i < stack.count()) stack.at(i).fSelected = true;
  // A current index out of range leaves the stack's current layer as it was.
  if (current >= 0 && current < stack.count()) stack.setCurrentIndex(current);
  // With a view attached, the view is told of the selection through layerNotify; without one, the
  // controls are updated here.
  if (attached_) {
    attached_->viewport()->update();  // the boxes of the selected layers
    emit attached_->layerNotify(current, LayerEvent::ielSelected);
  } else {
    UpdateOperationAndOpacityControls();
  }
}

void LayersPanel::moveFromList(int from, int to) {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  History::Transaction change = version->begin(TranslateText("Move Layer"), StepKind::Stack);
  // If moveLayerWithMask reports no move, the step is cancelled and nothing is recorded.
  if (moveLayerWithMask(version->layers(), from, to)) change.commit();
  else change.cancel();
}

}  // namespace lumo
