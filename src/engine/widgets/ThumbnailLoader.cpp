#include "engine/widgets/ThumbnailLoader.h"

#include <QMetaObject>

#include "engine/widgets/ThumbnailMaker.h"

namespace lumo {

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) { pool_.setMaxThreadCount(2); }

ThumbnailLoader::~ThumbnailLoader() {
  // No worker may post to this object once it is gone; what they posted already is
  // discarded with the object.
  pool_.clear();
  pool_.waitForDone();
}

void ThumbnailLoader::reset() {
  pool_.clear();
  ++round_;
  pending_ = 0;
}

void ThumbnailLoader::request(const QString& path, int side) {
  ++pending_;
  const quint64 round = round_;
  pool_.start([this, round, path, side, maker = maker_] {
    const QImage image = maker ? maker(path, side) : makeThumbnail(path, side);
    QMetaObject::invokeMethod(
        this, [this, round, path, image, side] { deliver(round, path, image, side); }, Qt::QueuedConnection);
  });
}

void ThumbnailLoader::deliver(quint64 round, const QString& path, const QImage& image, int side) {
  if (round != round_) return;
  --pending_;
  emit thumbnailReady(path, image, side);
}

}  // namespace lumo
