/*
 * Lists a folder's image files as entries and derives the grid's rows from them. setFolder fills
 * entries_ in listing order and entryOf_ (path to entry index). rebuildRows filters those entries
 * by type mask, exclusion set and name filter, sorts the survivors, and refills rowOf_ (path to
 * row). Setters that change which rows show wrap rebuildRows in a model reset, while caption and
 * checkability changes only emit dataChanged. Marks are held by path in marks_, apart from entries
 * and rows; thumbnails arrive by path through setThumbnail, and filesNeedingThumbnails reports the
 * shown files that still want one.
 */
#include "engine/widgets/ThumbnailModel.h"

#include <algorithm>
#include <climits>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "engine/io/FileTypeRegistry.h"

namespace lumo {

void ThumbnailModel::setFolder(const QString& folder) {
  beginResetModel();
  // Thumbnails are reused only when the new folder compares equal to the current one as a
  // directory and a folder was already set.
  const bool sameFolder = QDir(folder) == QDir(folder_) && !folder_.isEmpty();
  // The old entries are moved out and the index is copied before both members are cleared below,
  // so they can still be looked up while the new listing is built.
  std::vector<Entry> previous = sameFolder ? std::move(entries_) : std::vector<Entry>{};
  QHash<QString, int> previousOf = sameFolder ? entryOf_ : QHash<QString, int>{};
  folder_ = folder;
  entries_.clear();
  entryOf_.clear();
  const QFileInfoList infos = folder.isEmpty() ? QFileInfoList{} : QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted);
  for (const QFileInfo& info : infos) {
    const FileTypeInfo* type = fileTypeOfFileName(info.fileName());
    // A file is listed when the registry has a reading type for its name, or when its lower-case
    // suffix is in extraTypes_.
    if ((!type || !type->reads) && !extraTypes_.contains(info.suffix().toLower())) continue;
    Entry e;
    e.path = info.absoluteFilePath();
    e.name = info.fileName();
    e.extension = info.suffix().toLower();
    e.size = info.size();
    e.modified = info.lastModified();
    // Where the file system gives no birth time, the modification time stands in so that Created
    // sorting still has a value.
    e.created = info.birthTime().isValid() ? info.birthTime() : e.modified;
    if (const auto it = previousOf.constFind(e.path); it != previousOf.cend()) {
      const Entry& old = previous[size_t(*it)];
      // A kept file whose modification time or size changed starts again as Pending with side 0,
      // so filesNeedingThumbnails asks for it anew.
      if (old.modified == e.modified && old.size == e.size) {
        e.thumbnail = old.thumbnail;
        e.side = old.side;
        e.state = old.state;
      }
    }
    // The index is taken before push_back, so it is the new entry's position.
    entryOf_.insert(e.path, int(entries_.size()));
    entries_.push_back(std::move(e));
  }
  // Rows are rebuilt before endResetModel so views only ever query a consistent row list.
  rebuildRows();
  endResetModel();
}

namespace {

// The lower-case extensions of file patterns; empty for "*" and "*.*" (every file).
QSet<QString> extensionsOf(const QString& patterns) {
  // Example: "*.jpg;*.jpeg" gives {"jpg", "jpeg"}; a pattern without a dot is kept whole, "RAW"
  // giving "raw".
  QSet<QString> out;
  static const QRegularExpression separators(QStringLiteral("[;, ]+"));
  for (const QString& p : patterns.split(separators, Qt::SkipEmptyParts)) {
    // A "*" anywhere in the list discards the extensions already collected, so the result is empty
    // and every type shows.
    if (p == QLatin1String("*") || p == QLatin1String("*.*")) return {};
    const qsizetype dot = p.lastIndexOf('.');
    out.insert((dot < 0 ? p : p.mid(dot + 1)).toLower());
  }
  return out;
}

// Names compared letter by letter regardless of case, with each run of digits compared as
// the number it is ("Star 9" before "Star 10").
int naturalCompare(const QString& a, const QString& b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // Leading zeros are skipped first, but a run keeps its last digit, so "000" compares as "0". A
    // longer remaining run is the larger number; runs of equal length compare as text, which
    // matches their numeric order. Example: "007" against "10" becomes "7" against "10", length 1
    // against 2, so -1.
    if (a[i].isDigit() && b[j].isDigit()) {
      while (i + 1 < a.size() && a[i] == '0' && a[i + 1].isDigit()) ++i;
      while (j + 1 < b.size() && b[j] == '0' && b[j + 1].isDigit()) ++j;
      qsizetype endA = i, endB = j;
      while (endA < a.size() && a[endA].isDigit()) ++endA;
      while (endB < b.size() && b[endB].isDigit()) ++endB;
      if (endA - i != endB - j) return endA - i < endB - j ? -1 : 1;
      if (const int c = QStringView(a).sliced(i, endA - i).compare(QStringView(b).sliced(j, endB - j)); c != 0) return c;
      i = endA;
      j = endB;
      continue;
    }
    const QChar x = a[i].toCaseFolded(), y = b[j].toCaseFolded();
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  // When one name is used up, the one with less left comes first; "Star 07" and "Star 7" return 0,
  // and lessThan breaks that tie.
  const qsizetype restA = a.size() - i, restB = b.size() - j;
  return restA == restB ? 0 : restA < restB ? -1 : 1;
}

}  // namespace

