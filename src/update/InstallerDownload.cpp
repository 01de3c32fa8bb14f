/*
 * The transfer's bytes stream through a QSaveFile while each chunk is added to a SHA-256 hash. The
 * file takes the target name only when the transfer succeeded and the hash equals the digest;
 * otherwise cancelWriting discards it.
 */
#include "update/InstallerDownload.h"

#include <QCryptographicHash>
#include <QSaveFile>

#include "settings/Translation.h"
#include "update/HttpTransfer.h"

namespace lumo {

bool downloadVerified(HttpTransfer& transfer, const QString& target, const QByteArray& digest, QString* error) {
  // With no digest there is nothing to check against, so the download is not even started.
  if (digest.isEmpty()) {
    *error = TranslateText("No checksum is published for this update.");
    return false;
  }
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = file.errorString();
    return false;
  }
  QCryptographicHash hash(QCryptographicHash::Sha256);
  const bool received = transfer.run([&](const QByteArray& bytes) {
    hash.addData(bytes);
    // A short write returns the file's error, which makes run() fail with that reason.
    return file.write(bytes) == bytes.size() ? QString() : file.errorString();
  });
  if (!received || hash.result() != digest) {
    *error = received ? TranslateText("The downloaded file does not match the published checksum.") : transfer.error();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace lumo
