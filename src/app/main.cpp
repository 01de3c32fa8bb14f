// lumo: the editor. One instance runs per user; a later start hands its file (or a
// wake-up) to the running one and ends without showing a window.
#include <QApplication>
#include <QFileInfo>
#include <QThread>

#include "app/DarkStyle.h"
#include "core/Forms.h"
#include "app/LumoraMainForm.h"
#include "core/ProgramSeams.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignal.h"
#include "platform/UserFolders.h"
#include "settings/Translation.h"
#include "update/UpdateCommands.h"

int main(int argc, char** argv) {
  using namespace lumo;
  QApplication app(argc, argv);
  const QString file = app.arguments().value(1);

  SingleInstance instance;
  if (!instance.becomeFirst()) {
    if (!file.isEmpty()) {
      // The running instance has another working folder: it gets the whole path.
      if (instance.handOverFile(QFileInfo(file).absoluteFilePath())) QThread::msleep(1000);
    } else {
      instance.sendWakeUp();
    }
    return 0;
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
