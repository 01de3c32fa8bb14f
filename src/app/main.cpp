// lumo: the editor. One instance runs per user; a later start hands its file (or a
// wake-up) to the running one and ends without showing a window.
#include <cstdio>

#include <QApplication>
#include <QFileInfo>
#include <QThread>

#include "app/DarkStyle.h"
#include "core/Forms.h"
#include "app/LumoraMainForm.h"
#include "core/ProgramSeams.h"
#include "core/Prompter.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignal.h"
#include "platform/UrlFiles.h"
#include "platform/UserFolders.h"
#include "settings/Translation.h"
#include "update/UpdateCommands.h"

namespace {

// Tells why the program cannot run: on standard error always, and in a message box
// when there is a screen to show it on.
void reportStartFailure(const QString& reason) {
  using namespace lumo;
  SettingsStore store;
  LoadTranslationTable(installationFolder(), store.readText("CurrentLanguage").value_or(QString()));
  const QString text = formatText(TranslateText("Unable to start Lumora: %s"), {reason});
  std::fprintf(stderr, "%s\n", qPrintable(text));
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
    ShowTranslatedMessage(text, MessageKind::Error, mbOK);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lumo;
  QApplication app(argc, argv);
  // A file is known by its whole path from the start: the running instance and the recent
  // list have other working folders.
  QString file = app.arguments().value(1);
  if (!file.isEmpty() && !isUrlFileName(file)) file = QFileInfo(file).absoluteFilePath();

  SingleInstance instance;
  const SingleInstance::Start start = instance.becomeFirst();
  if (start == SingleInstance::Start::Later) {
    if (!file.isEmpty()) {
      if (instance.handOverFile(file)) QThread::msleep(1000);
    } else {
      instance.sendWakeUp();
    }
    return 0;
  }
  if (start == SingleInstance::Start::Failed) {
    reportStartFailure(instance.errorString());
    return 1;
  }

  // The image library's scratch files go to a folder of this user alone.
  qputenv("MAGICK_TEMPORARY_PATH", privateTemporaryFolder().toLocal8Bit());
  applyDarkStyle(app);
  QApplication::setApplicationName("Lumora");
  QApplication::setApplicationDisplayName("Lumora");
  QGuiApplication::setDesktopFileName(QStringLiteral("org.lumora.Lumora"));  // the installed entry
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/lumora.svg")));

  SettingsStore store;
  LoadTranslationTable(installationFolder(), store.readText("CurrentLanguage").value_or(QString()));
  if (!RunStartupUpdateCheck()) return 0;

  Forms forms(store);
  LumoraMainForm& window = *forms.mainForm;
  QObject::connect(&instance, &SingleInstance::fileHandedOver, &window, &LumoraMainForm::handOverFile);
  QObject::connect(&instance, &SingleInstance::wakeUp, &window, &LumoraMainForm::wakeUp);
  TerminationSignal termination;
  QObject::connect(&termination, &TerminationSignal::requested, &window, &QWidget::close);
  window.setCommandLineFile(file);
  window.show();
  return app.exec();
}
