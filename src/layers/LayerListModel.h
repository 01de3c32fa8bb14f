#pragma once
// The layers of one version as a list, topmost layer first: row r shows layer
// (count - r - 1). It follows the version's change reports row by row (a property
// change updates that row, a change of the stack inserts, removes and moves rows) and
// never resets while it shows the same version. Thumbnails are made in the background.
#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <vector>

#include "document/VersionModel.h"
#include "engine/layers/LayerTypes.h"

namespace lumo {

class LayerThumbnails;

class LayerListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role {
    InfoRole = Qt::UserRole + 1,  // the position text
    ThumbnailRole,                // QImage, null until made
    SelectedRole,                 // bool: the layer is selected
    GroupRole,                    // int: its group index
    LayerIndexRole,               // int: its index in the stack
    MaskRole,                     // bool: it is a mask
  };
  static constexpr int kThumbnailSide = 48;

  explicit LayerListModel(QObject* parent = nullptr);
  ~LayerListModel() override;

  // Shows `version` (nullptr: nothing).
  void setVersion(VersionModel* version);
  VersionModel* version() const { return version_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  int layerOfRow(int row) const { return int(rows_.size()) - row - 1; }
  int rowOfLayer(int layer) const { return int(rows_.size()) - layer - 1; }
  // Thumbnails drawn since the version was set, for the panel's figures.
  int thumbnailsDrawn() const { return thumbnailsDrawn_; }
  // True while thumbnails are on their way.
  bool thumbnailsPending() const;
  int thumbnailsPendingCount() const;

 signals:
  // The check box of a layer's visibility was clicked (the panel records the step).
  void visibilityToggled(int layer);
  // The rows follow a change of the version's layers.
  void followed();

 private:
  void changed(const HistoryChange& change);
  // Brings the rows in step with the stack's layers, row by row.
  void followStack();
  // Where each layer is in the stack, by identity.
  void indexLayers();
  void refreshLayers(const std::vector<int>& layers, bool pictures);
  void requestThumbnail(int layer);
  void thumbnailReady(const LayerGuid& guid, quint64 stamp, const QImage& image);

  QPointer<VersionModel> version_;
  QMetaObject::Connection connection_;
  std::vector<LayerGuid> rows_;  // layer order, background first
  QHash<QByteArray, int> indexOfGuid_;
  struct Thumb {
    QImage image;
    quint64 stamp = 0;  // the newest request; older results are dropped
    const void* look = nullptr;  // what it was drawn from
  };
  QHash<QByteArray, Thumb> thumbs_;
  quint64 stamps_ = 0;
  LayerThumbnails* maker_ = nullptr;
  int thumbnailsDrawn_ = 0;
};

}  // namespace lumo
