// The real editor window with a short autosave interval, edited by this program's own
// hook many times a second with short pauses between runs of edits. The crash test
// kills it at random moments and starts it again. Every copy taken and every copy on
// disk is logged with the digest of what it holds; what the window restores at start,
// too. Usage: autosave_crash_editor LOG SEED
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

#include "app/LumoraMainForm.h"
#include "autosave/Autosave.h"
#include "autosave/RecoveryDialog.h"
#include "autosave/RecoveryFixtures.h"
#include "core/Forms.h"
#include "core/Prompter.h"
#include "core/VersionView.h"
#include "document/Document.h"
#include "platform/SettingsStore.h"
#include "platform/UserFolders.h"

using namespace lumo;

namespace {

QFile logFile;

void log(const QByteArray& line) {
  logFile.write(line + '\n');
  logFile.flush();  // in the kernel's hands at once: a kill loses nothing logged
}

QByteArray digestOf(const Document& document) {
  std::vector<const Version*> versions;
  for (const VersionModel* v : document.versions()) versions.push_back(&v->version());
  return testing_recovery::versionsDigest(versions);
}

// Restores whatever is offered; any message is logged, since none is expected.
class RestoringPrompter : public Prompter {
 public:
  int message(const QString& text, MessageKind, int, int) override {
    log("message " + text.toUtf8().toPercentEncoding());
    return mbOK;
  }
  int execDialog(QDialog& dialog) override {
    if (auto* recovery = dynamic_cast<RecoveryDialog*>(&dialog)) recovery->btnRestore->click();
    return dialog.result();
  }
};

// A rectangle of one layer of one version painted with one value, as one step.
void paint(Document& document, QRandomGenerator& random) {
  VersionModel* version = document.at(int(random.bounded(document.count())));
  const int layer = int(random.bounded(version->layers().count()));
  Bitmap& pixels = layerAs<ImageLayer>(&version->layers().at(layer))->bitmap;
  const int x = int(random.bounded(pixels.width() - 40)), y = int(random.bounded(pixels.height() - 40));
  const QRect area(x, y, 1 + int(random.bounded(39)), 1 + int(random.bounded(39)));
  auto step = version->begin("Paint", StepKind::Region, {layer}, area);
  const uint8_t value = uint8_t(random.generate());
  for (int row = area.top(); row <= area.bottom(); ++row)
    std::fill_n(pixels.mutableScanline(row) + 3 * area.left(), 3 * area.width(), value);
  step.commit();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  logFile.setFileName(QString::fromLocal8Bit(argv[1]));
  if (!logFile.open(QIODevice::Append)) return 2;
  QRandomGenerator random(QByteArray(argv[2]).toUInt());
  setUserFoldersRoot(QString(), QStringLiteral(LUMO_SOURCE_DIR "/data"));
  RestoringPrompter prompter;
  setPrompter(&prompter);

  SettingsStore store;
  Forms forms(store);
  LumoraMainForm& window = *forms.mainForm;
  Autosave& autosave = window.autosave();
  autosave.setTiming({.minuteMs = 150, .quietMs = 60, .overdueMs = 300, .retryMs = 200, .tickMs = 20});
  window.settings().fAutosaveMinutes = 1;
  QObject::connect(&autosave, &Autosave::snapshotTaken, [](Document* document, quint64 job) {
    log("pending " + QByteArray::number(job) + " " + digestOf(*document));
  });
  QObject::connect(&autosave, &Autosave::copyWritten, [](quint64 job, bool ok) {
    log((ok ? "done " : "failed ") + QByteArray::number(job));
  });
  window.show();

  // After the window's own offer, which it makes once it shows.
  QTimer edits;
  QTimer::singleShot(0, &window, [&] {
    if (window.documentCount() == 0) {
      std::vector<Version> versions;
      for (int i = 0; i < 2; ++i)
        versions.push_back(testing_recovery::testVersion(i ? "Warm" : "Original", 600, 400, 3, random.generate()));
      window.openDocument("/crash/test.lmrd", std::move(versions));
      log("opened " + digestOf(*window.activeDocument()));
    } else {
      log("restored " + digestOf(*window.activeDocument()));
    }
    log("ready");
    QObject::connect(&edits, &QTimer::timeout, [&] {
      paint(*window.activeDocument(), random);
      // Mostly a quick run of strokes, now and then a pause long enough for a copy.
      edits.setInterval(random.bounded(8) ? 5 : 60 + int(random.bounded(150)));
    });
    edits.start(5);
  });
  return app.exec();
}
