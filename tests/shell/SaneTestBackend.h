#pragma once
// SANE's test backend alone, configured through SANE_CONFIG_DIR: a picture of 1 × 1 inch
// in colour at 50 dots per inch, with the options given. SANE reads that variable once
// per process, so every test of a program writes its files into the same folder.
#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace lumo {

struct SaneTestBackend {
  explicit SaneTestBackend(const QStringList& options = {}, const QByteArray& backends = "test\n") {
    write("dll.conf", backends);
    QByteArray conf = "number_of_devices 2\nmode Color\ndepth 8\nresolution 50.0\ntest-picture \"Color pattern\"\n"
                      "tl_x 0.0\ntl_y 0.0\nbr_x 25.4\nbr_y 25.4\n";
    for (const QString& option : options) conf += option.toUtf8() + '\n';
    write("test.conf", conf);
  }

  static QTemporaryDir& folder() {
    static QTemporaryDir dir;
    static const bool set = qputenv("SANE_CONFIG_DIR", dir.path().toUtf8());
    Q_UNUSED(set);
    return dir;
  }
  static void write(const QString& name, const QByteArray& bytes) {
    QFile file(folder().filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
  }
};

}  // namespace lumo
