/*
 * The main window: it loads settings, data folders and autosave at start, opens files and new
 * images into tabs, keeps the panels in step with the active tab, and asks each tab before the
 * program closes. A file goes from CreateEditorTab through readDocumentFile into openDocument,
 * which makes a tab holding one Document. followDocument then keeps one hidden VersionView per
 * version in that tab and shows only the current one. Each change of tab or of current version
 * ends in pgcEditorChange, which refreshes the commands, the captions and the panels through the
 * seams_ signals, and then noteActiveVersion.
 */
#include "app/LumoraMainForm.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/CloseTabSheet.h"
#include "autosave/Autosave.h"
#include "core/MainActions.h"
#include "core/Prompter.h"
#include "app/StartScreen.h"
#include "app/StatusBar.h"
#include "core/VersionView.h"
#include "dialogs/ColorSelPrompt.h"
#include "document/Document.h"
#include "document/DocumentFile.h"
#include "engine/io/FileTypeRegistry.h"
#include "platform/SettingsStore.h"
#include "platform/UrlFiles.h"
#include "platform/UserFolders.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

// The background layer of a new image: transparent, white or the custom colour.
Version newImageVersion(int width, int height, int bodyType, TColor custom) {
  // With a zero or negative size the layer gets no bitmap, but its size and the version's size are
  // still set from the arguments.
  Version version;
  auto layer = std::make_unique<ImageLayer>();
  if (width > 0 && height > 0) {
    Bitmap pixels(width, height, PixelFormat::ie24RGB);
    // Body type 1 is white; every other type takes the custom colour, and type 0 then makes the
    // pixels fully transparent.
    const TColor colour = bodyType == 1 ? 0xFFFFFF : custom;
    // The highest byte of the colour is written first, so 0x112233 gives the bytes 0x11, 0x22,
    // 0x33 for each pixel.
    const uint8_t bgr[3] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    for (int y = 0; y < height; ++y) {
      uint8_t* row = pixels.mutableScanline(y);
      // Three bytes per pixel: pixel x starts at byte 3 * x of its row.
      for (int x = 0; x < width; ++x) std::copy(bgr, bgr + 3, row + 3 * x);
    }
    if (bodyType == 0) pixels.addAlpha(0);
    layer->bitmap = std::move(pixels);
  }
  layer->Width = width;
  layer->Height = height;
  layer->fLocked = true;
  version.Layers.add(std::move(layer));
  version.IO.Width = width;
  version.IO.Height = height;
  return version;
}

// The local file to open for `name`: the name itself, or for a URL a copy in the
// temporary folder under the file's own name; empty (the user is told) when the copy fails.
QString localFileFor(const QString& name) {
  // A name that is not a URL is passed through without checking that the file exists.
  if (!isUrlFileName(name)) return name;
  const QString fileName = QFileInfo(QUrl(name).path()).fileName();
  const QString copy = QDir(privateTemporaryFolder()).filePath(fileName);
  // A URL ending in a slash, ".", or ".." has no usable name: the copy would name the folder
  // itself.
  const bool named = !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..");
  if (!named || !copyUrlToFile(name, copy)) {
    ShowPlainMessage(TranslateText("Unable to open file:") + "\n" + name);
    return {};
  }
  return copy;
}

}  // namespace

// A single flag shared by the whole program, set once the command-line file has been opened or a
// file has been handed over, so FormShow opens the command-line file at most once.
bool& CommandLineFileOpened() {
  static bool opened = false;
  return opened;
}

