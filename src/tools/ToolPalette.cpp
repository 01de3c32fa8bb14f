/*
 * Builds the tool buttons in the top panel and a tab widget of tool pages in the left panel, then
 * creates one page object per tool on its named sheet. Each page hands the palette its steps
 * through setSteps, which marks that tool available. chooseTool checks the button, shows the page,
 * then runs copyFromSelectedLayer, fillPage and configureView with the workspace's SkipChangeEvent
 * set, clears the flag and runs pushSettings, and finally recomputes which tabs are visible.
 * settingPage_ keeps tab changes made by the program from choosing a tool. Every ViewTool given to
 * a view is remembered in tools_ so it can be detached when the palette goes or the last document
 * closes.
 */
#include "tools/ToolPalette.h"

#include <algorithm>

#include <QAction>
#include <QBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "commands/Rasterize.h"
#include "core/MainActions.h"
#include "core/ProgramSeams.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/tools/HandTool.h"
#include "engine/widgets/ColorButton.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
#include "tools/CropAreaPage.h"
#include "tools/BrushPage.h"
#include "tools/ColorPickerPage.h"
#include "tools/ClonePage.h"
#include "tools/EffectsPage.h"
#include "tools/EraserPage.h"
#include "tools/FillPage.h"
#include "tools/HandPage.h"
#include "tools/HealPage.h"
#include "tools/PencilPage.h"
#include "tools/PageTexts.h"
#include "tools/PositionPage.h"
#include "tools/RetouchPage.h"
#include "tools/RulerPage.h"
#include "tools/TextPage.h"
#include "tools/ShapePage.h"
#include "tools/LinePage.h"
#include "tools/PolylinePage.h"
#include "tools/PathPage.h"
#include "tools/SelectPage.h"
#include "tools/WarpAreaPage.h"
#include "tools/ZoomPage.h"

