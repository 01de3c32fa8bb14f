#pragma once
// The real window of a screenshot program: settings and user folders in a temporary
// folder, the delivered files from the source tree, shown at `size` with the example
// photo open and fitted.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "app/LumoraMainForm.h"
#include "core/Forms.h"
#include "core/VersionView.h"
#include "platform/SettingsStore.h"
#include "platform/UserFolders.h"

namespace lumo::testing {

class ScreenshotWindow {
 public:
  explicit ScreenshotWindow(QSize size)
      : store_((setUserFoldersRoot(root_.path(), QStringLiteral(LUMO_SOURCE_DIR "/data")),
                QDir(root_.path()).filePath("settings.ini"))),
        forms(store_),
        window(*forms.mainForm) {
    window.resize(size);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window, 5000);
    view = window.CreateEditorTab(QStringLiteral(LUMO_SOURCE_DIR "/data/examples/photo.jpg"), false);
    if (view) view->fit();
    QCoreApplication::processEvents();
  }

 private:
  QTemporaryDir root_;
  SettingsStore store_;

 public:
  Forms forms;
  LumoraMainForm& window;
  VersionView* view = nullptr;  // null when the photo could not be opened
};

}  // namespace lumo::testing
