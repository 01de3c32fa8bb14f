#include "rawimport/RawPreviewLoader.h"

#include <QMetaObject>

#include "engine/io/FileTypeRegistry.h"
#include "engine/io/ImageFile.h"

namespace lumo {

RawPreview decodeRawPreview(const QString& path, const IOParams& settings) {
  RawPreview preview;
  preview.params = settings;
  preview.ok = loadImageFileAs(path, FileTypeCode::RAW, preview.image, preview.params, nullptr) ||
               loadImageFileAs(path, 0, preview.image, preview.params, nullptr);
  return preview;
}

RawPreviewLoader::RawPreviewLoader(QObject* parent) : QObject(parent) { pool_.setMaxThreadCount(1); }

RawPreviewLoader::~RawPreviewLoader() {
  // No decoding may post to this object once it is gone.
  pool_.clear();
  pool_.waitForDone();
}

void RawPreviewLoader::request(const QString& path, const IOParams& settings) {
  pool_.clear();
  const quint64 round = ++round_;
  busy_ = true;
  pool_.start([this, round, path, settings] {
    const RawPreview preview = decodeRawPreview(path, settings);
    QMetaObject::invokeMethod(
        this, [this, round, preview] { deliver(round, preview); }, Qt::QueuedConnection);
  });
}

void RawPreviewLoader::cancel() {
  pool_.clear();
  ++round_;
  busy_ = false;
}

void RawPreviewLoader::deliver(quint64 round, const RawPreview& preview) {
  if (round != round_) return;
  busy_ = false;
  emit loaded(preview);
}

}  // namespace lumo
