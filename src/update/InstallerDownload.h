#pragma once
// The installer travels under a temporary name and takes its own name only once its
// SHA-256 equals the digest the release-version page published, so a damaged or
// substituted file is never started.
#include <QByteArray>
#include <QString>

namespace lumo {

class HttpTransfer;

// Runs `transfer` into `target`; false with `error` saying why when the download failed,
// no digest was published or the file is not the published one (nothing is left then).
bool downloadVerified(HttpTransfer& transfer, const QString& target, const QByteArray& digest, QString* error);

}  // namespace lumo
