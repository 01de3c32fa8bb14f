// lumo-batch: converts every image of a folder into another folder with the batch
// converter's settings, for scripts. Prints the converter's log; exits 0 when every file
// converted, 1 when some file failed, 2 when the run could not start.
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "batch/BatchConverter.h"
#include "batch/BatchOutput.h"
#include "batch/BatchSettings.h"

namespace {

constexpr int kCannotStart = 2;

void printLine(FILE* to, const QString& line) {
  std::fputs(line.toUtf8().constData(), to);
  std::fputc('\n', to);
}

// Prints the message to stderr and returns status 2, which main returns as is. Every failure
// before a run ends here: bad arguments, an unreadable settings file, an unknown output type, a
// missing source folder, or an error from the converter.
int cannotStart(const QString& message) {
  printLine(stderr, message);
  return kCannotStart;
}

int usage() {
  return cannotStart(QStringLiteral(
      "usage: lumo-batch [--settings FILE.ini] [--type EXT] [--overwrite] SOURCE_DIR OUTPUT_DIR"));
}

struct Arguments {
  QString settings, type, source, output;
  bool overwrite = false;
};

// Options may come anywhere among the paths. A value option takes the next argument whatever it
// is, so `--type --overwrite` sets the type to "--overwrite". Example: `--overwrite a b` gives
// source a, output b and overwrite on. Any other word starting with `--`, a value option at the
// end, or a path count other than two fails.
bool parse(const QStringList& args, Arguments& out) {
  QStringList paths;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--overwrite")) {
      out.overwrite = true;
    } else if (a == QLatin1String("--settings") || a == QLatin1String("--type")) {
      if (++i >= args.size()) return false;
      (a == QLatin1String("--settings") ? out.settings : out.type) = args[i];
    } else if (a.startsWith(QLatin1String("--"))) {
      return false;
    } else {
      paths << a;
    }
  }
  if (paths.size() != 2) return false;
  out.source = paths[0];
  out.output = paths[1];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Arguments a;
  // mid(1) drops the program's own name before parsing.
  if (!parse(app.arguments().mid(1), a)) return usage();

  // Without --settings the converter's own ini is read. Only a file given on the command line is
  // checked for readability first.
  const QString iniPath = a.settings.isEmpty() ? lumo::converterIniPath() : a.settings;
  if (!a.settings.isEmpty() && !QFileInfo(a.settings).isReadable())
    return cannotStart(QStringLiteral("Cannot read the settings file %1").arg(a.settings));
  lumo::BatchSettings settings = lumo::readBatchSettings(iniPath);
  // The output folder always comes from the command line, replacing the one in the settings.
  settings.OutputFolder = a.output;
  if (!a.type.isEmpty()) {
    settings.OutputType = lumo::batchOutputTypeOfExtension(a.type);
    // A negative type means the extension is not one the converter can write.
    if (settings.OutputType < 0) return cannotStart(QStringLiteral("Cannot write files of the type %1").arg(a.type));
  }
  if (!QFileInfo(a.source).isDir()) return cannotStart(QStringLiteral("No such folder: %1").arg(a.source));

  std::vector<lumo::BatchSource> files;
  // Only plain files are taken, sorted by name. Each file's index is its position in that order
  // (0, 1, 2…), because the brace list reads files.size() before push_back adds the entry.
  for (const QFileInfo& f : QDir(a.source).entryInfoList(QDir::Files, QDir::Name))
    files.push_back({f.filePath(), int(files.size())});

  lumo::BatchCallbacks callbacks;
  callbacks.log = [](const QString& line) { printLine(stdout, line); };
  // Without --overwrite every existing target is skipped and named on stdout. With it, the answer
  // is always YesToAll.
  callbacks.askOverwrite = [&](const QString&, const QString& target) {
    if (a.overwrite) return lumo::OverwriteAnswer::YesToAll;
    printLine(stdout, lumo::batchtext::text({}, lumo::batchtext::kSkippingExisting) + ' ' + target);
    return lumo::OverwriteAnswer::No;
  };
  lumo::BatchConverter converter(settings, callbacks);
  const lumo::BatchResult result = converter.run(a.source, files);
  // The log is flushed before a possible error line goes to stderr.
  std::fflush(stdout);
  // A converter error outranks the failure count and gives status 2, not 1.
  if (!result.error.isEmpty()) return cannotStart(result.error);
  return result.failed > 0 ? 1 : 0;
}
