#pragma once
// The view of one version of a document: the image platform's view showing the
// version's layers, with the document's file name, the version's name and the
// version's undo and redo lists.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/Version.h"
#include "engine/history/History.h"
#include "engine/view/ImageView.h"

namespace lumo {

class VersionView : public ImageView {
  Q_OBJECT
 public:
  explicit VersionView(QWidget* parent = nullptr);

  Version& version() { return version_; }
  const Version& version() const { return version_; }
  // Takes the version's layers, names and options; the view shows the new layers and
  // starts a history of its own for them.
  void setVersion(Version&& version);

  History& history() { return *history_; }
  const History& history() const { return *history_; }

  QString TheFileName() const { return version_.TheFileName; }
  void setTheFileName(const QString& name) { version_.TheFileName = name; }
  QString VersionName() const { return version_.VersionName; }
  void setVersionName(const QString& name) { version_.VersionName = name; }
  // Brings the picture's size in the I/O parameters to the background layer's size,
  // after a command or a history step changed it.
  void syncImageSize();
  bool isModified() const { return version_.Modified; }
  void setModified(bool modified) { version_.Modified = modified; }

  // While detached, imageChanged is not sent: a jump through the history list refreshes
  // the list itself instead of being refilled halfway.
  void setImageChangeDetached(bool detached) { imageChangeDetached_ = detached; }

 signals:
  // The image or its history changed (a step recorded, undone or redone, the history
  // cleared).
  void imageChanged();

 private:
  void startHistory();
  void historyChanged();

  Version version_;
  std::unique_ptr<History> history_;
  uint64_t shownStackRevision_ = 0;  // of the history, when the view last showed its layers
  bool imageChangeDetached_ = false;
};

// Gives image layer `index` the background's pixel format (an image placed from a file
// keeps the version's colour mode), then repaints the view.
void CheckAndCorrectPixelFormatOfLayer(VersionView* view, int index);

// The version views of a document's tab (the tab's children), in document order.
std::vector<VersionView*> versionViewsOf(const QObject* tab);

}  // namespace lumo
