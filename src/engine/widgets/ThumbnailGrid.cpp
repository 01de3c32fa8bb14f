/*
 * Joins a ThumbnailModel, a ThumbnailDelegate and a ThumbnailLoader into a wrapping icon view of
 * one folder's files. Folder, filter and sort changes go to the model; requestThumbnails then asks
 * the loader for the pictures the model still lacks at the delegate's size, and each result comes
 * back through thumbnailReady into the model. requested_ remembers what this round has queued, so
 * a filter change only adds new files. keepingSelection records the selected and current paths
 * before a model change and selects them again by path afterwards.
 */
#include "engine/widgets/ThumbnailGrid.h"

#include <algorithm>

#include <QKeyEvent>

#include "engine/widgets/ThumbnailDelegate.h"
#include "engine/widgets/ThumbnailLoader.h"

namespace lumo {

ThumbnailGrid::ThumbnailGrid(QWidget* parent, Translate translate)
    : QListView(parent),
      model_(new ThumbnailModel(this)),
      delegate_(new ThumbnailDelegate(this)),
      loader_(new ThumbnailLoader(this)) {
  // Without a translator the untranslated name is used.
  setAccessibleName(translate ? translate(QStringLiteral("Files")) : QStringLiteral("Files"));
  delegate_->setTranslate(std::move(translate));
  setModel(model_);
  setItemDelegate(delegate_);
  setViewMode(QListView::IconMode);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  // Every cell is the same size from cellSize, so uniform sizes let the view skip asking per item.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionRectVisible(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSpacing(2);
  // Needs the delegate installed, since the grid size comes from its cell size.
  updateCells();

  connect(model_, &ThumbnailModel::marksChanged, this, &ThumbnailGrid::marksChanged);
  // selectionModel() exists only once setModel has run, so this connection must follow it.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ThumbnailGrid::selectedFilesChanged);
  // A model reset drops the selection, so it is announced as a selection change as well.
  connect(model_, &QAbstractItemModel::modelReset, this, &ThumbnailGrid::selectedFilesChanged);
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { emit fileDoubleClicked(model_->pathAt(index.row())); });
  connect(loader_, &ThumbnailLoader::thumbnailReady, this, [this](const QString& path, const QImage& image, int side) {
    model_->setThumbnail(path, image, side);
    // After the last delivery of the round the loader is idle, which marks the end of loading.
    if (!loader_->busy()) emit thumbnailsFinished();
  });
}

ThumbnailGrid::~ThumbnailGrid() = default;

void ThumbnailGrid::setFolder(const QString& folder) {
  // Compared before setFolder changes the model's folder; the same folder again is relisted
  // without dropping queued requests.
  const bool newFolder = folder != model_->folder();
  model_->setFolder(folder);
  requestThumbnails(newFolder);
}

void ThumbnailGrid::refresh() {
  // Relisting the same folder still starts a new round, since files may have changed.
  model_->setFolder(model_->folder());
  requestThumbnails(true);
}

void ThumbnailGrid::setTypeMask(const QString& patterns) {
  keepingSelection([&] { model_->setTypeMask(patterns); });
  // Filtering keeps the same folder, so queued requests stay valid and only missing files are
  // added.
  requestThumbnails(false);
}

void ThumbnailGrid::setExclusionMask(const QString& patterns) {
  keepingSelection([&] { model_->setExclusionMask(patterns); });
  requestThumbnails(false);
}

void ThumbnailGrid::setSorting(ThumbnailSort key, Qt::SortOrder order) {
  keepingSelection([&] { model_->setSorting(key, order); });
  scrollToTop();
}

void ThumbnailGrid::setStretchSmallPictures(bool on) {
  delegate_->setStretchSmall(on);
  viewport()->update();
}

void ThumbnailGrid::setNameFilter(const QString& text) {
  // Unchanged text returns early so the selection and the requests are left alone.
  if (text == model_->nameFilter()) return;
  keepingSelection([&] { model_->setNameFilter(text); });
  requestThumbnails(false);
}

void ThumbnailGrid::setThumbnailMaker(std::function<QImage(const QString& path, int side)> maker) {
  loader_->setMaker(std::move(maker));
}

