#pragma once
// What the makers' web server says about releases. A release number is ten times the
// version (1.6 is 16).
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumo {

// The release-version page: line 1 "newest/oldest", line 2 the SHA-256 of the installer
// in hexadecimal (alone or followed by the file's name, as checksum tools print it).
struct ReleasePage {
  int newest = 0;
  int oldest = 0;
  QByteArray installerDigest;  // 32 bytes; empty when line 2 holds no digest
};

// Nothing when the page has fewer than two lines or line 1 is not two numbers around a
// "/".
std::optional<ReleasePage> readReleasePage(const QByteArray& bytes);

// The change list's lines in order, empty ones left out.
QStringList readChangeList(const QByteArray& bytes);

// "1.6" for 16, "10.5" for 105: a dot before the last digit.
QString releaseDisplayForm(int release);

// 15 for "1.5": the version without its dot.
int releaseNumberOf(const QString& version);

}  // namespace lumo
