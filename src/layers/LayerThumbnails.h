#pragma once
// Draws layer thumbnails on a background thread. Each request takes a copy of the layer
// (its pixels shared copy-on-write, so a change meanwhile never touches what is drawn)
// and hands the picture back to the GUI thread with the request's stamp; the model drops
// results whose stamp is no longer the newest for that layer.
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <memory>

#include "engine/layers/Layer.h"

namespace lumo {

class LayerThumbnails : public QObject {
  Q_OBJECT
 public:
  explicit LayerThumbnails(QObject* parent = nullptr);
  ~LayerThumbnails() override;  // drops what has not started and waits for the rest

  void request(std::unique_ptr<Layer> copy, quint64 stamp, int side);
  // Requests not yet delivered.
  int pending() const { return pending_; }

 signals:
  void ready(const LayerGuid& guid, quint64 stamp, const QImage& image);

 private:
  QThreadPool pool_;
  int pending_ = 0;
};

// The layer's own picture fitted into side x side: as it is drawn, before its opacity,
// blend and mask, so that masks show their grey values.
QImage layerThumbnail(const Layer& layer, int side);

}  // namespace lumo