void ThumbnailGrid::keepingSelection(const std::function<void()>& change) {
  const QStringList selected = selectedFiles();
  const QString current = currentFile();
  change();
  QItemSelection selection;
  for (const QString& path : selected)
    if (const int row = model_->rowOf(path); row >= 0) selection.select(model_->index(row), model_->index(row));
  if (const int row = model_->rowOf(current); row >= 0)
    selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::NoUpdate);
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void ThumbnailGrid::setThumbnailSize(int side) { setThumbnailBox(QSize(side, side)); }

int ThumbnailGrid::thumbnailSize() const { return delegate_->thumbnailSize(); }

void ThumbnailGrid::setThumbnailBox(QSize box) {
  // Each side is raised to at least 16.
  box = box.expandedTo(QSize(16, 16));
  if (box == delegate_->thumbnailBox()) return;
  // Compares larger sides: 120x120 to 160x90 gives 160 > 120 and a new round; 120x120 to 80x120
  // gives 120, not larger, so the existing pictures are reduced instead.
  const bool larger = std::max(box.width(), box.height()) > delegate_->thumbnailSize();
  delegate_->setThumbnailBox(box);
  updateCells();
  // Smaller boxes reuse the pictures made for the larger ones.
  if (larger) requestThumbnails(true);
}

QSize ThumbnailGrid::thumbnailBox() const { return delegate_->thumbnailBox(); }

void ThumbnailGrid::updateCells() {
  // The grid adds the view spacing on both sides of each cell.
  setGridSize(delegate_->cellSize(fontMetrics()) + QSize(2 * spacing(), 2 * spacing()));
  setIconSize(delegate_->thumbnailBox());
  doItemsLayout();
  viewport()->update();
}

void ThumbnailGrid::requestThumbnails(bool newRound) {
  // A new round forgets what is queued: the requests of another folder or of a size
  // that is no longer shown.
  if (newRound) loader_->reset();
  const int side = delegate_->thumbnailSize();
  const QStringList needed = model_->filesNeedingThumbnails(side);
  // Only while the loader still works on this round is requested_ current; once it is idle,
  // everything still needed is requested again from scratch.
  if (!newRound && loader_->busy()) {
    // The queued requests cover the files of this listing already; add the rest.
    for (const QString& path : needed) {
      if (!requested_.contains(path)) {
        requested_.insert(path);
        loader_->request(path, side);
      }
    }
    return;
  }
  requested_.clear();
  for (const QString& path : needed) {
    requested_.insert(path);
    loader_->request(path, side);
  }
  // With nothing to request no delivery will follow, so the end is announced here.
  if (needed.isEmpty()) emit thumbnailsFinished();
}

bool ThumbnailGrid::loadingThumbnails() const { return loader_->busy(); }

QStringList ThumbnailGrid::selectedFiles() const {
  QList<int> rows;
  // Selected indexes do not come in row order; sorting gives grid order.
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) rows << i.row();
  std::sort(rows.begin(), rows.end());
  QStringList out;
  for (int r : rows) out << model_->pathAt(r);
  return out;
}

int ThumbnailGrid::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

QString ThumbnailGrid::currentFile() const { return model_->pathAt(currentRow()); }

void ThumbnailGrid::setCurrentRow(int row) {
  // An out-of-range row clears the selection only; the current index stays where it was.
  if (row < 0 || row >= count()) {
    selectionModel()->clear();
    return;
  }
  const QModelIndex index = model_->index(row);
  // ClearAndSelect makes this the only selected row as well as the current one.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

void ThumbnailGrid::setMarked(const QString& path, bool marked) {
  if (const int row = model_->rowOf(path); row >= 0) model_->setMarked({row}, marked);
}

void ThumbnailGrid::setAllMarked(bool marked) {
  QList<int> rows;
  for (int r = 0; r < count(); ++r) rows << r;
  model_->setMarked(rows, marked);
}

void ThumbnailGrid::toggleSelectedMarks() {
  QList<int> rows;
  bool allMarked = true;
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) {
    rows << i.row();
    allMarked = allMarked && model_->isMarked(model_->pathAt(i.row()));
  }
  // Example: three selected with one unmarked marks all three; all three marked unmarks them. An
  // empty selection passes an empty row list.
  model_->setMarked(rows, !allMarked);
}

void ThumbnailGrid::keyPressEvent(QKeyEvent* event) {
  // Only plain Space toggles; Space with modifiers and every other key reach the list view.
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    toggleSelectedMarks();
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

}  // namespace lumo
