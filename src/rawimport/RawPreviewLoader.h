#pragma once
// Decodes the RAW import dialog's preview on a background thread, so that the dialog
// stays responsive while a large camera RAW file decodes.
#include <QMetaType>
#include <QObject>
#include <QString>

#include "engine/io/IOParams.h"
#include "engine/pixels/Bitmap.h"
#include "platform/LatestJob.h"

namespace lumo {

struct RawPreview {
  bool ok = false;
  Bitmap image;
  IOParams params;  // the settings it was decoded with, and what the file said
};

// The file decoded as a camera RAW file with the settings of `settings` (and the global
// engine), or, failing that, as whatever image type its contents show.
RawPreview decodeRawPreview(const QString& path, const IOParams& settings);

// One decoding at a time: a new request replaces one that has not started, and the
// result of any earlier request is dropped when it arrives, so only the newest reaches
// `loaded`, on the GUI thread.
class RawPreviewLoader : public QObject {
  Q_OBJECT
 public:
  explicit RawPreviewLoader(QObject* parent = nullptr) : QObject(parent) {}

  void request(const QString& path, const IOParams& settings);
  // Drops every outstanding request and result.
  void cancel() { jobs_.cancel(); }
  // True while the newest request has not delivered its result.
  bool busy() const { return jobs_.busy(); }

 signals:
  void loaded(const lumo::RawPreview& preview);

 private:
  LatestJob jobs_;
};

}  // namespace lumo

Q_DECLARE_METATYPE(lumo::RawPreview)
