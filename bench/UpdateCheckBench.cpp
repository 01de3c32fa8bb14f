// Start of the editor with the update check against a loopback server that answers at
// once (no newer release, so no dialog), against the same start without the check, in
// the same run. Each start is a fresh process; the server is one more process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include "BenchReport.h"
#include "LoopbackServer.h"
#include "app/DarkStyle.h"
#include "core/Forms.h"
#include "app/LumoraMainForm.h"
#include "platform/SettingsStore.h"
#include "platform/UserFolders.h"
#include "update/HttpTransfer.h"
#include "update/UpdateCommands.h"
#include "update/UpdateServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The makers' server: no newer release. Prints its host and its certificate's file, then
// serves until its input closes.
int serve(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  lumo::LoopbackServer server;
  server.answer("/download/version.html", {.body = "15/15\r\n" + QByteArray(64, 'a') + "\r\n"});
  server.answer("/download/changes.html", {.body = "Nothing new\r\n"});
  QTemporaryDir folder;
  const QString certificate = folder.filePath("server.pem");
  QFile pem(certificate);
  if (!pem.open(QIODevice::WriteOnly) || pem.write(lumo::LoopbackServer::certificatePem()) < 0) return 1;
  pem.close();
  std::printf("%s %s\n", qPrintable(server.host()), qPrintable(certificate));
  std::fflush(stdout);
  QSocketNotifier closed(0, QSocketNotifier::Read);
  QObject::connect(&closed, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
  return app.exec();
}

// One start in a fresh process, with the check against `host` when given; prints its time.
int startOnce(int argc, char** argv, const char* host, const char* certificate) {
  const auto start = Clock::now();
  QApplication app(argc, argv);
  QTemporaryDir root;
  lumo::applyDarkStyle(app);
  lumo::setUserFoldersRoot(root.path(), QStringLiteral(LUMO_SOURCE_DIR "/data"));
  lumo::updateHost() = QString();
  if (host) {
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificates(QSslCertificate::fromPath(QString::fromLocal8Bit(certificate)));
    QSslConfiguration::setDefaultConfiguration(trusting);
    lumo::updateHost() = QString::fromLatin1(host);
    if (!lumo::RunStartupUpdateCheck()) return 1;
  }
  lumo::SettingsStore store(root.filePath("settings.ini"));
  lumo::Forms forms(store);
  forms.mainForm->show();
  (void)QTest::qWaitForWindowExposed(forms.mainForm.get(), 5000);
  forms.mainForm->grab();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  // The check must have reached the server, not given up on it: ask once more, untimed.
  if (host && !lumo::fetchPage(lumo::releaseVersionPageUrl())) return 1;
  std::printf("%.3f\n", ms);
  return 0;
}

double timedStart(const char* program, const QStringList& arguments) {
  QProcess child;
  child.start(QString::fromLocal8Bit(program), arguments);
  bool ok = child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
  const double ms = child.readAllStandardOutput().trimmed().toDouble(&ok);
  if (!ok || ms <= 0) {
    std::fprintf(stderr, "bench_update_check: a start failed: %s\n", child.readAllStandardError().constData());
    std::exit(1);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc > 1 && std::strcmp(argv[1], "serve") == 0) return serve(argc, argv);
  if (argc > 1) return startOnce(argc, argv, argc > 3 ? argv[2] : nullptr, argc > 3 ? argv[3] : nullptr);

  QCoreApplication app(argc, argv);
  QProcess server;
  server.start(QString::fromLocal8Bit(argv[0]), {"serve"});
  if (!server.waitForReadyRead(30000)) {
    std::fprintf(stderr, "bench_update_check: the server did not start\n");
    return 1;
  }
  const QStringList hostAndCertificate = QString::fromLocal8Bit(server.readLine()).trimmed().split(' ');
  constexpr int kRuns = 5;
  std::vector<double> with, without;
  for (int run = 0; run < kRuns; ++run) {
    with.push_back(timedStart(argv[0], QStringList{"check"} + hostAndCertificate));
    without.push_back(timedStart(argv[0], {"plain"}));
  }
  server.closeWriteChannel();
  server.waitForFinished(5000);
  std::sort(with.begin(), with.end());
  std::sort(without.begin(), without.end());
  const double w = with[kRuns / 2], o = without[kRuns / 2];
  std::printf("start to first frame (median of %d): with the update check %.1f ms, without %.1f ms\n", kRuns, w, o);
  lumo::bench::report("start_with_update_check_vs_without", w / std::max(o, 0.001), "x", "<=", 1.3);
  return 0;
}