LumoraMainForm::LumoraMainForm(SettingsStore& store, QWidget* parent) : QWidget(parent), store_(store) {
  setObjectName("LumoraMainForm");
  setWindowTitle("Lumora");
  setAcceptDrops(true);
  // Every colour question of the program is answered in its colour selector.
  ColorSelectorDialog() = [](TColor current) { return PromptForColorWithSelector(current, askingButton()); };
  // The recent files, read before anything shows them.
  recent_.load(applicationDataFolder() + "/Lumora/recent.txt");
  buildLayout();
  bindCommands();
  LoadSettingsFromRegistry();
  UpdateLanguageMenu();
  TranslateInterface();
  applyStayOnTop();
  setupDataFolders();
  // Autosave is created only after the settings are loaded.
  autosave_ = new Autosave(*this, this);
  // SkipChangeEvent is true only while the samples and the brush textures are filled in.
  SkipChangeEvent = true;
  emit seams_.UpdateSamples();
  emit seams_.PopulateComboboxWithBrushTextures();
  SkipChangeEvent = false;
  emit seams_.UpdateThirdPartyFiltersList();
  // An application-wide filter, removed again in the destructor.
  qApp->installEventFilter(this);
  // Cut, copy and paste follow the keyboard focus and the clipboard as they change.
  connect(qApp, &QApplication::focusChanged, this, &LumoraMainForm::scheduleButtonStatus);
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &LumoraMainForm::scheduleButtonStatus);
}

// Many focus and clipboard changes in one burst cause a single UpdateButtonStatus on the next turn
// of the event loop. The flag is cleared before the update runs, so a change made during the
// update schedules another one.
void LumoraMainForm::scheduleButtonStatus() {
  if (buttonStatusPending_) return;
  buttonStatusPending_ = true;
  QTimer::singleShot(0, this, [this] {
    buttonStatusPending_ = false;
    UpdateButtonStatus();
  });
}

// Without this, qApp would keep sending every event to a destroyed form.
LumoraMainForm::~LumoraMainForm() { qApp->removeEventFilter(this); }

void LumoraMainForm::setupDataFolders() {
  QString failed;
  // The colour categories folder is set even when the data folders could not be created; `failed`
  // then names the folder that failed.
  dataFolders_ = setUpDataFolders(documentsFolder(), installationFolder(), &failed);
  ColorCategoriesFolder() = dataFolders_.colors;
  if (!dataFolders_.available)
    ShowTranslatedMessage(TranslateText("Unable to create directory for Samples:") + "\n" + failed, MessageKind::Error,
                          mbOK);
}

// ---- Showing and closing ----

void LumoraMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Later shows, such as wakeUp after minimising, do not run FormShow again.
  if (!firstShowDone_) {
    firstShowDone_ = true;
    FormShow();
  }
}

void LumoraMainForm::FormShow() {
  UpdateButtonStatus();
  // With no command-line file, or one already opened, only the refreshes run. Otherwise the file
  // is opened, and openDocument runs its own refresh.
  if (commandLineFile_.isEmpty() || CommandLineFileOpened()) {
    UpdateButtonStatus();
    emit seams_.UpdateOperationAndOpacityControls();
    UpdateStatusCaption(false);
    UpdateActiveTabAndRewriteMenuItem();
    emit seams_.UpdateTabsOfPageControlLeftTop(QStringLiteral("Position"));
    UpdateStartScreen();
  } else {
    CommandLineFileOpened() = true;
    CreateEditorTab(commandLineFile_, false);
  }
  FormResize();
  // Once the window shows: copies an earlier run left behind.
  QTimer::singleShot(0, autosave_, &Autosave::offerRecovery);
}

void LumoraMainForm::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

// Tabs are asked from last to first, and the bar counts up: with 3 tabs the values are 1, 2, 3. A
// maximum of at least 1 keeps the range valid with no tabs. The first refusal stops the loop and
// clears the bar. Settings, the recent list and the temporary files are handled even when closing
// is refused, but autosave ends its run only when every tab closed.
bool LumoraMainForm::FormCloseQuery() {
  bool canClose = true;
  QProgressBar* bar = pnlStatus->ProgressBar1;
  const int count = tabCount();
  bar->setMaximum(std::max(count, 1));
  for (int index = count - 1; index >= 0; --index) {
    bar->setValue(count - index);
    // repaint draws at once, because the loop does not return to the event loop between tabs.
    bar->repaint();
    if (!tabAt(index)->Close()) {
      canClose = false;
      bar->setValue(0);
      break;
    }
  }
  SaveSettingsInRegistry();
  if (canClose) autosave_->endOfRun();
  const QString appData = applicationDataFolder() + "/Lumora";
  // The recent list is saved only when its folder exists or could be made.
  if (QDir().mkpath(appData)) recent_.save(appData + "/recent.txt");
  cleanUpTemporaryFiles();
  return canClose;
}

