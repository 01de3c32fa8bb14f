#include "layers/LayerListModel.h"

#include <algorithm>

#include "document/VersionModel.h"
#include "engine/layers/LayerKinds.h"
#include "layers/LayerThumbnails.h"

namespace lumo {

namespace {

QByteArray key(const LayerGuid& guid) { return QByteArray(reinterpret_cast<const char*>(guid.data()), int(guid.size())); }

// "(x, y)": where the layer lies on the picture.
QString positionText(const Layer& layer) {
  return QStringLiteral("(%1, %2)").arg(qRound(layer.PosX)).arg(qRound(layer.PosY));
}

// What a thumbnail was drawn from: the pixels of an image layer (shared until written, so
// the same memory means the same picture), nothing for the other kinds, which are drawn
// again whenever the stack changes.
const void* lookOf(const Layer& layer) {
  const ImageLayer* image = layerAs<ImageLayer>(&layer);
  return image ? static_cast<const void*>(image->bitmap.sharedPixels().get()) : nullptr;
}

}  // namespace

LayerListModel::LayerListModel(QObject* parent) : QAbstractListModel(parent), maker_(new LayerThumbnails(this)) {
  connect(maker_, &LayerThumbnails::ready, this, &LayerListModel::thumbnailReady);
}

LayerListModel::~LayerListModel() = default;

void LayerListModel::setVersion(VersionModel* version) {
  if (version == version_) return;
  disconnect(connection_);
  beginResetModel();
  version_ = version;
  rows_.clear();
  indexOfGuid_.clear();
  thumbs_.clear();
  thumbnailsDrawn_ = 0;
  if (version_) {
    const LayerStack& layers = version_->layers();
    for (int i = 0; i < layers.count(); ++i) rows_.push_back(layers.at(i).fGuid);
    indexLayers();
    connection_ = connect(version_, &VersionModel::changed, this, &LayerListModel::changed);
  }
  endResetModel();
  for (int i = 0; i < int(rows_.size()); ++i) requestThumbnail(i);
}

int LayerListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

bool LayerListModel::thumbnailsPending() const { return maker_->pending() > 0; }
int LayerListModel::thumbnailsPendingCount() const { return maker_->pending(); }

QVariant LayerListModel::data(const QModelIndex& index, int role) const {
  if (!version_ || !index.isValid() || index.row() >= rowCount()) return {};
  // While rows are being moved, inserted or removed the stack is already as it will be:
  // a row finds its layer by identity.
  const auto found = indexOfGuid_.constFind(key(rows_[size_t(layerOfRow(index.row()))]));
  if (found == indexOfGuid_.cend()) return {};
  const int i = *found;
  const Layer& layer = version_->layers().at(i);
  switch (role) {
    case Qt::DisplayRole: return layer.fName;
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole: return layer.fName.isEmpty() ? QString(layerKindName(layer.kind())) : layer.fName;
    case InfoRole: return positionText(layer);
    case ThumbnailRole: return thumbs_.value(key(layer.fGuid)).image;
    case Qt::CheckStateRole: return layer.fVisible || layer.fIsMask ? Qt::Checked : Qt::Unchecked;
    case SelectedRole: return layer.fSelected;
    case GroupRole: return int(layer.fGroupIndex);
    case LayerIndexRole: return i;
    case MaskRole: return layer.fIsMask;
    default: return {};
  }
}

bool LayerListModel::setData(const QModelIndex& index, const QVariant&, int role) {
  if (role != Qt::CheckStateRole || !version_ || !checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
  emit visibilityToggled(layerOfRow(index.row()));
  return true;
}

Qt::ItemFlags LayerListModel::flags(const QModelIndex& index) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

void LayerListModel::indexLayers() {
  indexOfGuid_.clear();
  const LayerStack& layers = version_->layers();
  for (int i = 0; i < layers.count(); ++i) indexOfGuid_.insert(key(layers.at(i).fGuid), i);
}

void LayerListModel::changed(const HistoryChange& change) {
  if (change.cause == HistoryChange::Cleared) return;
  indexLayers();
  switch (change.kind) {
    case StepKind::Stack: followStack(); break;
    case StepKind::Properties: refreshLayers(change.layers, false); break;
    case StepKind::Region:
    case StepKind::LayerPixels: refreshLayers(change.layers, true); break;
  }
  emit followed();
}

void LayerListModel::refreshLayers(const std::vector<int>& layers, bool pictures) {
  const LayerStack& stack = version_->layers();
  for (int i : layers) {
    if (i < 0 || i >= int(rows_.size()) || i >= stack.count()) continue;
    const QModelIndex at = index(rowOfLayer(i));
    emit dataChanged(at, at);
    // Only the pixels and the look of vector layers change a thumbnail; opacity, blend,
    // lock and visibility do not.
    if (pictures || !stack.at(i).isImage()) requestThumbnail(i);
  }
}

void LayerListModel::followStack() {
  const LayerStack& stack = version_->layers();
  std::vector<LayerGuid> wanted;
  for (int i = 0; i < stack.count(); ++i) wanted.push_back(stack.at(i).fGuid);
  // Rows are topmost first: row r holds rows_[size - r - 1].
  auto rowOf = [this](size_t at) { return int(rows_.size() - at - 1); };
  // Layers that went.
  for (int at = int(rows_.size()) - 1; at >= 0; --at) {
    if (std::find(wanted.begin(), wanted.end(), rows_[size_t(at)]) != wanted.end()) continue;
    const int row = rowOf(size_t(at));
    beginRemoveRows({}, row, row);
    thumbs_.remove(key(rows_[size_t(at)]));
    rows_.erase(rows_.begin() + at);
    endRemoveRows();
  }
  // Then, bottom up, each place gets its layer: moved from above or inserted.
  for (size_t at = 0; at < wanted.size(); ++at) {
    if (at < rows_.size() && rows_[at] == wanted[at]) continue;
    const auto found = std::find(rows_.begin() + std::ptrdiff_t(at), rows_.end(), wanted[at]);
    if (found != rows_.end()) {
      const size_t from = size_t(found - rows_.begin());
      // Moving layer `from` down to `at` is moving its row further down the list.
      const int sourceRow = rowOf(from), destinationRow = rowOf(at) + 1;
      beginMoveRows({}, sourceRow, sourceRow, {}, destinationRow);
      const LayerGuid guid = rows_[from];
      rows_.erase(rows_.begin() + std::ptrdiff_t(from));
      rows_.insert(rows_.begin() + std::ptrdiff_t(at), guid);
      endMoveRows();
    } else {
      const int row = int(rows_.size() - at);
      beginInsertRows({}, row, row);
      rows_.insert(rows_.begin() + std::ptrdiff_t(at), wanted[at]);
      endInsertRows();
      requestThumbnail(int(at));
    }
  }
  // What stayed may have changed too (a merge keeps the background's identity).
  if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1));
  for (int i = 0; i < stack.count(); ++i) {
    const auto thumb = thumbs_.constFind(key(stack.at(i).fGuid));
    if (thumb == thumbs_.cend() || thumb->look != lookOf(stack.at(i))) requestThumbnail(i);
  }
}

void LayerListModel::requestThumbnail(int layer) {
  const Layer& source = version_->layers().at(layer);
  Thumb& thumb = thumbs_[key(source.fGuid)];
  thumb.stamp = ++stamps_;
  thumb.look = lookOf(source);
  maker_->request(source.clone(), thumb.stamp, kThumbnailSide);
}

void LayerListModel::thumbnailReady(const LayerGuid& guid, quint64 stamp, const QImage& image) {
  const auto found = thumbs_.find(key(guid));
  if (found == thumbs_.end() || found->stamp != stamp || !version_) return;  // stale
  found->image = image;
  ++thumbnailsDrawn_;
  const auto at = std::find(rows_.begin(), rows_.end(), guid);
  if (at == rows_.end()) return;
  const QModelIndex changedRow = index(rowOfLayer(int(at - rows_.begin())));
  emit dataChanged(changedRow, changedRow, {ThumbnailRole});
}

}  // namespace lumo
