#pragma once
// The one window of the editor: the menu, the editor tabs with their version views, the
// side panels, the status bar and the start screen. Panels and commands live in their
// own controllers; the window wires them and keeps the settings from start to close.
#include <memory>

#include <QRect>
#include <QWidget>

#include "app/ProgramSeams.h"
#include "engine/layers/LayerTypes.h"
#include "settings/DataFolders.h"
#include "settings/MainSettings.h"
#include "settings/RecentFiles.h"

class QProgressBar;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace lumo {

class CloseTabSheet;
class FileCommands;
class GeometryCommands;
class ImageCommands;
class ClosePageControlHandler;
class FramelessWindow;
struct Forms;
class HistoryPanel;
class MainActions;
class SettingsStore;
class StartScreen;
class StatusBar;
class TabsList;
class TitleBar;
class VersionView;
class VersionsPanel;

// The program's version, shown after its name in the title bar.
inline constexpr char kProgramVersion[] = "1.5";
// Where translations are sent.
inline constexpr char kSupportAddress[] = "translations@lumora-editor.org";

// Set once the command-line file was opened or a file arrived from a later instance;
// from then on the first showing never opens the command-line file again.
bool& CommandLineFileOpened();

class LumoraMainForm : public QWidget {
  Q_OBJECT
 public:
  // FormCreate: defaults, the stored settings of `store`, translation, data folders.
  explicit LumoraMainForm(SettingsStore& store, QWidget* parent = nullptr);
  ~LumoraMainForm() override;  // FormDestroy

  void setCommandLineFile(const QString& file) { commandLineFile_ = file; }
  void setTabsList(TabsList* list) { fTabsList = list; }
  // The program's dialogs, each made once at start; null until they are made.
  void setForms(Forms* forms) { forms_ = forms; }
  Forms* forms() const { return forms_; }

  // Documents and tabs.
  VersionView* CreateEditorTab(const QString& Name, bool NewImage, int NewImageWidth = 0, int NewImageHeight = 0,
                               int NewImageBodyType = 0, TColor NewImageCustomBodyColor = 0);
  VersionView* ActiveImageEnView() const;
  VersionView* GetImageEnView(int index) const;
  CloseTabSheet* tabAt(int index) const;
  int tabCount() const;
  void UpdateActiveTabAndRewriteMenuItem();
  void pgcEditorChange();
  void UpdateStartScreen();
  void TabSheetCloseQuery(CloseTabSheet* sender, bool& canClose);
  void SetFullScreen(bool enable);
  bool isFullScreen() const { return fullScreen_; }

  // Gives a new version view the window's view settings and events.
  void bindView(VersionView* view);
  // A view's image or history changed.
  void ImageEnViewImageChange();

  // Status and command states.
  void UpdateButtonStatus();
  void UpdateStatusCaption(bool UpdateOnlyZoom);

  // Translation.
  void TranslateInterface();
  void UpdateLanguageMenu();

  // Settings.
  void LoadSettingsFromRegistry();
  void SaveSettingsInRegistry();

  // From a later instance.
  void handOverFile(const QString& file);
  void wakeUp();  // restores the window and brings it to the front

  // Opens each file in a tab of its own, in order, until the abort button is pressed
  // (dropped files, the marked files of the open dialog). A file named by URL, as on a
  // camera or phone, is opened from a copy in the temporary folder.
  void openFiles(const QStringList& files);

  MainActions& actions() const { return *actions_; }
  HistoryPanel& historyPanel() const { return *history_; }
  ProgramSeams& seams() { return seams_; }
  RecentFiles& recentFiles() { return recent_; }
  void rebuildRecentMenu();  // the "Open Recent" submenu from the recent list
  void openRecentFile(const QString& path);
  const DataFolders& dataFolders() const { return dataFolders_; }
  QString titleText() const;

  // The settings and flags of the window.
  MainSettings settings;
  bool NeedAbort = false;
  bool SkipChangeEvent = false;
  bool SkipProgressBarChanging = false;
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
  void bindCommands();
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

  SettingsStore& store_;
  Forms* forms_ = nullptr;
  ProgramSeams seams_;
  RecentFiles recent_;
  DataFolders dataFolders_;
  QString commandLineFile_;
  bool firstShowDone_ = false;
  bool fullScreen_ = false;
  Qt::WindowStates prevws;
  QRect prevrect;

  MainActions* actions_ = nullptr;
  FileCommands* fileCommands_ = nullptr;
  ImageCommands* imageCommands_ = nullptr;
  GeometryCommands* geometryCommands_ = nullptr;
  TitleBar* TitleBarPanel1 = nullptr;
  FramelessWindow* frame_ = nullptr;
  QWidget* Panel5 = nullptr;
  QWidget* Panel6 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QWidget* PanelLeft = nullptr;
  QStackedWidget* pcControls = nullptr;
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
};

}  // namespace lumo
