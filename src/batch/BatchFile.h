#pragma once
// One file of a batch run up to its output bytes: the part that may run beside other
// files. Writing the bytes, and the log, follow in file order (BatchConverter).
#include <atomic>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "batch/BatchSettings.h"
#include "batch/BatchTexts.h"
#include "engine/effects/EffectsList.h"
#include "engine/io/FileTypeRegistry.h"

namespace lumo {

struct PreparedFile {
  bool image = false;   // the platform recognises the file as an image
  bool loaded = false;  // it loaded
  QStringList lines;    // the log of loading, the operations and the colour depth
  QString loadError;    // why it did not load (a damaged picture is refused), in English
  QByteArray encoded;   // the output file; empty when the conversion failed
};

// Loads `source` (applying the camera orientation when the rotation asks for it), runs
// `chain` on it, converts the colour depth and encodes it as `type` with the settings'
// compression and metadata options. A chain that starts with a resize lets a JPEG
// decode reduced, with the same output size. Stops early once `cancel` is set.
PreparedFile prepareBatchFile(const QString& source, const EffectsList& chain, const BatchSettings& settings,
                              const FileTypeInfo& type, const batchtext::Translate& translate,
                              const std::atomic<bool>* cancel);

}  // namespace lumo
