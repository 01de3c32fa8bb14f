#include "app/LumoraMainForm.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/CloseTabSheet.h"
#include "app/MainActions.h"
#include "app/Prompter.h"
#include "app/StartScreen.h"
#include "app/StatusBar.h"
#include "app/VersionView.h"
#include "document/DocumentFile.h"
#include "engine/io/FileTypeRegistry.h"
#include "platform/SettingsStore.h"
#include "platform/UrlFiles.h"
#include "platform/UserFolders.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

// The background layer of a new image: transparent, white or the custom colour.
Version newImageVersion(const QString& name, int width, int height, int bodyType, TColor custom) {
  Version version;
  version.TheFileName = name;
  auto layer = std::make_unique<ImageLayer>();
  if (width > 0 && height > 0) {
    Bitmap pixels(width, height, PixelFormat::ie24RGB);
    const TColor colour = bodyType == 1 ? 0xFFFFFF : custom;
    const uint8_t bgr[3] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    for (int y = 0; y < height; ++y) {
      uint8_t* row = pixels.mutableScanline(y);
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
  if (!isUrlFileName(name)) return name;
  const QString fileName = QFileInfo(QUrl(name).path()).fileName();
  const QString copy = QDir(privateTemporaryFolder()).filePath(fileName);
  const bool named = !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..");
  if (!named || !copyUrlToFile(name, copy)) {
    ShowPlainMessage(TranslateText("Unable to open file:") + "\n" + name);
    return {};
  }
  return copy;
}

}  // namespace

bool& CommandLineFileOpened() {
  static bool opened = false;
  return opened;
}

LumoraMainForm::LumoraMainForm(SettingsStore& store, QWidget* parent) : QWidget(parent), store_(store) {
  setObjectName("LumoraMainForm");
  setWindowTitle("Lumora");
  setAcceptDrops(true);
  // The recent files, read before anything shows them.
  recent_.load(applicationDataFolder() + "/Lumora/recent.txt");
  buildLayout();
  bindCommands();
  LoadSettingsFromRegistry();
  UpdateLanguageMenu();
  TranslateInterface();
  applyStayOnTop();
  setupDataFolders();
  SkipChangeEvent = true;
  emit seams_.UpdateSamples();
  emit seams_.PopulateComboboxWithBrushTextures();
  SkipChangeEvent = false;
  emit seams_.UpdateThirdPartyFiltersList();
  qApp->installEventFilter(this);
}

LumoraMainForm::~LumoraMainForm() { qApp->removeEventFilter(this); }

void LumoraMainForm::setupDataFolders() {
  QString failed;
  dataFolders_ = setUpDataFolders(documentsFolder(), installationFolder(), &failed);
  if (!dataFolders_.available)
    ShowTranslatedMessage(TranslateText("Unable to create directory for Samples:") + "\n" + failed, MessageKind::Error,
                          mbOK);
}

// ---- Showing and closing ----

void LumoraMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!firstShowDone_) {
    firstShowDone_ = true;
    FormShow();
  }
}

void LumoraMainForm::FormShow() {
  UpdateButtonStatus();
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
}

void LumoraMainForm::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

bool LumoraMainForm::FormCloseQuery() {
  bool canClose = true;
  QProgressBar* bar = pnlStatus->ProgressBar1;
  const int count = tabCount();
  bar->setMaximum(std::max(count, 1));
  for (int index = count - 1; index >= 0; --index) {
    bar->setValue(count - index);
    bar->repaint();
    if (!tabAt(index)->Close()) {
      canClose = false;
      bar->setValue(0);
      break;
    }
  }
  SaveSettingsInRegistry();
  const QString appData = applicationDataFolder() + "/Lumora";
  if (QDir().mkpath(appData)) recent_.save(appData + "/recent.txt");
  cleanUpTemporaryFiles();
  return canClose;
}

void LumoraMainForm::cleanUpTemporaryFiles() {
  // The image library keeps its scratch files in the program's own temporary folder, so
  // only this user's files are ever deleted here.
  QDir temp(privateTemporaryFolder());
  for (const QFileInfo& entry : temp.entryInfoList({"magick-*"}, QDir::Files | QDir::Hidden | QDir::System))
    QFile::remove(entry.filePath());
}

// ---- Tabs and views ----

int LumoraMainForm::tabCount() const { return pgcEditor->count(); }

CloseTabSheet* LumoraMainForm::tabAt(int index) const { return qobject_cast<CloseTabSheet*>(pgcEditor->widget(index)); }

VersionView* LumoraMainForm::GetImageEnView(int index) const {
  if (index < 0 || index >= tabCount()) return nullptr;
  CloseTabSheet* tab = tabAt(index);
  if (!tab) return nullptr;
  for (VersionView* view : versionViewsOf(tab))
    if (!view->isHidden()) return view;
  return nullptr;
}

VersionView* LumoraMainForm::ActiveImageEnView() const { return GetImageEnView(pgcEditor->currentIndex()); }

