#pragma once
#include <functional>

#include <QTreeView>

class QFileSystemModel;

namespace lumo {

// The folders of the file system as a tree, read lazily as branches open.
class FolderTree : public QTreeView {
  Q_OBJECT
 public:
  using Translate = std::function<QString(const QString&)>;
  explicit FolderTree(QWidget* parent = nullptr, Translate translate = {});

  // Opens the tree down to `path` and makes it current; false when it is not a folder.
  bool setCurrentFolder(const QString& path);
  QString currentFolder() const;

 signals:
  void folderChanged(const QString& path);

 private:
  // Brings the current folder into sight.
  void revealCurrent();

  QFileSystemModel* model_;
  QString current_;
};

}  // namespace lumo