namespace lumo {

namespace {

// Sizes in pixels; toolIcon renders each drawing at 22, 44 and 66 pixels for scales 1 to 3.
constexpr int kButtonSize = 32, kIconSize = 22;

// The commands each context menu of the view holds (a null name: a separator).
struct MenuCommands {
  ViewMenu menu;
  std::initializer_list<const char*> commands;
};
// setViewTool looks up each name in the workspace's actions and passes the list to the view in
// this order; a null name goes through as a null action.
const MenuCommands kMenuCommands[] = {
    {ievViewing, {"ActionViewZoomIn", "ActionViewZoomOut", "ActionView_Fit", "ActionView_100"}},
    {ievEditing, {"ActionUndo", "ActionRedo", nullptr, "ActionCut", "ActionCopy", "ActionPaste"}},
    {ievSelection, {"ActionSelectAll", "ActionDeselect", "ActionInvertSelection"}},
    {ievLayerEditing,
     {"ActionLayerArrange0", "ActionLayerDuplicate", "ActionLayerRemove", "ActionLayerConvertToImage"}},
    {ievLayerSelection, {"ActionLayerSelectAll", "ActionLayerDeselectAll"}},
};

// The tool that edits layers of `layer`'s kind, for a double click on it.
std::optional<ToolId> toolOfKind(const Layer& layer) {
  // Polyline layers split on fIsPath; any other kind yields nullopt, so a double click on it
  // chooses no tool.
  switch (layer.kind()) {
    case LayerKind::ielkShape: return ToolId::Shape;
    case LayerKind::ielkLine: return ToolId::Line;
    case LayerKind::ielkText: return ToolId::Text;
    case LayerKind::ielkPolyline:
      return static_cast<const PolylineLayer&>(layer).fIsPath ? ToolId::Path : ToolId::Polyline;
    default: return std::nullopt;
  }
}

// A tool's icon at the usual screen scales; disabled, it is drawn faint, since the
// style's own disabled look of a light drawing on the dark theme can hardly be told
// from the enabled one.
QIcon toolIcon(const char* button) {
  // The drawing comes from the resources, named after the button's object name.
  const QIcon drawing(QStringLiteral(":/tools/%1.svg").arg(QLatin1String(button)));
  QIcon icon;
  for (const int scale : {1, 2, 3}) {
    // At scale 2, for example, both the normal and the faint pixmap are 44 by 44.
    const QPixmap drawn = drawing.pixmap(QSize(kIconSize, kIconSize) * scale);
    QPixmap faint(drawn.size());
    faint.fill(Qt::transparent);
    QPainter painter(&faint);
    painter.setOpacity(0.35);
    painter.drawPixmap(0, 0, drawn);
    // The painter is ended before the faint pixmap is added to the icon, so its drawing is
    // finished.
    painter.end();
    icon.addPixmap(drawn, QIcon::Normal);
    icon.addPixmap(faint, QIcon::Disabled);
  }
  return icon;
}

}  // namespace

void removeSelection(VersionModel& version) {
  // With nothing selected, no new empty mask is set, so setSelection is not called.
  if (!version.version().Selection.isEmpty()) version.setSelection(SelectionMask());
}

ToolPalette::ToolPalette(Workspace& workspace, QWidget* panelTop, QWidget* panelLeft)
    : QObject(panelLeft), workspace_(workspace) {
  // Buttons and sheets must exist before the pages, because each page finds its sheet by name
  // through page(), which yields nullptr for a name it does not know.
  initToolIcons();
  buildButtons(panelTop);
  buildPages(panelLeft);
  zoom_ = new ZoomPage(workspace, *this, page("TabCardZoomTool"));
  hand_ = new HandPage(workspace, *this, page("TabCardHandTool"));
  ruler_ = new RulerPage(workspace, *this, page("TabCardRulerTool"));
  position_ = new PositionPage(workspace, *this, page(kPositionPage));
  effects_ = new EffectsPage(workspace, *this, page(kEffectsPage));
  crop_ = new CropAreaPage(workspace, *this, page("TabCardCropAreaTool"));
  warp_ = new WarpAreaPage(workspace, *this, page("TabCardWarpAreaTool"));
  // The pencil, brush and eraser pages share paintTool_.
  pencil_ = new PencilPage(workspace, *this, paintTool_, page("tabCardPencilTool"));
  brush_ = new BrushPage(workspace, *this, paintTool_, page("TabCardBrushTool"));
  eraser_ = new EraserPage(workspace, *this, paintTool_, page("tabCardEraserTool"));
  colorPicker_ = new ColorPickerPage(workspace, *this, page("tabCardColorPickerTool"));
  fill_ = new FillPage(workspace, *this, page("TabCardFillTool"));
  clone_ = new ClonePage(workspace, *this, page("TabCardCloneTool"));
  retouch_ = new RetouchPage(workspace, *this, page("tabCardRetouchTool"));
  heal_ = new HealPage(workspace, *this, page("tabCardHealingTool"));
  text_ = new TextPage(workspace, *this, page("tabCardTextTool"));
  shape_ = new ShapePage(workspace, *this, page("tabCardShapeTool"));
  line_ = new LinePage(workspace, *this, page("tabCardLineTool"));
  polyline_ = new PolylinePage(workspace, *this, page("tabCardPolylineTool"));
  path_ = new PathPage(workspace, *this, page("tabCardPathTool"));
  select_ = new SelectPage(workspace, *this, page("TabCardSelectTool"));
  // A stroke on a vector layer asks first whether to make it an image layer.
  paintTool_.beforePaintingVectorLayer = [this](int) {
    // With no active view, painting does not go ahead; otherwise the answer of
    // RasterizeBeforeProcessing decides.
    VersionView* view = workspace_.ActiveImageEnView();
    return view && RasterizeBeforeProcessing(view->model(), true);
  };
  // As designed: the layer tool's button down and the "Position" page shown.
  pressButton(ToolId::Cursor);
  showPage(page(kPositionPage));

  // showPage and UpdateTabsOfPageControlLeftTop set settingPage_ while they switch tabs, so only a
  // tab the user picks reaches pcControlsChange.
  connect(pcControls_, &QTabWidget::currentChanged, this, [this](int index) {
    if (!settingPage_) pcControlsChange(index);
  });
  connect(&workspace.seams(), &ProgramSeams::CursorToolClick, this, &ToolPalette::btnCursorToolClick);
  connect(&workspace.seams(), &ProgramSeams::UpdateTabsOfPageControlLeftTop, this,
          [this](const QString& name) { UpdateTabsOfPageControlLeftTop(page(name)); });
  connect(&workspace.events(), &WorkspaceEvents::activeChanged, this, &ToolPalette::activeChanged);
}

ToolPalette::~ToolPalette() {
  // The tools go with their pages: no view may keep them.
  for (ViewTool* tool : tools_)
    if (tool->view()) tool->view()->setTool(nullptr);
}

void ToolPalette::buildButtons(QWidget* panelTop) {
  // The top panel's layout has to be a box layout.
  auto* row = qobject_cast<QBoxLayout*>(panelTop->layout());
  int at = 0;
  for (const ToolRow& tool : toolRows()) {
    auto* button = new QToolButton(panelTop);
    button->setObjectName(QString::fromUtf8(tool.button));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setIcon(toolIcon(tool.button));
    setHintKey(button, tool.hint);
    // Until its piece gives the palette its steps, a tool stays disabled.
    button->setProperty("unavailable", true);
    button->setEnabled(false);
    connect(button, &QToolButton::clicked, this, [this, id = tool.id] { chooseTool(id); });
    // Buttons go in at the front of the row, in toolRows order, ahead of whatever the row already
    // holds.
    row->insertWidget(at++, button);
    // buttons_ is indexed by the ToolId's value, as are steps_ and available_.
    buttons_[size_t(tool.id)] = button;
  }
}

void ToolPalette::buildPages(QWidget* panelLeft) {
  pcControls_ = new QTabWidget(panelLeft);
  pcControls_->setObjectName("pcControls");
  pcControls_->setDocumentMode(true);
  pcControls_->setUsesScrollButtons(true);
  pcControls_->tabBar()->setExpanding(false);
  for (const PageRow& row : pageRows()) {
    auto* sheet = new QWidget(pcControls_);
    sheet->setObjectName(QString::fromUtf8(row.name));
    sheet->setProperty("caption", QString::fromUtf8(row.caption));
    pcControls_->addTab(sheet, TranslateText(row.caption));
  }
  panelLeft->layout()->addWidget(pcControls_);
}

QWidget* ToolPalette::page(const QString& name) const {
  // A page is named by its object name or by its caption ("Position").
  for (int i = 0; i < pcControls_->count(); ++i) {
    QWidget* sheet = pcControls_->widget(i);
    if (sheet->objectName() == name || sheet->property("caption").toString() == name) return sheet;
  }
  return nullptr;
}

QToolButton* ToolPalette::button(ToolId id) const { return buttons_[size_t(id)]; }

QWidget* ToolPalette::pageOf(ToolId id) const { return page(QString::fromUtf8(toolRow(id).page)); }

ToolId ToolPalette::currentTool() const {
  // The first checked button in toolRows order; Cursor when none is checked.
  for (const ToolRow& tool : toolRows())
    if (button(tool.id)->isChecked()) return tool.id;
  return ToolId::Cursor;
}

void ToolPalette::setSteps(ToolId id, Steps steps) {
  steps_[size_t(id)] = std::move(steps);
  available_[size_t(id)] = true;
  button(id)->setProperty("unavailable", false);
}

bool ToolPalette::isAvailable(ToolId id) const { return available_[size_t(id)]; }

// ---- Choosing a tool ----

void ToolPalette::chooseTool(ToolId id) {
  // A tool whose page has given no steps is ignored: no button or page change.
  if (!isAvailable(id)) return;
  const Steps& steps = steps_[size_t(id)];
  // 1. The button and the page; the layer tool stays on its effects page when it is shown.
  workspace_.SkipChangeEvent = true;
  pressButton(id);
  QWidget* shown = pageOf(id);
  // If the effects page is showing when the layer tool is chosen, that page stays instead of the
  // layer tool's own page.
  if (id == ToolId::Cursor && pcControls_->currentWidget() == page(kEffectsPage)) shown = page(kEffectsPage);
  showPage(shown);
  // 2. to 4. The page from a selected layer and the settings, and the view.
  if (steps.copyFromSelectedLayer) steps.copyFromSelectedLayer();
  if (steps.fillPage) steps.fillPage();
  if (VersionView* view = workspace_.ActiveImageEnView(); view && steps.configureView) steps.configureView(*view);
  // 5. The settings into the view's tool, by the page's handlers.
  workspace_.SkipChangeEvent = false;
  if (steps.pushSettings) steps.pushSettings();
  // 6.
  UpdateTabsOfPageControlLeftTop(shown);
}

void ToolPalette::pressButton(ToolId id) {
  for (const ToolRow& tool : toolRows()) button(tool.id)->setChecked(tool.id == id);
}

void ToolPalette::showPage(QWidget* sheet) {
  const int index = pcControls_->indexOf(sheet);
  // A null sheet, or one not in the tab widget, gives index -1 and nothing changes.
  if (index < 0) return;
  settingPage_ = true;
  // The tab is made visible first, because UpdateTabsOfPageControlLeftTop may have hidden it.
  pcControls_->setTabVisible(index, true);
  pcControls_->setCurrentIndex(index);
  settingPage_ = false;
}

void ToolPalette::pcControlsChange(int index) {
  const QString name = pcControls_->widget(index)->objectName();
  // A page no tool names belongs to the layer tool; if several tools name the page, the last in
  // toolRows wins.
  ToolId owner = ToolId::Cursor;
  for (const ToolRow& tool : toolRows())
    if (name == QLatin1String(tool.page)) owner = tool.id;
  // Skipped when the owner is already chosen, so its steps are not run again.
  if (!button(owner)->isChecked()) chooseTool(owner);
}

void ToolPalette::UpdateTabsOfPageControlLeftTop(QWidget* tabSheet) {
  settingPage_ = true;
  // setTabVisible is called only when the visibility differs from the wanted one.
  auto show = [this](int index, bool visible) {
    if (pcControls_->isTabVisible(index) != visible) pcControls_->setTabVisible(index, visible);
  };
  // The first tab is always shown.
  show(0, true);
  const VersionView* view = workspace_.ActiveImageEnView();
  // Without an active view, every other tab is hidden and the first one is made current.
  if (!view) {
    pcControls_->setCurrentIndex(0);
    for (int i = 1; i < pcControls_->count(); ++i) show(i, false);
    settingPage_ = false;
    return;
  }
  // What the selected layers above the background are.
  bool effects = false, text = false, shape = false, line = false, polyline = false, path = false;
  const LayerStack& layers = view->version().Layers;
  // Index 0, the background, is skipped.
  for (int i = 1; i < layers.count(); ++i) {
    const Layer& layer = layers.at(i);
    if (!layer.fSelected) continue;
    const auto* poly = layerAs<PolylineLayer>(&layer);
    const bool isPath = poly && poly->fIsPath;
    // Any selected layer other than a path brings the effects page.
    effects = effects || !isPath;
    text = text || layer.kind() == LayerKind::ielkText;
    shape = shape || layer.kind() == LayerKind::ielkShape;
    line = line || layer.kind() == LayerKind::ielkLine;
    polyline = polyline || (poly && !isPath);
    path = path || isPath;
  }
  // For example, a selected text layer and a selected path show the effects, text and path pages,
  // together with tabSheet.
  const std::pair<const char*, bool> wanted[] = {{kEffectsPage, effects},         {"tabCardTextTool", text},
                                                 {"tabCardShapeTool", shape},     {"tabCardLineTool", line},
                                                 {"tabCardPolylineTool", polyline}, {"tabCardPathTool", path}};
  for (int i = 1; i < pcControls_->count(); ++i) {
    QWidget* sheet = pcControls_->widget(i);
    // Other pages stay visible only when they are tabSheet; with a null tabSheet, the selection
    // alone decides.
    bool visible = sheet == tabSheet;
    for (const auto& [name, flag] : wanted)
      if (sheet->objectName() == QLatin1String(name)) visible = visible || flag;
    show(i, visible);
  }
  settingPage_ = false;
}

// ---- The view ----

void ToolPalette::setViewTool(VersionView& view, ViewTool& tool, const ViewTool::Look& look,
                              std::optional<bool> showHint) {
  tool.look = look;
  tool.translate = TranslateText;
  // Each tool is recorded once, so the destructor and activeChanged can take it back from its
  // view.
  if (std::find(tools_.begin(), tools_.end(), &tool) == tools_.end()) tools_.push_back(&tool);
  view.setTool(&tool);
  if (showHint) view.setShowHint(*showHint);
  // A view gets a hand tool for the space key only once; later calls keep it.
  if (!view.spaceTool()) {
    auto hand = std::make_unique<HandTool>();
    hand->translate = TranslateText;
    view.setSpaceTool(std::move(hand));
  }
  for (const MenuCommands& menu : kMenuCommands) {
    QList<QAction*> commands;
    for (const char* name : menu.commands) commands << (name ? workspace_.actions().action(name) : nullptr);
    view.setMenuActions(menu.menu, commands);
  }
  followView(&view);
}

void ToolPalette::followView(VersionView* view) {
  // Calling again with the same view changes nothing; otherwise the old view's connections are
  // dropped, so only one view's signals arrive.
  if (followed_ == view) return;
  for (const QMetaObject::Connection& c : viewConnections_) disconnect(c);
  viewConnections_ = {connect(view, &ImageView::layerNotify, this, &ToolPalette::ImageEnViewLayerNotifyEx),
                      connect(view, &ImageView::userInteraction, this, &ToolPalette::ImageEnUserInteraction)};
  followed_ = view;
}

void ToolPalette::activeChanged() {
  // Nothing is done while a view is still active.
  if (workspace_.ActiveImageEnView()) return;
  // The last document closed: the tools let go of its views before they go.
  for (ViewTool* tool : tools_)
    if (tool->view()) tool->view()->setTool(nullptr);
}

void ToolPalette::ImageEnUserInteraction(UserInteraction event, int info) {
  QWidget* window = workspace_.window();
  // Both buttons follow the first: they change only when it is not as wanted yet.
  auto follow = [window](const char* first, const char* second, bool enabled) {
    QWidget* a = window->findChild<QWidget*>(first);
    // The first button decides: a missing one, or one already in the wanted state, leaves both
    // unchanged.
    if (!a || a->isEnabled() == enabled) return;
    a->setEnabled(enabled);
    if (QWidget* b = window->findChild<QWidget*>(second)) b->setEnabled(enabled);
  };
  switch (event) {
    case UserInteraction::ieiCropCreating:
    case UserInteraction::ieiCropSizing:
    case UserInteraction::ieiCropMoving:
    case UserInteraction::ieiCropRotating: follow("btnCancel_Crop", "btnOK_Crop", true); break;
    case UserInteraction::ieiCropEnacted:
    case UserInteraction::ieiCropCanceled: follow("btnCancel_Crop", "btnOK_Crop", false); break;
    case UserInteraction::ieiCloneStart:
    case UserInteraction::ieiCloneCanceled:
      // Enabled when cloning starts and disabled when it is cancelled.
      if (QWidget* finish = window->findChild<QWidget*>("btnFinish3"))
        finish->setEnabled(event == UserInteraction::ieiCloneStart);
      break;
    case UserInteraction::ieiColorPickerClick:
      // info carries the picked colour, which becomes the current brush colour and is shown on the
      // page's colour button.
      workspace_.settings().fCurrentBrushColor = TColor(info);
      if (auto* shown = window->findChild<ColorButton*>("btnColorPickerColorPicker")) shown->setColor(TColor(info));
      break;
    case UserInteraction::ieiTransformCreating:
    case UserInteraction::ieiTransforming: follow("btnCancel_Warp", "btnOK_Warp", true); break;
    case UserInteraction::ieiTransformEnacted:
    case UserInteraction::ieiTransformCanceled: follow("btnCancel_Warp", "btnOK_Warp", false); break;
  }
}

void ToolPalette::ImageEnViewLayerNotifyEx(int idx, LayerEvent event) {
  VersionView* view = workspace_.ActiveImageEnView();
  if (!view) return;
  switch (event) {
    case LayerEvent::ielSelected:
      // Only a layer above the background switches to the layer tool (unless it is already active)
      // and refreshes the effects controls and the tabs.
      if (idx >= 1) {
        if (!isLayerToolActive()) chooseTool(ToolId::Cursor);
        // SkipChangeEvent is set only while the effects controls are updated.
        workspace_.SkipChangeEvent = true;
        emit UpdateEffectsTabControls();
        workspace_.SkipChangeEvent = false;
        UpdateTabsOfPageControlLeftTop(pcControls_->currentWidget());
        position_->setLayerInteraction(true, true, true);
      }
      emit workspace_.seams().UpdateOperationAndOpacityControls();
      workspace_.UpdateButtonStatus();
      break;
    case LayerEvent::ielDblClicked: {
      const LayerStack& layers = view->version().Layers;
      const ToolId current = currentTool();
      // Double clicks are ignored under the zoom and hand tools and for indices outside the layer
      // stack.
      if (current == ToolId::Zoom || current == ToolId::Hand || idx < 0 || idx >= layers.count()) break;
      if (const std::optional<ToolId> tool = toolOfKind(layers.at(idx))) {
        chooseTool(*tool);
        emit layerDoubleClicked(*tool, idx);
      }
      break;
    }
    // With a null tabSheet, the pages shown depend on the selected layers alone.
    case LayerEvent::ielCreated: UpdateTabsOfPageControlLeftTop(nullptr); break;
    default: break;
  }
}

void ToolPalette::translate() {
  for (QToolButton* b : buttons_) translateTexts(b);
  for (int i = 0; i < pcControls_->count(); ++i)
    pcControls_->setTabText(i, TranslateText(pcControls_->widget(i)->property("caption").toString()));
  translateTexts(pcControls_);
}

void ToolPalette::bindCommands() {
  MainActions& actions = workspace_.actions();
  actions.setHandler("ActionViewZoomIn", [this] { zoom_->zoomBy(true); });
  actions.setHandler("ActionViewZoomOut", [this] { zoom_->zoomBy(false); });
}

}  // namespace lumo