VersionView* LumoraMainForm::CreateEditorTab(const QString& Name, bool NewImage, int NewImageWidth, int NewImageHeight,
                                             int NewImageBodyType, TColor NewImageCustomBodyColor) {
  if (!NewImage) {
    recent_.UpdateRecenttems(Name);
    rebuildRecentMenu();
  }
  settings.fOpenFile_RecentFolder = QFileInfo(Name).path();
  IOParams params;
  if (!NewImage && isRawFileName(Name) && RawImportDialog() && !RawImportDialog()(Name, params)) return nullptr;

  auto* tab = new CloseTabSheet(pgcEditor);
  tab->OnCloseQuery = [this](CloseTabSheet* sender, bool& canClose) { TabSheetCloseQuery(sender, canClose); };
  tab->OnClose = [this](CloseTabSheet*) { pgcEditorChange(); };
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);
  pgcEditor->show();
  const int at = pgcEditor->count() == 0 ? 0 : pgcEditor->currentIndex() + 1;
  {
    const QSignalBlocker quiet(pgcEditor);  // the refresh below covers the change of tab
    pgcEditor->insertTab(at, tab, QString());
    pgcEditor->setCurrentIndex(at);
  }

  std::vector<Version> versions;
  if (!NewImage && QFileInfo::exists(Name)) {
    ProjectLoadResult loaded = loadDocumentFile(Name, params);
    versions = std::move(loaded.versions);
    if (!loaded.ok()) ShowPlainMessage(TranslateText("Unable to open file:") + "\n" + Name);
    if (versions.empty()) versions.push_back(newImageVersion(Name, 0, 0, 0, 0));
  } else {
    versions.push_back(newImageVersion(Name, NewImageWidth, NewImageHeight, NewImage ? NewImageBodyType : 0,
                                       NewImageCustomBodyColor));
  }

  VersionView* last = nullptr;
  for (size_t i = 0; i < versions.size(); ++i) {
    auto* view = new VersionView(tab);
    bindView(view);
    Version& v = versions[i];
    if (v.TheFileName.isEmpty()) v.TheFileName = Name;
    if (v.VersionName.isEmpty()) v.VersionName = TranslateText("Original");
    v.Modified = false;
    if (!v.Layers.isEmpty()) {
      v.Layers.selectOnly(0);
      v.Layers.at(0).fSelectable = true;
    }
    view->setVersion(std::move(v));
    view->setVisible(i == 0);
    layout->addWidget(view);
    last = view;
  }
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
  return last;
}

void LumoraMainForm::UpdateActiveTabAndRewriteMenuItem() {
  VersionView* view = ActiveImageEnView();
  if (!view) {
    rewriteCaption("...", false);
    return;
  }
  CloseTabSheet* tab = tabAt(pgcEditor->currentIndex());
  const QFileInfo file(view->TheFileName());
  const QString suffix = file.suffix();
  QString caption;
  if (!suffix.isEmpty() && suffix != QLatin1String("lmrd")) {
    caption = file.completeBaseName();
    rewriteCaption(file.fileName(), true);
    tab->setHint(file.completeBaseName());
  } else {
    caption = file.fileName();
    rewriteCaption("...", false);
    tab->setHint(view->TheFileName());
  }
  const std::vector<VersionView*> views = versionViewsOf(tab);
  if (std::any_of(views.begin(), views.end(), [](const VersionView* v) { return v->isModified(); })) caption += " *";
  tab->setCaption(caption);
}

void LumoraMainForm::rewriteCaption(const QString& shown, bool enabled) {
  QAction* rewrite = actions_->action("ActionRewrite");
  rewrite->setText(formatText(TranslateText("Rewrite %s"), {shown}));
  rewrite->setEnabled(enabled && actions_->hasHandler(rewrite));
}

void LumoraMainForm::pgcEditorChange() {
  UpdateButtonStatus();
  emit seams_.UpdateOperationAndOpacityControls();
  UpdateStatusCaption(false);
  if (VersionView* view = ActiveImageEnView()) {
    emit seams_.AttachLayersList(view);
    publishColourMode(view);
    view->setRulers(settings.fCurrentShowRulers);
    view->setZoomFilter(ResampleFilter(settings.fZoomFilter), true);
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
}

void LumoraMainForm::UpdateStartScreen() {
  if (ActiveImageEnView()) {
    panStartScreen->hide();
    return;
  }
  pgcEditor->hide();
  panStartScreen->show();
  panStartScreen->move(panBackground->width() / 2 - panStartScreen->width() / 2,
                       std::max(0, panBackground->height() / 2 - panStartScreen->height() / 2));
  panStartScreen->raise();
}

void LumoraMainForm::TabSheetCloseQuery(CloseTabSheet* sender, bool& canClose) {
  VersionView* modified = nullptr;
  for (VersionView* v : versionViewsOf(sender))
    if (v->isModified()) modified = v;
  if (!modified) {
    canClose = true;
    return;
  }
  pgcEditor->setCurrentWidget(sender);
  const QString name = QFileInfo(modified->TheFileName()).completeBaseName();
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
  CommandLineFileOpened() = true;
  CreateEditorTab(file, false);
  wakeUp();
}

void LumoraMainForm::wakeUp() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

void LumoraMainForm::openFiles(const QStringList& files) {
  pnlStatus->btnAbort->show();
  NeedAbort = false;
  for (const QString& name : files) {
    if (const QString local = localFileFor(name); !local.isEmpty()) CreateEditorTab(local, false);
    pnlStatus->btnAbort->repaint();
    QCoreApplication::processEvents();
    if (NeedAbort) {
      NeedAbort = false;
      break;
    }
  }
  pnlStatus->btnAbort->hide();
}

}  // namespace lumo