void ThumbnailModel::setTypeMask(const QString& patterns) {
  beginResetModel();
  mask_ = extensionsOf(patterns);
  rebuildRows();
  endResetModel();
}

void ThumbnailModel::setExclusionMask(const QString& patterns) {
  beginResetModel();
  excluded_ = extensionsOf(patterns);
  rebuildRows();
  endResetModel();
}

// Extra types are applied while listing, not in rebuildRows, so the current folder is listed
// again; being the same folder, its thumbnails are kept. Extensions are matched against lower-case
// suffixes, so they must be given in lower case.
void ThumbnailModel::setExtraTypes(const QStringList& extensions) {
  extraTypes_ = QSet<QString>(extensions.begin(), extensions.end());
  setFolder(folder_);
}

void ThumbnailModel::setNameFilter(const QString& text) {
  beginResetModel();
  nameFilter_ = text;
  rebuildRows();
  endResetModel();
}

void ThumbnailModel::setCaptionsWithoutExtension(bool on) {
  withoutExtension_ = on;
  // Only captions change, not the row count, so dataChanged over all rows is enough.
  if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1), {Qt::DisplayRole});
}

void ThumbnailModel::setCheckable(bool on) {
  checkable_ = on;
  if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1), {Qt::CheckStateRole});
}

void ThumbnailModel::setSorting(ThumbnailSort key, Qt::SortOrder order) {
  beginResetModel();
  sort_ = key;
  order_ = order;
  rebuildRows();
  endResetModel();
}

// Every key falls back to the case-insensitive name on a tie. The default case serves FileName,
// where names equal regardless of case, such as "a.jpg" and "A.jpg", are ordered case-sensitively.
// Extension compares case-sensitively, which is harmless because extensions are stored in lower
// case.
bool ThumbnailModel::lessThan(const Entry& a, const Entry& b) const {
  const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
  auto pick = [&](auto x, auto y) { return x != y ? x < y : byName < 0; };
  switch (sort_) {
    case ThumbnailSort::Extension: {
      const int c = a.extension.compare(b.extension);
      return c != 0 ? c < 0 : byName < 0;
    }
    case ThumbnailSort::Size: return pick(a.size, b.size);
    case ThumbnailSort::Created: return pick(a.created, b.created);
    case ThumbnailSort::Modified: return pick(a.modified, b.modified);
    case ThumbnailSort::NaturalName: {
      const int c = naturalCompare(QFileInfo(a.name).completeBaseName(), QFileInfo(b.name).completeBaseName());
      // completeBaseName drops only the last suffix, so "Star 9.jpg" and "Star 10.jpg" compare as
      // "Star 9" and "Star 10".
      return c != 0 ? c < 0 : a.name < b.name;
    }
    default: return byName != 0 ? byName < 0 : a.name < b.name;
  }
}

void ThumbnailModel::rebuildRows() {
  rows_.clear();
  for (int i = 0; i < int(entries_.size()); ++i)
    if ((mask_.isEmpty() || mask_.contains(entries_[size_t(i)].extension)) &&
        !excluded_.contains(entries_[size_t(i)].extension) &&
        (nameFilter_.isEmpty() ||
         QFileInfo(entries_[size_t(i)].name).completeBaseName().contains(nameFilter_, Qt::CaseInsensitive)))
      rows_.push_back(i);
  // With no sort key, rows stay in listing order, which is QDir::Unsorted order.
  if (sort_ != ThumbnailSort::None) {
    // stable_sort keeps listing order among equal keys. Descending order swaps the arguments
    // rather than negating the result, so equal keys still compare false both ways.
    std::stable_sort(rows_.begin(), rows_.end(), [this](int a, int b) {
      const Entry& x = entries_[size_t(a)];
      const Entry& y = entries_[size_t(b)];
      return order_ == Qt::AscendingOrder ? lessThan(x, y) : lessThan(y, x);
    });
  }
  rowOf_.clear();
  // rowOf_ covers shown rows only, so hidden files are absent and rowOf returns -1 for them.
  for (int r = 0; r < int(rows_.size()); ++r) rowOf_.insert(entries_[size_t(rows_[size_t(r)])].path, r);
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Entry& e = entries_[size_t(rows_[size_t(index.row())])];
  switch (role) {
    case Qt::DisplayRole: return withoutExtension_ ? QFileInfo(e.name).completeBaseName() : e.name;
    case Qt::EditRole: return QFileInfo(e.name).completeBaseName();
    case Qt::ToolTipRole: return QDir::toNativeSeparators(e.path);
    case Qt::DecorationRole: return e.thumbnail;
    case Qt::CheckStateRole:
      if (!checkable_) return {};
      // Check state comes from marks_ by path, so it follows the file through sorting and
      // filtering.
      return marks_.contains(e.path) ? Qt::Checked : Qt::Unchecked;
    case PathRole: return e.path;
    case StateRole: return int(e.state);
    default: return {};
  }
}

