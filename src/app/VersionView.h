#pragma once
// The view of one version of a document: the image platform's view showing the
// version's layers, with the document's file name and the version's name.
#include <vector>

#include "document/Version.h"
#include "engine/view/ImageView.h"

namespace lumo {

class VersionView : public ImageView {
  Q_OBJECT
 public:
  explicit VersionView(QWidget* parent = nullptr);

  Version& version() { return version_; }
  const Version& version() const { return version_; }
  // Takes the version's layers, names and options; the view shows the new layers.
  void setVersion(Version&& version);

  QString TheFileName() const { return version_.TheFileName; }
  void setTheFileName(const QString& name) { version_.TheFileName = name; }
  QString VersionName() const { return version_.VersionName; }
  void setVersionName(const QString& name) { version_.VersionName = name; }
  bool isModified() const { return version_.Modified; }
  void setModified(bool modified) { version_.Modified = modified; }

 private:
  Version version_;
};

// The version views of a document's tab (the tab's children), in document order.
std::vector<VersionView*> versionViewsOf(const QObject* tab);

}  // namespace lumo
