#pragma once
#include <functional>
#include <vector>

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QStringList>

namespace lumo {

// The order of the grid; the values are the indexes of the sort list that offers them.
enum class ThumbnailSort { None = 0, FileName = 1, Extension = 2, Size = 3, Created = 4, Modified = 5, NaturalName = 6 };
// NaturalName sorts by file name with the numbers in names compared by value ("2" before "10").

// The image files of one folder, filtered by type and sorted, each with its thumbnail
// and check mark. Marks belong to the file, not to the row: they survive sorting,
// filtering and a visit to another folder.
class ThumbnailModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role { PathRole = Qt::UserRole + 1, StateRole };
  enum class State { Pending, Ready, Failed };

  using QAbstractListModel::QAbstractListModel;

  // Lists the folder again; thumbnails of files that are still there are kept only for
  // the same folder.
  void setFolder(const QString& folder);
  QString folder() const { return folder_; }
  // File patterns such as "*.jpg;*.jpeg" (also separated by spaces or commas); empty,
  // "*" or "*.*" show every image file.
  void setTypeMask(const QString& patterns);
  // Extensions never shown whatever the type mask says, in the same form ("mp4,mov").
  void setExclusionMask(const QString& patterns);
  void setSorting(ThumbnailSort key, Qt::SortOrder order);
  // Lower-case extensions listed although no image reader takes them (their thumbnails
  // come from the grid's own maker).
  void setExtraTypes(const QStringList& extensions);
  // Shows only files whose name without extension holds `text`, letter case aside.
  void setNameFilter(const QString& text);
  QString nameFilter() const { return nameFilter_; }
  // Captions without the extension.
  void setCaptionsWithoutExtension(bool on);
  // Whether files carry check marks (they do unless told otherwise).
  void setCheckable(bool on);
  // Makes captions editable: `rename` renames the file to the typed name and returns its
  // new path, or an empty text when it refuses.
  using Renamer = std::function<QString(const QString& path, const QString& typed)>;
  void setRenamer(Renamer rename) { rename_ = std::move(rename); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  QString pathAt(int row) const;
  int rowOf(const QString& path) const;  // -1 when not shown
  QStringList files() const;

  bool isMarked(const QString& path) const { return marks_.contains(path); }
  // Marks or unmarks the given rows; true when any mark changed.
  bool setMarked(const QList<int>& rows, bool marked);
  void clearMarks();
  QStringList markedFiles() const;  // in grid order
  int markedCount() const;

  // Stores a finished thumbnail (null: the file cannot be read).
  void setThumbnail(const QString& path, const QImage& image, int side);
  // Paths of shown files without a thumbnail of at least `side` that have not failed.
  QStringList filesNeedingThumbnails(int side) const;

 signals:
  void marksChanged();

 private:
  struct Entry {
    QString path;
    QString name;
    QString extension;  // lower case
    qint64 size = 0;
    QDateTime created;
    QDateTime modified;
    QImage thumbnail;
    int side = 0;  // the box the thumbnail was made for
    State state = State::Pending;
  };
  void rebuildRows();
  bool renameAt(int row, const QString& typed);
  bool lessThan(const Entry& a, const Entry& b) const;

  QString folder_;
  std::vector<Entry> entries_;  // listing order
  std::vector<int> rows_;       // shown entries, in grid order
  QHash<QString, int> entryOf_;
  QHash<QString, int> rowOf_;
  QSet<QString> mask_;  // lower-case extensions; empty shows all
  QSet<QString> excluded_;
  QSet<QString> extraTypes_;
  QString nameFilter_;
  bool withoutExtension_ = false;
  bool checkable_ = true;
  Renamer rename_;
  ThumbnailSort sort_ = ThumbnailSort::None;
  Qt::SortOrder order_ = Qt::AscendingOrder;
  QSet<QString> marks_;
};

}  // namespace lumo