bool ThumbnailModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  // Edits of the caption go to the renamer; only check-state changes remain after this.
  if (role == Qt::EditRole) return renameAt(index.row(), value.toString());
  if (role != Qt::CheckStateRole || !checkable_) return false;
  return setMarked({index.row()}, value.toInt() == Qt::Checked);
}

bool ThumbnailModel::renameAt(int row, const QString& typed) {
  // Renaming works only when a renamer is set; out-of-range rows are refused.
  if (!rename_ || row < 0 || row >= int(rows_.size())) return false;
  const int at = rows_[size_t(row)];
  Entry& e = entries_[size_t(at)];
  const QString renamed = rename_(e.path, typed);
  if (renamed.isEmpty() || renamed == e.path) return false;
  // QSet::remove reports whether the old path was marked, so the mark can be carried over to the
  // new path.
  const bool marked = marks_.remove(e.path);
  entryOf_.remove(e.path);
  rowOf_.remove(e.path);
  // The entry keeps its index and its row; rows are neither filtered nor sorted again, so a
  // renamed file stays where it was until the next rebuild.
  e.path = renamed;
  e.name = QFileInfo(renamed).fileName();
  entryOf_.insert(e.path, at);
  rowOf_.insert(e.path, row);
  if (marked) marks_.insert(e.path);
  // dataChanged without a role list tells views that every role of the row may have changed.
  emit dataChanged(index(row), index(row));
  return true;
}

Qt::ItemFlags ThumbnailModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (checkable_) flags |= Qt::ItemIsUserCheckable;
  if (rename_) flags |= Qt::ItemIsEditable;
  return flags;
}

QString ThumbnailModel::pathAt(int row) const {
  return row >= 0 && row < int(rows_.size()) ? entries_[size_t(rows_[size_t(row)])].path : QString();
}

int ThumbnailModel::rowOf(const QString& path) const { return rowOf_.value(path, -1); }

QStringList ThumbnailModel::files() const {
  QStringList out;
  for (int i : rows_) out << entries_[size_t(i)].path;
  return out;
}

bool ThumbnailModel::setMarked(const QList<int>& rows, bool marked) {
  bool changed = false;
  for (int row : rows) {
    const QString path = pathAt(row);
    // Rows out of range give an empty path and are skipped, as are rows already in the wanted
    // state, so marksChanged is emitted at most once per call.
    if (path.isEmpty() || marks_.contains(path) == marked) continue;
    if (marked)
      marks_.insert(path);
    else
      marks_.remove(path);
    changed = true;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::CheckStateRole});
  }
  if (changed) emit marksChanged();
  return changed;
}

void ThumbnailModel::clearMarks() {
  if (marks_.isEmpty()) return;
  // This also drops marks of files in other folders or hidden rows, which are otherwise kept.
  marks_.clear();
  if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1), {Qt::CheckStateRole});
  emit marksChanged();
}

QStringList ThumbnailModel::markedFiles() const {
  QStringList out;
  // Only shown rows are scanned, so marks on hidden files or files in other folders are not
  // returned, and markedCount counts the same way.
  for (int i : rows_)
    if (marks_.contains(entries_[size_t(i)].path)) out << entries_[size_t(i)].path;
  return out;
}

int ThumbnailModel::markedCount() const { return int(markedFiles().size()); }

void ThumbnailModel::setThumbnail(const QString& path, const QImage& image, int side) {
  const auto it = entryOf_.constFind(path);
  // Results for paths not in the current listing, such as files of a folder left meanwhile, are
  // dropped.
  if (it == entryOf_.cend()) return;
  Entry& e = entries_[size_t(*it)];
  e.thumbnail = image;
  // A picture smaller than its box is complete at every size.
  e.side = !image.isNull() && image.width() < side && image.height() < side ? INT_MAX : side;
  e.state = image.isNull() ? State::Failed : State::Ready;
  // A file that is listed but hidden by a filter is updated silently.
  if (const int row = rowOf(path); row >= 0) {
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::DecorationRole, StateRole});
  }
}

QStringList ThumbnailModel::filesNeedingThumbnails(int side) const {
  QStringList out;
  for (int i : rows_) {
    const Entry& e = entries_[size_t(i)];
    // Failed files are never asked for again. A Ready thumbnail made for 128 is asked for again
    // when the grid wants 256.
    if (e.state == State::Pending || (e.state == State::Ready && e.side < side)) out << e.path;
  }
  return out;
}

}  // namespace lumo
