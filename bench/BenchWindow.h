#pragma once
// The real main window for a benchmark, as the program makes it: settings and user
// folders in a temporary folder, the delivered files from the source tree, shown at
// 1920 x 1080 (offscreen unless another platform is set before the application exists).
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/DarkStyle.h"
#include "app/LumoraMainForm.h"
#include "core/Forms.h"
#include "platform/SettingsStore.h"
#include "platform/UserFolders.h"

namespace lumo::bench {

inline void useOffscreenUnlessSet() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

class BenchWindow {
 public:
  explicit BenchWindow(QApplication& app) {
    applyDarkStyle(app);
    setUserFoldersRoot(root.path(), QStringLiteral(LUMO_SOURCE_DIR "/data"));
    store_ = std::make_unique<SettingsStore>(root.filePath("settings.ini"));
    forms_ = std::make_unique<Forms>(*store_);
    window().resize(1920, 1080);
    window().show();
    (void)QTest::qWaitForWindowExposed(&window(), 5000);
  }
  LumoraMainForm& window() { return *forms_->mainForm; }

  QTemporaryDir root;

 private:
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Forms> forms_;
};

}  // namespace lumo::bench
