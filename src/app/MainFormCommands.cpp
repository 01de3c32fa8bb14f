// The window's own commands (close, exit, zoom, zoom filter, rulers, full screen,
// always on top), the command states and status texts, keys, drops and settings.
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QProgressBar>
#include <QWindow>
#include <algorithm>

#include "core/ButtonStatus.h"
#include "app/CloseTabSheet.h"
#include "core/Forms.h"
#include "app/FramelessWindow.h"
#include "app/HistoryPanel.h"
#include "app/LumoraMainForm.h"
#include "layers/LayersController.h"
#include "core/MainActions.h"
#include "core/Prompter.h"
#include "app/StartScreen.h"
#include "app/StatusBar.h"
#include "app/TitleBar.h"
#include "core/VersionView.h"
#include "dialogs/Histogram.h"
#include "dialogs/CompareCommand.h"
#include "dialogs/InfoCommands.h"
#include "samples/SamplesPanel.h"
#include "document/Document.h"
#include "batchdialog/BatchConverterDialog.h"
#include "versions/VersionsPanel.h"
#include "commands/CommandButtons.h"
#include "commands/GeometryCommands.h"
#include "commands/LayerTransformCommands.h"
#include "tools/TransformPage.h"
#include "commands/colour/ColourCommands.h"
#include "commands/plugins/PlugInCommands.h"
#include "commands/ImageCommands.h"
#include "edit/ClipboardPicture.h"
#include "edit/EditCommands.h"
#include "edit/SelectionCommands.h"
#include "tools/SelectPage.h"
#include "engine/io/ImageInfo.h"
#include "engine/render/VectorPaint.h"
#include "filecommands/FileCommands.h"
#include "filecommands/OpenCommand.h"
#include "tools/ToolPalette.h"
#include "platform/SettingsStore.h"
#include "settings/Translation.h"
#include "shell/ShellCommands.h"
#include "update/UpdateCommands.h"
#include "update/UpdateServer.h"

