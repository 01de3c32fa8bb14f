#pragma once
// The one window of the editor: the menu, the editor tabs with their version views, the
// side panels, the status bar and the start screen. Panels and commands live in their
// own controllers; the window wires them and keeps the settings from start to close.
#include <memory>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "core/ProgramInfo.h"
#include "core/ProgramSeams.h"
#include "core/Workspace.h"
#include "document/VersionModel.h"
#include "engine/layers/LayerTypes.h"
#include "settings/DataFolders.h"
#include "settings/MainSettings.h"
#include "settings/RecentFiles.h"

class QProgressBar;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace lumo {

class Autosave;
class CloseTabSheet;
class Document;
class FileCommands;
class GeometryCommands;
class ImageCommands;
class ClosePageControlHandler;
class FramelessWindow;
struct Forms;
class HistoryPanel;
class LayersController;
class SamplesPanel;
class MainActions;
class PlugInCommands;
class SettingsStore;
class StartScreen;
class StatusBar;
class TabsList;
class ToolPalette;
class TitleBar;
class VersionView;
class VersionsPanel;

// Set once the command-line file was opened or a file arrived from a later instance;
// from then on the first showing never opens the command-line file again.
bool& CommandLineFileOpened();

class LumoraMainForm : public QWidget, public Workspace {
  Q_OBJECT
 public:
  // FormCreate: defaults, the stored settings of `store`, translation, data folders.
  explicit LumoraMainForm(SettingsStore& store, QWidget* parent = nullptr);
  ~LumoraMainForm() override;  // FormDestroy

  void setCommandLineFile(const QString& file) { commandLineFile_ = file; }
  void setTabsList(TabsList* list) { fTabsList = list; }
  // The program's dialogs, each made once at start.
  void setForms(Forms* forms) { forms_ = forms; }
  Forms& forms() override { return *forms_; }
  bool hasForms() const { return forms_ != nullptr; }

  // The workspace: documents, the active version and its view.
  int documentCount() const override { return tabCount(); }
  Document* document(int index) const override;
  Document* activeDocument() const override;
  VersionView* ActiveImageEnView() const override;
  VersionView* viewOf(const VersionModel* version) const override;
  VersionView* CreateEditorTab(const QString& Name, bool NewImage, int NewImageWidth = 0, int NewImageHeight = 0,
                               int NewImageBodyType = 0, TColor NewImageCustomBodyColor = 0) override;
  VersionView* openDocument(const QString& fileName, std::vector<Version> versions) override;
  QWidget* window() override { return this; }
  MainSettings& settings() override { return settings_; }
  const MainSettings& settings() const { return settings_; }

  VersionView* GetImageEnView(int index) const;
  CloseTabSheet* tabAt(int index) const;
  int tabCount() const;
  void UpdateActiveTabAndRewriteMenuItem();
  void pgcEditorChange();
  void UpdateStartScreen();
  void TabSheetCloseQuery(CloseTabSheet* sender, bool& canClose);
  void SetFullScreen(bool enable);
  bool isFullScreen() const { return fullScreen_; }

  // The one refresh after a version of an open document changed; counted, since a
  // change must refresh the window once.
  void ImageEnViewImageChange(VersionModel* version, const HistoryChange& change);
  int refreshCount() const { return refreshCount_; }

  // Status and command states.
  void UpdateButtonStatus() override;
  // UpdateButtonStatus once the events at hand are handled; many requests, one update.
  void scheduleButtonStatus();
  void UpdateStatusCaption(bool UpdateOnlyZoom) override;
  void setProgress(int value, int maximum) override;
  // A progress report in percent of a view or of reading a file; the bar is repainted at
  // once, without running the event loop.
  void showProgress(int percent);

  // Translation.
  void TranslateInterface();
  void UpdateLanguageMenu();

  // Settings.
  void LoadSettingsFromRegistry();
  void SaveSettingsInRegistry() override;

  // From a later instance.
  void handOverFile(const QString& file);
  void wakeUp();  // restores the window and brings it to the front

  // Opens each file in a tab of its own, in order, until the abort button is pressed
  // (dropped files, the marked files of the open dialog). A file named by URL, as on a
  // camera or phone, is opened from a copy in the temporary folder.
  void openFiles(const QStringList& files) override;

