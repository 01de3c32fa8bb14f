#pragma once
// A main window of its own for each test: settings in a temporary file, the data
// folders below a temporary folder, the delivered files from the source tree, and every
// question answered by a scripted prompter.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include "core/Forms.h"
#include "core/Prompter.h"
#include "platform/SettingsStore.h"

namespace lumo {

class LumoraMainForm;
class VersionView;

// The views of the versions of tab `tab`'s document, in document order.
std::vector<VersionView*> versionViews(const LumoraMainForm& window, int tab);

// Answers questions from a queue (Cancel when it runs dry) and keeps what was asked.
class ScriptedPrompter : public Prompter {
 public:
  int message(const QString& text, MessageKind kind, int buttons, int helpContext) override;
  void plainMessage(const QString& text) override;
  // Save dialogs take the next of `fileNames` (cancelled when it runs dry); their
  // captions and start paths are kept.
  QString saveFileName(const QString& caption, const QString& start, const QString& filter, QString* chosenFilter,
                       bool confirmOverwrite) override;
  // Open dialogs take the next of `openFiles` (cancelled when it runs dry); their start
  // folders are kept in `fileStarts`.
  QStringList openFileNames(const QString& caption, const QString& start, const QString& filter) override;
  std::deque<QStringList> openFiles;
  // Folder dialogs take the next of `folders` (cancelled when it runs dry); captions and
  // start folders are kept as for files.
  QString folderName(const QString& caption, const QString& start) override;
  std::deque<QString> folders;
  // The program's own dialogs are handed to the next of `dialogs`, which fills them and
  // returns the result (rejected when it runs dry); their object names are kept.
  int execDialog(QDialog& dialog) override;
  std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& value) override;
  // Colour questions take the next of `colors` (cancelled when it runs dry); the colour
  // each started from is kept.
  std::optional<TColor> askColor(TColor current) override;
  std::deque<std::optional<TColor>> colors;
  std::vector<TColor> colorsAsked;
  std::deque<int> answers;
  QList<int> buttonSets;  // the buttons of each message box, in order
  std::deque<std::optional<QString>> texts;  // answers of the input box (cancel when it runs dry)
  QStringList asked;
  std::deque<QString> fileNames;
  QStringList fileCaptions, fileStarts;
  std::deque<std::function<int(QDialog&)>> dialogs;
  QStringList dialogsShown;
};

// The program's working folder, for a test's time.
struct WorkingFolder {
  explicit WorkingFolder(const QString& folder) { EXPECT_TRUE(QDir::setCurrent(folder)); }
  ~WorkingFolder() { QDir::setCurrent(before); }
  const QString before = QDir::currentPath();
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Makes the window (after the test has put values into the store, if it wants).
  LumoraMainForm& window();
  SettingsStore& store();
  // The views of the active document's versions in document order, and their names.
  std::vector<VersionView*> views();
  QStringList viewNames();
  // A small picture file in the temporary folder; returns its path.
  QString picture(const QString& name, int width = 40, int height = 30, QColor colour = Qt::red);

  QTemporaryDir root_;
  ScriptedPrompter prompter_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Forms> forms_;
};

}  // namespace lumo