namespace lumo {

namespace {
constexpr int kDesignedClientWidth = 1333, kDesignedClientHeight = 694;
}

// Creates the command set, builds its menu bar, then gives each named action its handler. It
// dereferences TitleBarPanel1, history_, palette_, layers_, PageControlTools and panStartScreen
// while binding, so those must already exist. LoadSettingsFromRegistry uses actions_, so it must
// run after this method.
void LumoraMainForm::bindCommands() {
  actions_ = new MainActions(this);
  actions_->buildMenuBar(TitleBarPanel1->menuBar());
  MainActions& a = *actions_;
  a.setHandler("ActionClose", [this] {
    // Closes only the current tab, and only if tabAt returns a tab for the current index. Closing
    // goes through the tab, so any close query it runs still applies.
    if (CloseTabSheet* tab = tabAt(pgcEditor->currentIndex())) tab->Close();
  });
  a.setHandler("ActionExit", [this] { close(); });
  // The zoom commands carry their percent as their tag ("Zoom to Fit" 0).
  for (QAction* act : a.all())
    if (act->objectName().startsWith("ActionView_"))
      a.setHandler(act->objectName(), [this, act] { zoomCommand(act->property("tag").toInt()); });
  // Adds one handler per resample filter, with the filter index captured by value. An index from 0
  // to kResampleFilterCount - 1 reaches zoomFilterCommand.
  for (int filter = 0; filter < kResampleFilterCount; ++filter)
    a.setHandler(a.zoomFilterAction(filter)->objectName(), [this, filter] { zoomFilterCommand(filter); });
  a.setHandler("ActionRulers", [this] { rulersCommand(); });
  a.setHandler("ActionFullScreen", [this] { SetFullScreen(!fullScreen_); });
  a.setHandler("ActionAlwaysOnTop", [this] { alwaysOnTopCommand(); });
  a.setHandler("ActionHelpUsTranslate", [this] { AddLanguageClick(); });
  a.setHandler("ActionCheckForUpdates", [this] { ActionCheckForUpdatesExecute(this); });
  a.setHandler("ActionHistogram", [this] {
    if (const VersionModel* version = activeVersion()) ShowHistogram(version->layers(), this);
  });
  // The update check stays in the menu only when updateCheckEnabled() says so. Its handler is
  // bound either way.
  a.action("ActionCheckForUpdates")->setVisible(updateCheckEnabled());
  // The panel pointer is copied now, so the undo, redo and clear handlers keep using the panel
  // that exists at bind time.
  HistoryPanel* history = history_;
  a.setHandler("ActionUndo", [history] { history->ActionUndoExecute(); });
  a.setHandler("ActionRedo", [history] { history->ActionRedoExecute(); });
  a.setHandler("ActionClearHistory", [history] { history->ActionClearHistoryExecute(); });

  fileCommands_ = new FileCommands(*this, this);
  FileCommands* files = fileCommands_;
  a.setHandler("ActionNew", [files] { files->ActionNewExecute(); });
  // Opening goes through the free function ActionOpenExecute, unlike the other file commands,
  // which go to fileCommands_.
  a.setHandler("ActionOpen", [this] { ActionOpenExecute(*this); });
  a.setHandler("ActionSave", [files] { files->ActionSaveExecute(); });
  a.setHandler("ActionSaveAs", [files] { files->ActionSaveAsExecute(); });
  a.setHandler("ActionRewrite", [files] { files->ActionRewriteExecute(); });
  a.setHandler("ActionExportAs", [files] { files->ActionExportAsExecute(); });
  a.setHandler("ActionExportVersions", [files] { files->ActionExportVersionsExecute(); });
  a.setHandler("ActionOpenAndPlace", [files] { files->ActionOpenAndPlaceExecute(); });
  a.setHandler("ActionImageDuplicate", [files] { files->ActionImageDuplicateExecute(); });
  a.setHandler("ActionBatchConversion", [this] { prompter().execDialog(*forms().frmBatchConverter); });

  imageCommands_ = new ImageCommands(*this, this);
  imageCommands_->bindActions(a);
  geometryCommands_ = new GeometryCommands(*this, this);
  geometryCommands_->bindActions(a);
  (new LayerTransformCommands(*this, *palette_, this))->bindActions(a);
  addTransformPageButtons(PageControlTools->findChild<QWidget*>("TabEdit"), a);
  (new ColourCommands(*this, this))->bindActions(a);
  (new InfoCommands(*this, this))->bindActions(a);
  (new ShellCommands(*this, this))->bindActions(a);
  bindCompareCommand(*this, a);
  plugIns_ = new PlugInCommands(*this, this);
  // A request to refresh the third-party filter list, raised on the seams, reaches the plug-in
  // commands through this connection.
  connect(&seams_, &ProgramSeams::UpdateThirdPartyFiltersList, plugIns_, &PlugInCommands::UpdateThirdPartyFiltersList);
  bindCommandButtons(this, a);
  palette_->bindCommands();
  layers_->bindCommands();
  auto* edit = new EditCommands(*this, *palette_, this);
  edit->bindActions(a);
  // Edit commands can leave full screen through this callback without knowing the window.
  edit->leaveFullScreen = [this] { SetFullScreen(false); };
  (new SelectionCommands(*this, *palette_, this))->bindActions(a);

  // The start screen's buttons are the open and new commands, enabled as they are.
  for (auto [button, name] : {std::pair{panStartScreen->btnStartOpen, "ActionOpen"},
                              std::pair{panStartScreen->btnStartCreate, "ActionNew"}}) {
    // Each start-screen button mirrors its command. It starts with the command's enabled state,
    // follows every later change signal, and a click triggers the command itself, so the same
    // handler runs as from the menu.
    QAction* command = a.action(name);
    button->setEnabled(command->isEnabled());
    connect(command, &QAction::changed, button, [button, command] { button->setEnabled(command->isEnabled()); });
    connect(button, &QPushButton::clicked, command, &QAction::trigger);
  }
}

// A view takes the window's display settings as they stand when it is bound. A view bound in full
// screen gets the full-screen background and scroll bars that hide when not needed. Later setting
// changes reach only the views that the commands below update.
void LumoraMainForm::bindView(VersionView* view) {
  view->setChessboard(true);
  view->setBackgroundOuter(vector::toQColor(fullScreen_ ? settings_.fBackgroundColor_FullScreen : settings_.fBackgroundColor_Normal));
  view->setZoomFilter(ResampleFilter(settings_.fZoomFilter), true);
  view->setWheelZoomInverted(true);
  view->setAutoShrink(true);
  view->setScrollBarsAlwaysVisible(!fullScreen_);
  view->setRulerFont(font());
  view->setRulers(settings_.fCurrentShowRulers);
  // View and selection changes refresh every command state. A zoom change refreshes only the zoom
  // part of the status bar.
  connect(view, &ImageView::viewChanged, this, [this] { UpdateButtonStatus(); });
  connect(&view->model(), &VersionModel::selectionChanged, this, [this] { UpdateButtonStatus(); });
  connect(view, &ImageView::zoomChanged, this, [this] { UpdateStatusCaption(true); });
  connect(view, &ImageView::progress, this, &LumoraMainForm::showProgress);
  // When a view finishes its work, the progress bar goes back to zero.
  connect(view, &ImageView::finishWork, this, [this] { showProgress(0); });
}

void LumoraMainForm::ImageEnViewImageChange(VersionModel* version, const HistoryChange& change) {
  // Every edit is announced, but only an edit to the active version refreshes the window, so edits
  // to background documents leave refreshCount_ unchanged.
  emit events().edited(version, change);
  if (version != activeVersion()) return;
  ++refreshCount_;
  UpdateActiveTabAndRewriteMenuItem();
  UpdateButtonStatus();
  UpdateStatusCaption(false);  // a step undone or redone may change the picture's size
  emit seams_.UpdateHistoryList();
}

// Sets the program-wide current colour mode from the background layer's bitmap format. With no
// background layer, the previous mode stays.
void LumoraMainForm::publishColourMode(VersionView* view) {
  const LayerStack& layers = view->version().Layers;
  if (const ImageLayer* background = layers.background()) CurrentColorMode() = background->bitmap.format();
}

// ---- Command states and status texts ----

void LumoraMainForm::UpdateButtonStatus() {
  // With no active view, only tabCount and samplesShown are filled in, and every other field keeps
  // its CommandState default.
  CommandState state;
  VersionView* view = ActiveImageEnView();
  state.tabCount = tabCount();
  // A missing samples panel counts as zero samples shown. A missing versions panel below gives -1
  // as the selected index.
  state.samplesShown = samples_ ? samples_->shownCount() : 0;
  if (view) {
    state.hasView = true;
    const LayerStack& layers = view->version().Layers;
    const History& history = view->history();
    state.canUndo = history.canUndo();
    state.canRedo = history.canRedo();
    state.undoName = history.undoCaption();
    state.redoName = history.redoCaption();
    state.currentLayerIndex = layers.currentIndex();
    if (const Layer* current = layers.current()) {
      state.currentIsMask = current->fIsMask;
      const auto* polyline = layerAs<PolylineLayer>(current);
      // Only a polyline layer flagged as a path counts as a path. A shape or any polyline counts
      // as shape-or-polyline.
      state.currentIsPath = polyline && polyline->fIsPath;
      state.currentIsShapeOrPolyline = polyline || current->kind() == LayerKind::ielkShape;
    }
    if (const ImageLayer* background = layers.background()) state.layer0Format = background->bitmap.format();
    state.viewOrLayersFocused = viewOrLayersFocused(view, this);
    state.clipboardPastable = clipboardPastable(QApplication::clipboard()->mimeData());
    state.magicWandChosen = palette_->selectPage().magicWandChosen();
    // Relies on an active view always having an active document, because the document is
    // dereferenced here and again for rewritable.
    state.versionCount = activeDocument()->count();
    state.selectedVersionIndex = versions_ ? versions_->selectedIndex() : -1;
    state.hasSelection = !view->version().Selection.isEmpty();
    state.snapToGrid = view->version().LayersSnapToGrid;
    state.rewritable = rewritable(*activeDocument());
  }
  // The qualified name calls the free function that applies the state to the actions, not this
  // member again.
  lumo::UpdateButtonStatus(this, *actions_, state, TranslateText);
  // The window colour is refreshed after every command-state update.
  updateWindowColour();
}

void LumoraMainForm::UpdateStatusCaption(bool UpdateOnlyZoom) {
  VersionView* view = ActiveImageEnView();
  if (view) {
    // A zoom-only update skips colour depth and size. This is the path zoom changes take.
    if (!UpdateOnlyZoom) {
      const IOParams& io = view->version().IO;
      QString depth = " - ";
      // Depth is bits per sample times samples per pixel, so 8 and 3 give colorDepthText(24). If
      // either is zero, the field shows " - ".
      if (io.BitsPerSample > 0 && io.SamplesPerPixel > 0)
        depth = colorDepthText(io.BitsPerSample * io.SamplesPerPixel).text(TranslateText);
      pnlStatus->showValues(depth, QString::number(io.Width), QString::number(io.Height));
    }
    pnlStatus->showZoom(view->zoom());
    // strCaptionAdd is the current tab's text plus " - ". The window title uses the file's
    // complete base name, so "/pics/cat.final.png" gives "cat.final - Lumora".
    strCaptionAdd = pgcEditor->tabText(pgcEditor->currentIndex()) + " - ";
    setWindowTitle(QFileInfo(view->TheFileName()).completeBaseName() + " - " + "Lumora");
  } else {
    pnlStatus->showValues("0", "0", "0");
    strCaptionAdd.clear();
    setWindowTitle("Lumora");
  }
  // The application display name follows the window title, and the custom title bar shows
  // titleText().
  QApplication::setApplicationDisplayName(windowTitle());
  TitleBarPanel1->setTitle(titleText());
}

void LumoraMainForm::showProgress(int percent) {
  // The global SkipProgressBarChanging suppresses every view and file progress report.
  if (!SkipProgressBarChanging) pnlStatus->setProgress(percent);
}

void LumoraMainForm::setProgress(int value, int maximum) {
  QProgressBar* bar = pnlStatus->ProgressBar1;
  // A maximum of 0 is raised to 1, so the bar shows an empty range rather than Qt's busy
  // indicator. For example, (0, 0) draws an empty bar.
  bar->setMaximum(std::max(maximum, 1));
  bar->setValue(value);
  // The bar repaints at once, so progress shows even while the event loop is not running.
  bar->repaint();
}

// ---- Zoom, zoom filter and rulers ----

void LumoraMainForm::zoomCommand(int tag) {
  VersionView* view = ActiveImageEnView();
  if (!view) return;
  // Any tag below 2 fits the picture to the view, so both 0 ("Zoom to Fit") and 1 fit. Any other
  // tag is the zoom percent, so 200 doubles the size.
  if (tag < 2)
    view->fit();
  else
    view->setZoom(tag);
  UpdateStatusCaption(true);
}

void LumoraMainForm::zoomFilterCommand(int filter) {
  // Only the active view gets the new filter here. Other open views keep theirs, and views bound
  // later take the stored setting through bindView.
  actions_->zoomFilterAction(filter)->setChecked(true);
  settings_.fZoomFilter = filter;
  if (VersionView* view = ActiveImageEnView()) view->setZoomFilter(ResampleFilter(filter), true);
}

void LumoraMainForm::rulersCommand() {
  // The action is read after its own toggle, so the setting follows the menu check rather than
  // being flipped here.
  settings_.fCurrentShowRulers = actions_->action("ActionRulers")->isChecked();
  if (VersionView* view = ActiveImageEnView()) view->setRulers(settings_.fCurrentShowRulers);
}

// ---- Window modes ----

void LumoraMainForm::alwaysOnTopCommand() {
  // The setting is toggled and the menu check is set to match. Settings are then saved at once, so
  // the choice is stored without waiting for the window to close.
  settings_.fStayOnTop = !settings_.fStayOnTop;
  actions_->action("ActionAlwaysOnTop")->setChecked(settings_.fStayOnTop);
  applyStayOnTop();
  SaveSettingsInRegistry();
}

void LumoraMainForm::applyStayOnTop() {
  // Does nothing when the flag already matches. Setting a window flag hides a visible window, so
  // an unneeded change would make it flicker.
  if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == settings_.fStayOnTop) return;
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, settings_.fStayOnTop);
  if (shown) show();  // changing the flags hides the window
}