  MainActions& actions() override { return *actions_; }
  const MainActions& actions() const { return *actions_; }
  HistoryPanel& historyPanel() const { return *history_; }
  ToolPalette& toolPalette() const { return *palette_; }
  LayersController& layers() const { return *layers_; }
  ProgramSeams& seams() override { return seams_; }
  RecentFiles& recentFiles() override { return recent_; }
  void rebuildRecentMenu() override;  // the "Open Recent" submenu from the recent list
  void openRecentFile(const QString& path);
  const DataFolders& dataFolders() const override { return dataFolders_; }
  Autosave& autosave() const { return *autosave_; }
  QString titleText() const;

  QString strCaptionAdd;
  TabsList* fTabsList = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildLayout();
  // How far a file's versions were read.
  struct OpenedFile {
    bool whole = true;     // every version, every picture whole
    bool partial = false;  // a project of which only the first versions could be read
  };
  // Reads the versions of an existing file, damaged pictures as far as they go, and tells
  // the user what could not be read.
  OpenedFile readDocumentFile(const QString& name, IOParams params, std::vector<Version>& versions);
  VersionView* openDocument(const QString& fileName, std::vector<Version> versions, bool holdsWholeFile);
  // Whether "Rewrite" can write the document's picture back to its image file.
  static bool rewritable(const Document& document);
  void bindCommands();
  // The views of a tab's document follow its versions: one view each, the current one shown.
  void followDocument(CloseTabSheet* tab, Document* document);
  void addView(CloseTabSheet* tab, VersionModel* version);
  void showCurrentVersion(CloseTabSheet* tab);
  // Gives a new version view the window's view settings and events.
  void bindView(VersionView* view);
  // Notes which version is active now: the previous one's run of edits ends, and the
  // workspace tells that the active version changed.
  void noteActiveVersion();
  void FormShow();
  bool FormCloseQuery();
  void FormResize();
  void applyWindowGeometry();
  void setupDataFolders();
  void LanguageMenuItemClick(int language);
  void AddLanguageClick();
  void zoomCommand(int tag);
  void zoomFilterCommand(int filter);
  void rulersCommand();
  void alwaysOnTopCommand();
  void applyStayOnTop();
  void moveSelectedLayers(int dx, int dy);
  void updateWindowColour();
  void cleanUpTemporaryFiles();
  void rewriteCaption(const QString& shown, bool enabled);
  void publishColourMode(VersionView* view);

  MainSettings settings_;
  SettingsStore& store_;
  Forms* forms_ = nullptr;
  ProgramSeams seams_;
  RecentFiles recent_;
  DataFolders dataFolders_;
  QString commandLineFile_;
  bool firstShowDone_ = false;
  bool fullScreen_ = false;
  int refreshCount_ = 0;
  bool buttonStatusPending_ = false;
  QPointer<VersionModel> activeVersion_;  // the version noted active last
  Qt::WindowStates prevws;
  QRect prevrect;

  MainActions* actions_ = nullptr;
  Autosave* autosave_ = nullptr;
  FileCommands* fileCommands_ = nullptr;
  ImageCommands* imageCommands_ = nullptr;
  GeometryCommands* geometryCommands_ = nullptr;
  PlugInCommands* plugIns_ = nullptr;
  TitleBar* TitleBarPanel1 = nullptr;
  FramelessWindow* frame_ = nullptr;
  QWidget* Panel5 = nullptr;
  QWidget* Panel6 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QWidget* PanelLeft = nullptr;
  QTabWidget* pcControls = nullptr;
  QWidget* PanelRight = nullptr;
  QTabWidget* PageControlTools = nullptr;
  QTabWidget* PageControlLayersAndVersions = nullptr;
  QTabWidget* PageControlHistoryAndSamples = nullptr;
  QWidget* panBackground = nullptr;
  QWidget* PanelTop = nullptr;
  QToolButton* btnTabsList = nullptr;
  QTabWidget* pgcEditor = nullptr;
  ClosePageControlHandler* fClosePageControlHandler = nullptr;
  StartScreen* panStartScreen = nullptr;
  StatusBar* pnlStatus = nullptr;
  VersionsPanel* versions_ = nullptr;
  HistoryPanel* history_ = nullptr;
  SamplesPanel* samples_ = nullptr;
  ToolPalette* palette_ = nullptr;
  LayersController* layers_ = nullptr;
};

}  // namespace lumo
