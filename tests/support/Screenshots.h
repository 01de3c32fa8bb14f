#pragma once
// What the screenshot programs share: the folder named on the command line and the
// saving of a widget as the user sees it.
#include <cstdio>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace lumo::testing {

// The folder `argv` names, made if need be; none, after saying how `program` is used.
inline std::optional<QDir> screenshotFolder(int argc, char** argv, const char* program) {
  if (argc != 2 || !QDir().mkpath(argv[1])) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", program);
    return std::nullopt;
  }
  return QDir(argv[1]);
}

// `widget` as it is drawn now, as a PNG file at `path`; says so when it cannot be written.
inline bool saveScreenshot(QWidget& widget, const QString& path) {
  QCoreApplication::processEvents();
  const bool ok = widget.grab().save(path);
  if (!ok) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return ok;
}

}  // namespace lumo::testing