void LumoraMainForm::SetFullScreen(bool enable) {
  VersionView* view = ActiveImageEnView();
  // Full screen needs an active view, so with no tab open the command does nothing. Asking for the
  // mode already in effect also does nothing.
  if (!view || enable == fullScreen_) return;
  QWidget* panels[] = {PanelLeft, PanelRight, PanelTop, pnlStatus, Panel6, Panel5};
  if (enable) {
    pgcEditor->tabBar()->hide();
    for (QWidget* panel : panels) panel->hide();
    view->setScrollBarsAlwaysVisible(false);
    TitleBarPanel1->hide();
    frame_->setEnabled(false);
    // The window state and geometry are saved before they change. Leaving full screen restores
    // them, and SaveSettingsInRegistry stores them while full screen lasts.
    prevws = windowState();
    prevrect = geometry();
    fullScreen_ = true;
    const QScreen* screen = windowHandle() ? windowHandle()->screen() : QApplication::primaryScreen();
    // The state is cleared first so a maximized window accepts the new geometry. The whole screen
    // geometry, not the available area, covers the screen edge to edge.
    setWindowState(Qt::WindowNoState);
    setGeometry(screen->geometry());
    view->setBackgroundOuter(vector::toQColor(settings_.fBackgroundColor_FullScreen));
  } else {
    fullScreen_ = false;
    pgcEditor->tabBar()->show();
    frame_->setEnabled(true);
    TitleBarPanel1->show();
    for (QWidget* panel : panels) panel->show();
    view->setScrollBarsAlwaysVisible(true);
    view->setBackgroundOuter(vector::toQColor(settings_.fBackgroundColor_Normal));
    // A window that was maximized is maximized again. Otherwise the saved rectangle comes back.
    if (prevws & Qt::WindowMaximized)
      setWindowState(Qt::WindowMaximized);
    else
      setGeometry(prevrect);
    FormResize();
  }
  // Each switch refits the picture to the view's new size. Only the active view's background and
  // scroll bars change.
  view->fit();
  UpdateStatusCaption(true);
}

