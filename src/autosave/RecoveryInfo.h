#pragma once
// What a recovery copy does not hold itself: the document's own file name and whether
// the document held the whole of that file. It is kept beside the copy in a few lines
// of text.
#include <optional>

#include <QByteArray>
#include <QString>

namespace lumo {

struct RecoveryInfo {
  QString fileName;  // the document's file, or the name of a new image
  bool holdsWholeFile = true;
  friend bool operator==(const RecoveryInfo&, const RecoveryInfo&) = default;
};

QByteArray writeRecoveryInfo(const RecoveryInfo& info);
// Nothing when the bytes are not such a text: damaged, cut short, or another file.
std::optional<RecoveryInfo> readRecoveryInfo(const QByteArray& bytes);

}  // namespace lumo
