// GIO first: its headers name struct members "signals", which Qt's keywords would rename.
#include <gio/gio.h>

#include "platform/UrlFiles.h"

#include <QFile>
#include <QRegularExpression>

namespace lumo {

bool isUrlFileName(const QString& name) {
  // Two letters at least, so a drive ("C:/...") is never taken for a scheme.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
  return scheme.match(name).hasMatch();
}

bool copyUrlToFile(const QString& url, const QString& target, QString* error) {
  GFile* source = g_file_new_for_uri(url.toUtf8().constData());
  GFile* destination = g_file_new_for_path(QFile::encodeName(target).constData());
  GError* failure = nullptr;
  const bool copied =
      g_file_copy(source, destination, G_FILE_COPY_OVERWRITE, nullptr, nullptr, nullptr, &failure) != FALSE;
  if (!copied && error) *error = failure ? QString::fromUtf8(failure->message) : QStringLiteral("Copy failed");
  g_clear_error(&failure);
  g_object_unref(destination);
  g_object_unref(source);
  return copied;
}

}  // namespace lumo