// ---- Keys and drops ----

bool LumoraMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Hints of the window stay up for seven seconds unless a control asks otherwise.
  if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    // A negative duration means the widget set none, so only those widgets get seven seconds.
    // Durations a control sets itself stay.
    if (widget->toolTipDuration() < 0) widget->setToolTipDuration(7000);
  }
  const bool press = event->type() == QEvent::KeyPress, release = event->type() == QEvent::KeyRelease;
  if (press || release) {
    const auto* key = static_cast<QKeyEvent*>(event);
    VersionView* view = ActiveImageEnView();
    // Escape ends full screen on key release, and only for the object that has focus.
    if (release && key->key() == Qt::Key_Escape && fullScreen_ && watched == QApplication::focusWidget()) {
      SetFullScreen(false);
    } else if (press && view && watched == view && view->hasFocus()) {
      switch (key->key()) {
        case Qt::Key_Left: moveSelectedLayers(-1, 0); return true;
        case Qt::Key_Up: moveSelectedLayers(0, -1); return true;
        case Qt::Key_Right: moveSelectedLayers(1, 0); return true;
        case Qt::Key_Down: moveSelectedLayers(0, 1); return true;
        default: break;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void LumoraMainForm::moveSelectedLayers(int dx, int dy) {
  VersionModel* version = activeVersion();
  LayerStack& layers = version->layers();
  HistoryChange moved{.kind = StepKind::Properties};
  for (int index : layers.selectedIndices()) {
    Layer& layer = layers.at(index);
    // The background layer (index 0) and locked layers never move. For example, with {0, 2, 3}
    // selected and 3 locked, only layer 2 moves by one pixel.
    if (index == 0 || layer.fLocked) continue;
    layer.PosX += dx;
    layer.PosY += dy;
    moved.layers.push_back(index);
  }
  // Kept out of the history, but a change all the same: closing asks to save it.
  if (!moved.layers.empty()) version->changedWithoutStep(moved);
}

void LumoraMainForm::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag carrying URLs is accepted here. The drop then keeps only local files.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void LumoraMainForm::dropEvent(QDropEvent* event) {
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  event->acceptProposedAction();
  // Opened once the drop has finished, so the source is not kept waiting.
  if (!files.isEmpty()) QTimer::singleShot(0, this, [this, files] { openFiles(files); });
}

// ---- Recent files ----

void LumoraMainForm::rebuildRecentMenu() {
  QMenu* menu = actions_->recentMenu();
  menu->clear();
  // The menu is rebuilt from scratch, with one item per stored path, in the recent list's order.
  // Each item captures its path by value.
  for (const QString& path : recent_.paths()) {
    QAction* item = menu->addAction(path);
    connect(item, &QAction::triggered, this, [this, path] { openRecentFile(path); });
  }
  menu->addSeparator();
  QAction* clear = menu->addAction(TranslateText("Clear Recent Items"));
  clear->setObjectName("miClearRecentItems");
  connect(clear, &QAction::triggered, this, [this] {
    // Clearing empties the list and rebuilds the menu, which leaves only the separator and the
    // clear item.
    recent_.clear();
    rebuildRecentMenu();
  });
}

void LumoraMainForm::openRecentFile(const QString& path) {
  if (QFileInfo::exists(path)) {
    // An existing file opens in a new editor tab as an existing image, not a new one.
    CreateEditorTab(path, false);
    return;
  }
  // The entry stays: the file may come back (a disconnected drive).
  ShowTranslatedMessage(formatText(TranslateText("The file \"%s\" no longer exists at the specified path."),
                                   {QFileInfo(path).fileName()}),
                        MessageKind::Information, mbOK);
}

// ---- Settings ----

void LumoraMainForm::LoadSettingsFromRegistry() {
  LoadSettingsFromStore(store_, settings_);
  // After the stored settings load, the menu checks and the zoom filter choice are synced to them,
  // then the geometry and the recent menu are applied.
  actions_->action("ActionAlwaysOnTop")->setChecked(settings_.fStayOnTop);
  actions_->action("ActionRulers")->setChecked(settings_.fCurrentShowRulers);
  actions_->zoomFilterAction(settings_.fZoomFilter)->setChecked(true);
  applyWindowGeometry();
  rebuildRecentMenu();
}

void LumoraMainForm::applyWindowGeometry() {
  const MainSettings& s = settings_;
  // The stored geometry is used only when all four values are present. Width and height are raised
  // to at least 200 by 150, so a stored width of 120 opens 200 wide.
  if (s.window_x && s.window_y && s.window_w && s.window_h) {
    setGeometry(*s.window_x, *s.window_y, std::max(*s.window_w, 200), std::max(*s.window_h, 150));
  } else {
    // The designed size, centred on the screen.
    resize(kDesignedClientWidth, kDesignedClientHeight + TitleBarPanel1->height());
    if (const QScreen* screen = QApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      // Moves the window so its centre lands on the centre of the primary screen's available area.
      move(area.center() - rect().center());
    }
  }
  // Maximizing comes after the geometry is set, so the stored rectangle remains the normal size to
  // return to.
  if (s.window_m) setWindowState(windowState() | Qt::WindowMaximized);
}

void LumoraMainForm::SaveSettingsInRegistry() {
  // In full screen, the rectangle saved before entering is stored. A maximized window stores its
  // normal geometry, so the next start has a sensible unmaximized size.
  const QRect bounds = fullScreen_ ? prevrect : (isMaximized() ? normalGeometry() : geometry());
  settings_.window_x = bounds.x();
  settings_.window_y = bounds.y();
  settings_.window_w = bounds.width();
  settings_.window_h = bounds.height();
  // In full screen, the maximized flag comes from the state saved before entering.
  settings_.window_m = fullScreen_ ? bool(prevws & Qt::WindowMaximized) : isMaximized();
  settings_.CurrentLanguage = translation().CurrentLanguage;
  SaveSettingsToStore(store_, settings_);
  // Flushing writes the store out now rather than at some later point.
  store_.flush();
}

}  // namespace lumo