void LumoraMainForm::cleanUpTemporaryFiles() {
  // The image library keeps its scratch files in the program's own temporary folder, so
  // only this user's files are ever deleted here.
  QDir temp(privateTemporaryFolder());
  // Hidden and system files are matched too, by the "magick-*" pattern alone.
  for (const QFileInfo& entry : temp.entryInfoList({"magick-*"}, QDir::Files | QDir::Hidden | QDir::System))
    QFile::remove(entry.filePath());
}

// ---- Tabs, documents and views ----

int LumoraMainForm::tabCount() const { return pgcEditor->count(); }

// Null for an index without a page, or for a page that is not a CloseTabSheet.
CloseTabSheet* LumoraMainForm::tabAt(int index) const { return qobject_cast<CloseTabSheet*>(pgcEditor->widget(index)); }

Document* LumoraMainForm::document(int index) const {
  const CloseTabSheet* tab = index >= 0 && index < tabCount() ? tabAt(index) : nullptr;
  // The document is a direct child of its tab page.
  return tab ? tab->findChild<Document*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

Document* LumoraMainForm::activeDocument() const { return document(pgcEditor->currentIndex()); }

// The view is the direct child of the document's tab whose model is this version. A null version,
// a document without a parent, or no match gives null.
VersionView* LumoraMainForm::viewOf(const VersionModel* version) const {
  const Document* owner = version ? version->document() : nullptr;
  const QWidget* tab = owner ? qobject_cast<const QWidget*>(owner->parent()) : nullptr;
  if (tab)
    for (VersionView* view : tab->findChildren<VersionView*>(QString(), Qt::FindDirectChildrenOnly))
      if (&view->model() == version) return view;
  return nullptr;
}

VersionView* LumoraMainForm::GetImageEnView(int index) const {
  const Document* shown = document(index);
  // The view of the document's current version, not of any other version.
  return shown ? viewOf(shown->current()) : nullptr;
}

VersionView* LumoraMainForm::ActiveImageEnView() const { return GetImageEnView(pgcEditor->currentIndex()); }

VersionView* LumoraMainForm::CreateEditorTab(const QString& Name, bool NewImage, int NewImageWidth, int NewImageHeight,
                                             int NewImageBodyType, TColor NewImageCustomBodyColor) {
  // A file is known by its whole path from here on; a new image's name is only its caption.
  const QString name = NewImage || isUrlFileName(Name) ? Name : QFileInfo(Name).absoluteFilePath();
  if (!NewImage) {
    recent_.UpdateRecenttems(name);
    rebuildRecentMenu();
  }
  // A document without a folder leaves none behind: the open dialog then starts in Pictures.
  settings_.fOpenFile_RecentFolder = NewImage ? QString() : QFileInfo(name).path();
  IOParams params;
  // A RAW file goes through the import dialog when one is set, and that dialog fills `params`. If
  // it returns false, nothing opens and null is returned.
  if (!NewImage && isRawFileName(name) && RawImportDialog() && !RawImportDialog()(name, params)) return nullptr;

  std::vector<Version> versions;
  OpenedFile opened;
  // A new image, or a name with no file behind it, gets one new version. For a missing file the
  // body type is 0, so the picture is transparent.
  if (!NewImage && QFileInfo::exists(name)) {
    opened = readDocumentFile(name, params, versions);
  } else {
    versions.push_back(newImageVersion(NewImageWidth, NewImageHeight, NewImage ? NewImageBodyType : 0,
                                       NewImageCustomBodyColor));
  }
  // Every version starts unmodified and named, with only its first layer selected and made
  // selectable.
  for (Version& v : versions) {
    if (v.VersionName.isEmpty()) v.VersionName = TranslateText("Original");
    v.Modified = false;
    if (!v.Layers.isEmpty()) {
      v.Layers.selectOnly(0);
      v.Layers.at(0).fSelectable = true;
    }
  }
  // A project read in part opens under its bare base name, so "/p/a.lmrd" becomes "a". That is a
  // relative name, so the tab has no file it could rewrite.
  if (opened.partial) return openDocument(QFileInfo(name).completeBaseName(), std::move(versions), false);
  // A file that is not there was not read either.
  return openDocument(name, std::move(versions), !NewImage && QFileInfo::exists(name) && opened.whole);
}

// `params` is a copy, so AcceptDamaged stays set only for this read.
LumoraMainForm::OpenedFile LumoraMainForm::readDocumentFile(const QString& name, IOParams params,
                                                            std::vector<Version>& versions) {
  // A damaged picture opens as far as it could be read; the tab then never writes over it
  // without asking for a name.
  params.AcceptDamaged = true;
  ProjectLoadResult loaded = loadDocumentFile(name, params, [this](int percent) { showProgress(percent); });
  // Resets the progress display once loading ends.
  showProgress(0);
  versions = std::move(loaded.versions);
  OpenedFile opened;
  // Nothing was read: the user is told, and an empty 0 by 0 version still opens a tab.
  if (versions.empty()) {
    ShowPlainMessage(TranslateText("Unable to open file:") + "\n" + name);
    versions.push_back(newImageVersion(0, 0, 0, 0));
    opened.whole = false;
  } else if (!loaded.ok()) {
    // A project read in part: saving under its name would destroy the versions not read.
    QStringList read;
    // Each version name is quoted, giving for example "A", "B".
    for (const Version& v : versions) read << "\"" + v.VersionName + "\"";
    ShowTranslatedMessage(
        formatText(TranslateText("The file \"%s\" is damaged. Only these variants could be read: %s. Saving asks for a new name."),
                   {QFileInfo(name).fileName(), read.join(", ")}) +
            "\n" + loaded.error,
        MessageKind::Warning, mbOK);
    opened.whole = false;
    opened.partial = true;
  } else if (!versions.front().IO.DamageReason.isEmpty()) {
    ShowTranslatedMessage(TranslateText("The file is damaged and part of the picture is missing.") + "\n" + name,
                          MessageKind::Warning, mbOK);
    opened.whole = false;
  }
  return opened;
}

VersionView* LumoraMainForm::openDocument(const QString& fileName, std::vector<Version> versions) {
  // A document named by a bare caption (a copy) has no file of its own.
  return openDocument(fileName, std::move(versions), QFileInfo(fileName).isAbsolute());
}

VersionView* LumoraMainForm::openDocument(const QString& fileName, std::vector<Version> versions, bool holdsWholeFile) {
  auto* tab = new CloseTabSheet(pgcEditor);
  tab->OnCloseQuery = [this](CloseTabSheet* sender, bool& canClose) { TabSheetCloseQuery(sender, canClose); };
  // After a tab closes, the panels follow the tab that is shown next.
  tab->OnClose = [this](CloseTabSheet*) { pgcEditorChange(); };
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* opened = new Document(fileName, tab);
  opened->setHoldsWholeFile(holdsWholeFile);
  // Connected before the versions are appended, so a versionAdded emitted for each one reaches
  // addView.
  followDocument(tab, opened);
  for (Version& v : versions) opened->append(std::move(v));
  showCurrentVersion(tab);

  pgcEditor->show();
  // The new tab goes right after the current one, or at 0 when there are no tabs.
  const int at = pgcEditor->count() == 0 ? 0 : pgcEditor->currentIndex() + 1;
  {
    const QSignalBlocker quiet(pgcEditor);  // the refresh below covers the change of tab
    pgcEditor->insertTab(at, tab, QString());
    pgcEditor->setCurrentIndex(at);
  }
  // The new tab is current, so the colour mode and the layers list follow it before the rest of
  // the refresh.
  if (VersionView* active = ActiveImageEnView()) {
    publishColourMode(active);
    emit seams_.AttachLayersList(active);
  }
  UpdateActiveTabAndRewriteMenuItem();
  emit seams_.UpdateOperationAndOpacityControls();
  UpdateButtonStatus();
  UpdateStatusCaption(false);
  emit seams_.CursorToolClick();
  emit seams_.lbVersionsUpdate();
  emit seams_.UpdateHistoryList();
  emit seams_.UpdateLayerCopyToList();
  UpdateStartScreen();
  noteActiveVersion();
  // The view of the last version appended, or null for a document without versions.
  return opened->count() > 0 ? viewOf(opened->at(opened->count() - 1)) : nullptr;
}

void LumoraMainForm::followDocument(CloseTabSheet* tab, Document* document) {
  connect(document, &Document::versionAdded, this, [this, tab](VersionModel* version) { addView(tab, version); });
  // Removing a version deletes its view; viewOf finds it before the version is gone.
  connect(document, &Document::versionRemoved, this, [this](VersionModel* version) { delete viewOf(version); });
  connect(document, &Document::currentChanged, this, [this, tab] {
    showCurrentVersion(tab);
    // A tab in the background only swaps its visible view; the panels are refreshed only for the
    // shown tab.
    if (tab == pgcEditor->currentWidget()) pgcEditorChange();
  });
}

void LumoraMainForm::addView(CloseTabSheet* tab, VersionModel* version) {
  auto* view = new VersionView(*version, tab);
  // Each view is parented to the tab. Its model's changes go to ImageEnViewImageChange together
  // with the version.
  view->hide();  // before it joins the layout, which would show it
  bindView(view);
  tab->layout()->addWidget(view);
  connect(version, &VersionModel::changed, this,
          [this, version](const HistoryChange& change) { ImageEnViewImageChange(version, change); });
}

void LumoraMainForm::showCurrentVersion(CloseTabSheet* tab) {
  const Document* shown = tab->findChild<Document*>(QString(), Qt::FindDirectChildrenOnly);
  // With no document in the tab, every view is hidden.
  for (VersionView* view : tab->findChildren<VersionView*>(QString(), Qt::FindDirectChildrenOnly))
    view->setVisible(shown && &view->model() == shown->current());
}

void LumoraMainForm::noteActiveVersion() {
  // A run of edits ends when another version becomes active.
  VersionModel* active = activeVersion();
  // activeChanged is emitted only when the active version really changes, after the previous
  // version's run has ended.
  if (activeVersion_ && activeVersion_ != active) activeVersion_->history().endRun();
  if (activeVersion_ != active) {
    activeVersion_ = active;
    emit events().activeChanged();
  }
}

bool LumoraMainForm::rewritable(const Document& document) {
  const QFileInfo file(document.TheFileName());
  // Only an absolute path with a suffix other than "lmrd" can be rewritten. Of those, "/p/a.png"
  // read in part still qualifies while its background has pixels.
  if (!file.isAbsolute() || file.suffix().isEmpty() || file.suffix() == QLatin1String("lmrd")) return false;
  // A file that could not be read left an empty picture: nothing to write back.
  const ImageLayer* background = document.current() ? document.current()->layers().background() : nullptr;
  return document.holdsWholeFile() || (background && !background->bitmap.isNull());
}

void LumoraMainForm::UpdateActiveTabAndRewriteMenuItem() {
  const Document* shown = activeDocument();
  if (!shown) {
    rewriteCaption("...", false);
    return;
  }
  CloseTabSheet* tab = tabAt(pgcEditor->currentIndex());
  const QFileInfo file(shown->TheFileName());
  const QString suffix = file.suffix();
  QString caption;
  // For "/p/a.png" the tab reads "a", or "a *" when modified, and the command reads "Rewrite
  // a.png". Captions, names without a suffix and "lmrd" files show their file name, and the
  // command gets "...", disabled.
  if (file.isAbsolute() && !suffix.isEmpty() && suffix != QLatin1String("lmrd")) {
    caption = file.completeBaseName();
    rewriteCaption(file.fileName(), rewritable(*shown));
    tab->setHint(file.completeBaseName());
  } else {
    caption = file.fileName();
    rewriteCaption("...", false);
    tab->setHint(shown->TheFileName());
  }
  if (shown->isModified()) caption += " *";
  tab->setCaption(caption);
}

void LumoraMainForm::rewriteCaption(const QString& shown, bool enabled) {
  QAction* rewrite = actions_->action("ActionRewrite");
  rewrite->setText(formatText(TranslateText("Rewrite %s"), {shown}));
  // Enabled only when a handler is bound to the command as well.
  rewrite->setEnabled(enabled && actions_->hasHandler(rewrite));
}

// The full refresh after a change of tab or of the current version, shared by the close handler
// and followDocument.
void LumoraMainForm::pgcEditorChange() {
  UpdateButtonStatus();
  emit seams_.UpdateOperationAndOpacityControls();
  UpdateStatusCaption(false);
  if (VersionView* view = ActiveImageEnView()) {
    emit seams_.AttachLayersList(view);
    publishColourMode(view);
    view->setRulers(settings_.fCurrentShowRulers);
    view->setZoomFilter(ResampleFilter(settings_.fZoomFilter), true);
    emit seams_.CursorToolClick();
  } else {
    emit seams_.AttachLayersList(nullptr);
  }
  pgcEditor->update();
  emit seams_.lbVersionsUpdate();
  emit seams_.UpdateHistoryList();
  emit seams_.UpdateLayerCopyToList();
  UpdateActiveTabAndRewriteMenuItem();
  emit seams_.UpdateTabsOfPageControlLeftTop(QStringLiteral("Position"));
  UpdateStartScreen();
  noteActiveVersion();
}

void LumoraMainForm::UpdateStartScreen() {
  if (ActiveImageEnView()) {
    panStartScreen->hide();
    return;
  }
  // With no active view, the tabs are hidden until openDocument shows them again. The start screen
  // is centred, and its top is never above the background's.
  pgcEditor->hide();
  panStartScreen->show();
  panStartScreen->move(panBackground->width() / 2 - panStartScreen->width() / 2,
                       std::max(0, panBackground->height() / 2 - panStartScreen->height() / 2));
  panStartScreen->raise();
}

void LumoraMainForm::TabSheetCloseQuery(CloseTabSheet* sender, bool& canClose) {
  const Document* closing = sender->findChild<Document*>(QString(), Qt::FindDirectChildrenOnly);
  // A tab without a document, or with no changes, closes without a question.
  if (!closing || !closing->isModified()) {
    canClose = true;
    return;
  }
  // Brought to the front, so that both the question and the save act on this tab.
  pgcEditor->setCurrentWidget(sender);
  const QString name = QFileInfo(closing->TheFileName()).completeBaseName();
  const int answer = ShowTranslatedMessage(formatText(TranslateText("Save changes to \"%s\"?"), {name}),
                                           MessageKind::Confirmation, mbYes | mbNo | mbCancel);
  if (answer == mbNo) {
    canClose = true;
  } else if (answer == mbYes) {
    // The save command reports success by leaving its tag set; without a save command
    // nothing can be saved, so the tab stays.
    QAction* save = actions_->action("ActionSave");
    save->setProperty("Tag", 0);
    if (actions_->hasHandler(save)) save->trigger();
    canClose = save->property("Tag").toInt() != 0;
  } else {
    canClose = false;
  }
}

void LumoraMainForm::handOverFile(const QString& file) {
  // Marking the flag keeps a first show from also opening the command-line file.
  CommandLineFileOpened() = true;
  CreateEditorTab(file, false);
  wakeUp();
}

void LumoraMainForm::wakeUp() {
  // Back as it was before it was minimised: maximised stays maximised.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void LumoraMainForm::openFiles(const QStringList& files) {
  pnlStatus->btnAbort->show();
  // NeedAbort is cleared at the start and again after an abort, so a leftover press cannot stop
  // the next run.
  NeedAbort = false;
  for (const QString& name : files) {
    // A URL whose copy failed is skipped, and the rest still open.
    if (const QString local = localFileFor(name); !local.isEmpty()) CreateEditorTab(local, false);
    pnlStatus->btnAbort->repaint();
    // Lets the abort button's click be handled between files.
    QCoreApplication::processEvents();
    if (NeedAbort) {
      NeedAbort = false;
      break;
    }
  }
  pnlStatus->btnAbort->hide();
}

}  // namespace lumo
