#pragma once
// The rows of the "General" tab of the image information: facts about the version's
// file and picture.
#include <cstdint>
#include <functional>
#include <vector>

#include <QLocale>
#include <QString>

#include "engine/io/IOParams.h"

namespace lumo {

// A size in bytes as "0.5 KB" or "4.77 MB": in KB up to 1 MiB, then in the largest unit
// it exceeds, with at most two decimals and no thousands separator.
QString fileSizeText(qint64 bytes, const QLocale& locale);

struct ImageInfoRow {
  QString label;  // shown as it stands, not translated
  QString value;
};

// The General rows of the version whose file is `fileName`, whose parameters are
// `params`; `colorCount` counts the picture's distinct colours. The creation time is the
// file system's birth time, or the last status change where it keeps none (said so in
// the value); the "Estimated Quality:" row is there only for ".jpg" and ".jpeg" files.
std::vector<ImageInfoRow> generalRows(const QString& fileName, const IOParams& params,
                                      const std::function<uint32_t()>& colorCount, const QLocale& locale);

}  // namespace lumo
