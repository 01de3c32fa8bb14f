/*
 * Renders layer thumbnails on a single low-priority pool thread and delivers them through queued
 * calls back on this object's thread. request wraps the layer copy in a shared pointer and counts
 * it in pending_; the finished image is emitted with the caller's stamp, and the counter drops on
 * delivery. layerThumbnail does the rendering and can also be called directly.
 */
#include "layers/LayerThumbnails.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>

#include "engine/layers/LayerKinds.h"
#include "engine/layers/LayerStack.h"
#include "engine/render/Compositor.h"
#include "platform/ParallelFor.h"

namespace lumo {

LayerThumbnails::LayerThumbnails(QObject* parent) : QObject(parent) {
  // With one thread, requests are drawn one at a time.
  pool_.setMaxThreadCount(1);
  pool_.setThreadPriority(QThread::LowPriority);
}

// Tasks capture this, so queued ones are dropped and a running one is waited for before the object
// goes.
LayerThumbnails::~LayerThumbnails() {
  pool_.clear();
  pool_.waitForDone();
}

void LayerThumbnails::request(std::unique_ptr<Layer> copy, quint64 stamp, int side) {
  ++pending_;
  // QThreadPool::start takes a copyable function, which a lambda holding a unique_ptr is not; the
  // shared_ptr makes it copyable.
  std::shared_ptr<Layer> layer(std::move(copy));
  pool_.start([this, layer, stamp, side] {
    // One core for the thumbnails: the other stays with the window, which must not wait.
    detail::insideParallelFor = true;
    QImage image = layerThumbnail(*layer, side);
    // The result is posted to this object's thread, and pending_ is lowered there.
    QMetaObject::invokeMethod(this, [this, guid = layer->fGuid, stamp, image = std::move(image)] {
      --pending_;
      emit ready(guid, stamp, image);
    }, Qt::QueuedConnection);
  });
}

QImage layerThumbnail(const Layer& layer, int side) {
  const ImageLayer* image = layerAs<ImageLayer>(&layer);
  if (image && !image->bitmap.isNull()) {
    // Alone in a stack at the origin, so the compositor's reduced path does the work.
    auto alone = std::make_unique<ImageLayer>(*image);
    // The copy is reset to an unrotated, visible, fully opaque normal layer at the origin with its
    // effects off, so only its bitmap is drawn.
    alone->PosX = alone->PosY = 0;
    alone->Width = image->bitmap.width();
    alone->Height = image->bitmap.height();
    alone->fRotate = 0;
    alone->fVisible = true;
    alone->fIsMask = false;
    alone->fOpacity = 1.0;
    alone->fOperation = RenderOperation::ielNormal;
    alone->SoftShadow.Enabled = alone->InnerGlow.Enabled = false;
    alone->fAlphaEdgeFeathering = 0;
    alone->Magnify.Enabled = false;
    LayerStack stack;
    stack.add(std::move(alone));
    // The reduced picture stays at least about twice the side: a 4000x3000 bitmap at side 40 gives
    // 4000 / 80 = 50, and bitmaps under twice the side give 0, raised to 1.
    const int factor = std::max(1, std::max(image->bitmap.width(), image->bitmap.height()) / (side * 2));
    const QImage reduced = composeLayersReduced(stack, factor);
    return reduced.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  QPoint topLeft;
  // Other layers draw their own turned picture; topLeft is not used here.
  const QImage picture = turnedLayerPicture(layer, topLeft);
  if (picture.isNull()) return {};
  return picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace lumo
