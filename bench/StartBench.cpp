// Start of the editor with no file: from before the application object exists to the
// main window's first drawn frame, against a bare window drawn the same way in the same
// process (the cost of Qt and the platform alone).
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "BenchReport.h"
#include "app/DarkStyle.h"
#include "core/Forms.h"
#include "app/LumoraMainForm.h"
#include "platform/SettingsStore.h"
#include "platform/UserFolders.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Shows `window` and waits until its first frame has been drawn.
void showAndDraw(QWidget& window) {
  window.show();
  (void)QTest::qWaitForWindowExposed(&window, 5000);
  window.grab();
}

// One start in a fresh process: the editor's window or a bare one; prints its time.
int startOnce(int argc, char** argv, bool editor) {
  const auto start = Clock::now();
  QApplication app(argc, argv);
  QTemporaryDir root;
  if (editor) {
    lumo::applyDarkStyle(app);
    lumo::setUserFoldersRoot(root.path(), QStringLiteral(LUMO_SOURCE_DIR "/data"));
    lumo::SettingsStore store(root.filePath("settings.ini"));
    lumo::Forms forms(store);
    showAndDraw(*forms.mainForm);
  } else {
    QWidget bare;
    bare.resize(1333, 732);
    showAndDraw(bare);
  }
  std::printf("%.3f\n", msSince(start));
  return 0;
}

// The time a fresh process of this benchmark reports for one kind of start; a start
// that fails ends the benchmark.
double timedStart(const char* program, const char* kind) {
  QProcess child;
  child.start(QString::fromLocal8Bit(program), {kind});
  bool ok = child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
  const double ms = child.readAllStandardOutput().trimmed().toDouble(&ok);
  if (!ok || ms <= 0) {
    std::fprintf(stderr, "bench_start: the %s start failed: %s\n", kind, child.readAllStandardError().constData());
    std::exit(1);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  // Without a screen the windows are drawn offscreen; the children inherit the choice.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc > 1) return startOnce(argc, argv, std::strcmp(argv[1], "editor") == 0);
  constexpr int kRuns = 5;
  std::vector<double> editor, bare;
  for (int run = 0; run < kRuns; ++run) {
    editor.push_back(timedStart(argv[0], "editor"));
    bare.push_back(timedStart(argv[0], "bare"));
  }
  std::sort(editor.begin(), editor.end());
  std::sort(bare.begin(), bare.end());
  const double e = editor[kRuns / 2], b = bare[kRuns / 2];
  std::printf("start to first frame (median of %d): editor %.1f ms, bare Qt window %.1f ms\n", kRuns, e, b);
  lumo::bench::report("start_to_first_window_ms", e, "ms", "<=", 400);
  lumo::bench::report("start_vs_bare_qt_window", e / std::max(b, 0.001), "x", "report", 0);
  return 0;
}
