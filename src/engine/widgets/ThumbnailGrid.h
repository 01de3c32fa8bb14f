#pragma once
#include <functional>

#include <QListView>
#include <QSet>
#include <QStringList>

#include "engine/widgets/ThumbnailModel.h"

namespace lumo {

class ThumbnailDelegate;
class ThumbnailLoader;

// The image files of one folder as thumbnails with captions and check marks. Selection
// by click, Ctrl/Shift-click and dragging a region; Space marks the selected files (or
// unmarks them when all are marked already). Thumbnails are made in the background and
// appear as they arrive; until then each file shows an empty frame.
class ThumbnailGrid : public QListView {
  Q_OBJECT
 public:
  using Translate = std::function<QString(const QString&)>;
  explicit ThumbnailGrid(QWidget* parent = nullptr, Translate translate = {});
  ~ThumbnailGrid() override;

  void setFolder(const QString& folder);
  QString folder() const { return model_->folder(); }
  // Lists the current folder again (files added or removed meanwhile).
  void refresh();
  void setTypeMask(const QString& patterns);
  void setExclusionMask(const QString& patterns);
  void setSorting(ThumbnailSort key, Qt::SortOrder order = Qt::AscendingOrder);
  // Enlarges pictures smaller than the box to fill it.
  void setStretchSmallPictures(bool on);
  // Shows only files whose name holds `text` (see ThumbnailModel::setNameFilter).
  void setNameFilter(const QString& text);
  // Makes the thumbnails on a worker thread instead of makeThumbnail (for file types of
  // the program's own, listed with ThumbnailModel::setExtraTypes).
  void setThumbnailMaker(std::function<QImage(const QString& path, int side)> maker);

  // Width and height of the thumbnail box in pixels (at least 16).
  void setThumbnailSize(int side);
  int thumbnailSize() const;  // the box's larger side
  // A box that need not be square (each side at least 16).
  void setThumbnailBox(QSize box);
  QSize thumbnailBox() const;

  int count() const { return model_->rowCount(); }
  QStringList files() const { return model_->files(); }
  QStringList selectedFiles() const;  // in grid order
  int currentRow() const;
  QString currentFile() const;
  // Makes the row the only selected and the current one; -1 clears the selection.
  void setCurrentRow(int row);

  bool isMarked(const QString& path) const { return model_->isMarked(path); }
  void setMarked(const QString& path, bool marked);
  void setAllMarked(bool marked);
  void clearMarks() { model_->clearMarks(); }
  // Space's action on the selected files.
  void toggleSelectedMarks();
  QStringList markedFiles() const { return model_->markedFiles(); }
  int markedCount() const { return model_->markedCount(); }

  // True while thumbnails of the current folder are still being made.
  bool loadingThumbnails() const;
  ThumbnailModel* thumbnailModel() const { return model_; }

 signals:
  void selectedFilesChanged();
  void marksChanged();
  void fileDoubleClicked(const QString& path);
  void thumbnailsFinished();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void requestThumbnails(bool newRound);
  // Sorting and filtering keep the selected files selected where they are still shown.
  void keepingSelection(const std::function<void()>& change);
  void updateCells();

  ThumbnailModel* model_;
  ThumbnailDelegate* delegate_;
  ThumbnailLoader* loader_;
  QSet<QString> requested_;  // of the current round
};

}  // namespace lumo
