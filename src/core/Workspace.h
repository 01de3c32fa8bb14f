#pragma once
// What the parts of the editor reach the main window through: the documents and the
// active one, its current version and that version's view, the settings, the program's
// forms, the commands and the refreshes every change calls for. The main window is the
// one workspace; controllers take this interface, never the window itself, and listen to
// its events.
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

#include "document/Version.h"
#include "engine/layers/LayerTypes.h"

class QWidget;

namespace lumo {

class Document;
struct DataFolders;
class MainActions;
class ProgramSeams;
class RecentFiles;
class VersionModel;
class VersionView;
struct Forms;
struct HistoryChange;
struct MainSettings;

// The workspace's events.
class WorkspaceEvents : public QObject {
  Q_OBJECT
 signals:
  // Another document or version became active, or the last document closed.
  void activeChanged();
  // A version of an open document changed (after a step was committed, undone or
  // redone, or a change was made without one).
  void edited(VersionModel* version, const HistoryChange& change);
};

class Workspace {
 public:
  virtual ~Workspace() = default;
  WorkspaceEvents& events() { return events_; }

  // The open documents, in tab order, and the active one (null while none is open).
  virtual int documentCount() const = 0;
  virtual Document* document(int index) const = 0;
  virtual Document* activeDocument() const = 0;
  // The active document's current version and its view: what every tool and command
  // works on. Null while no document is open.
  VersionModel* activeVersion() const;
  virtual VersionView* ActiveImageEnView() const = 0;
  // The view showing `version`; null for a version of no open document.
  virtual VersionView* viewOf(const VersionModel* version) const = 0;

  // Opens `Name` (or creates a new image of that name) in a new tab after the active
  // one; returns the view of its last version, null when the user cancelled.
  virtual VersionView* CreateEditorTab(const QString& Name, bool NewImage, int NewImageWidth = 0,
                                       int NewImageHeight = 0, int NewImageBodyType = 0,
                                       TColor NewImageCustomBodyColor = 0) = 0;
  // A document of `versions` (none modified unless they say so) in a new tab after the
  // active one, showing its first version; returns that version's view. A name without a
  // folder is only the document's caption: it has no file, and saving asks for one.
  virtual VersionView* openDocument(const QString& fileName, std::vector<Version> versions) = 0;
  // Opens each file in a tab of its own until the abort button is pressed.
  virtual void openFiles(const QStringList& files) = 0;

  virtual QWidget* window() = 0;  // the parent of the program's dialogs
  virtual MainSettings& settings() = 0;
  virtual void SaveSettingsInRegistry() = 0;
  virtual Forms& forms() = 0;
  virtual MainActions& actions() = 0;
  virtual ProgramSeams& seams() = 0;
  virtual RecentFiles& recentFiles() = 0;
  // The user's data folders (brush textures, filter plug-ins, samples, colours).
  virtual const DataFolders& dataFolders() const = 0;
  virtual void rebuildRecentMenu() = 0;

  // The refreshes of the window's surface.
  virtual void UpdateButtonStatus() = 0;
  virtual void UpdateStatusCaption(bool UpdateOnlyZoom) = 0;
  virtual void UpdateActiveTabAndRewriteMenuItem() = 0;
  // Drives the progress bar: `value` of `maximum` (0 empties it).
  virtual void setProgress(int value, int maximum) = 0;

  // Set while the program fills controls itself: change handlers do nothing then.
  bool SkipChangeEvent = false;
  // Set while an operation drives the progress bar itself.
  bool SkipProgressBarChanging = false;
  // Set by the abort button; interruptible loops check it after each step.
  bool NeedAbort = false;

 private:
  WorkspaceEvents events_;
};

}  // namespace lumo
