#include "engine/widgets/FolderTree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>

namespace lumo {

FolderTree::FolderTree(QWidget* parent, Translate translate) : QTreeView(parent), model_(new QFileSystemModel(this)) {
  model_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
  model_->setReadOnly(true);
  model_->setRootPath(QString());
  setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
  header()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setToolTip(translate ? translate(QStringLiteral("Folders")) : QStringLiteral("Folders"));
  setAccessibleName(toolTip());
  // Folders are listed in the background: each listing on the way to the current folder
  // moves its row, so it is brought into sight again once that listing is sorted in.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    const QString prefix = loaded.endsWith('/') ? loaded : loaded + '/';
    if (current_ == loaded || current_.startsWith(prefix)) revealCurrent();
  });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    const QString path = index.isValid() ? model_->filePath(index) : QString();
    if (path == current_) return;
    current_ = path;
    emit folderChanged(path);
  });
}

bool FolderTree::setCurrentFolder(const QString& path) {
  const QFileInfo info(path);
  if (!info.isDir()) return false;
  const QModelIndex index = model_->index(QDir::cleanPath(info.absoluteFilePath()));
  if (!index.isValid()) return false;
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) expand(up);
  setCurrentIndex(index);
  scrollTo(index);
  return true;
}

QString FolderTree::currentFolder() const { return current_; }

void FolderTree::revealCurrent() {
  // Once the listing that arrived is sorted in; a hidden tree does this when shown.
  QTimer::singleShot(0, this, [this] {
    if (currentIndex().isValid() && isVisible()) scrollTo(currentIndex(), PositionAtCenter);
  });
}

}  // namespace lumo
