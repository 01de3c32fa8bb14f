// `lumo-project thumbnail FILE OUT.png SIZE`: the desktop's thumbnailer for project files
// (the `.thumbnailer` entry runs it with %i %o %s). Writes the picture stored in the first
// version block as PNG, reduced to fit SIZE x SIZE and never enlarged; nothing else of
// the file is read. Exit 0 when written, 1 when the file gives no thumbnail, 2 on usage.
#include <cstdio>

#include <QSaveFile>
#include <QString>

#include "document/ProjectThumbnail.h"
#include "engine/io/ImageCodecs.h"
#include "engine/pixels/QImageBridge.h"
#include "projecttool/Commands.h"

namespace lumo {

int runThumbnailCommand(int argc, char** argv) {
  bool sized = false;
  const int edge = argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt(&sized) : 0;
  if (!sized || edge < 1) {
    std::fputs("usage: lumo-project thumbnail FILE.lmrd OUT.png SIZE (SIZE in pixels, at least 1)\n", stderr);
    return 2;
  }
  QString error;
  const QImage image = projectThumbnailOfFile(QString::fromLocal8Bit(argv[0]), edge, &error);
  if (image.isNull()) {
    std::fprintf(stderr, "error: %s: %s\n", argv[0], qPrintable(error));
    return 1;
  }
  // PNG whatever the name ends in (file managers name the target as they like), written
  // beside the target and renamed, so that a reader never sees half a picture.
  QByteArray png;
  IOParams params;
  params.PNG_Compression = 1;  // a thumbnail is written once and read often: quick beats small
  QSaveFile out(QString::fromLocal8Bit(argv[1]));
  if (!writePng(fromQImage(image), params, QStringLiteral("png"), png, error) || !out.open(QIODevice::WriteOnly) ||
      out.write(png) != png.size() || !out.commit()) {
    std::fprintf(stderr, "error: %s: %s\n", argv[1], qPrintable(error.isEmpty() ? out.errorString() : error));
    return 1;
  }
  return 0;
}

}  // namespace lumo
