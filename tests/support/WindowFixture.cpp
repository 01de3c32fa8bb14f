/*
 * Runs each test against a main window of its own and a prompter that plays back answers the test
 * queued. WindowTest::SetUp points the user folders at a temporary folder, installs the prompter
 * and makes the settings store; the window itself is built only on the first call to window(), so
 * a test can fill the store before it. Each prompter method records what it was asked, then takes
 * the front of its queue, and gives the cancelled answer once that queue is empty. TearDown
 * destroys the window before the prompter and folders are taken away.
 */
#include "support/WindowFixture.h"

#include <QDialog>
#include <QDir>
#include <QTabWidget>

#include "core/Forms.h"
#include "app/LumoraMainForm.h"
#include "core/VersionView.h"
#include "document/Document.h"
#include "platform/SettingsStore.h"
#include "platform/UserFolders.h"
#include "settings/Translation.h"
#include "support/WidgetEnvironment.h"

namespace lumo {

// A tab with no document gives an empty list.
std::vector<VersionView*> versionViews(const LumoraMainForm& window, int tab) {
  std::vector<VersionView*> views;
  if (const Document* document = window.document(tab))
    for (const VersionModel* version : document->versions()) views.push_back(window.viewOf(version));
  return views;
}

// The text and buttons are kept even when no answer is queued, so a test can check a question that
// was cancelled by default.
int ScriptedPrompter::message(const QString& text, MessageKind, int buttons, int) {
  asked << text;
  buttonSets << buttons;
  if (answers.empty()) return mbCancel;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

void ScriptedPrompter::plainMessage(const QString& text) { asked << text; }

// An empty name stands for a cancelled dialog.
QString ScriptedPrompter::saveFileName(const QString& caption, const QString& start, const QString&, QString*, bool) {
  fileCaptions << caption;
  fileStarts << start;
  if (fileNames.empty()) return {};
  const QString name = fileNames.front();
  fileNames.pop_front();
  return name;
}

QStringList ScriptedPrompter::openFileNames(const QString& caption, const QString& start, const QString&) {
  fileCaptions << caption;
  fileStarts << start;
  if (openFiles.empty()) return {};
  const QStringList files = openFiles.front();
  openFiles.pop_front();
  return files;
}

QString ScriptedPrompter::folderName(const QString& caption, const QString& start) {
  fileCaptions << caption;
  fileStarts << start;
  if (folders.empty()) return {};
  const QString folder = folders.front();
  folders.pop_front();
  return folder;
}

// The handler is taken off the queue before it runs, so a dialog it opens in turn gets the next
// handler, not the same one again.
int ScriptedPrompter::execDialog(QDialog& dialog) {
  dialogsShown << dialog.objectName();
  if (dialogs.empty()) return QDialog::Rejected;
  const auto answer = std::move(dialogs.front());
  dialogs.pop_front();
  return answer(dialog);
}

// A queued nullopt is used up and answers as a cancel, so a test can cancel one question and
// answer the next.
std::optional<QString> ScriptedPrompter::inputText(const QString&, const QString& prompt, const QString&) {
  asked << prompt;
  if (texts.empty()) return std::nullopt;
  const bool typed = texts.front().has_value();
  const QString answer = texts.front().value_or(QString());
  texts.pop_front();
  if (!typed) return std::nullopt;
  return answer;
}

// The starting colour is recorded before any answer is taken, including for questions that end
// cancelled.
std::optional<TColor> ScriptedPrompter::askColor(TColor current) {
  colorsAsked.push_back(current);
  if (colors.empty()) return std::nullopt;
  const std::optional<TColor> answer = colors.front();
  colors.pop_front();
  return answer;
}

// The folders and prompter are set up before the store exists, since anything built afterwards may
// already read folders or ask questions.
void WindowTest::SetUp() {
  setUserFoldersRoot(root_.path(), QStringLiteral(LUMO_SOURCE_DIR "/data"));
  setPrompter(&prompter_);
  translation() = Translation{};
  store_ = std::make_unique<SettingsStore>(root_.filePath("settings.ini"));
}

// The window goes first, while the prompter and folders it may still use at destruction are in
// place.
void WindowTest::TearDown() {
  forms_.reset();
  setPrompter(nullptr);
  setUserFoldersRoot(QString());
  translation() = Translation{};
}

SettingsStore& WindowTest::store() { return *store_; }

// The current tab of the editor's tab widget names the document whose views are returned.
std::vector<VersionView*> WindowTest::views() {
  return versionViews(window(), window().findChild<QTabWidget*>("pgcEditor")->currentIndex());
}

QStringList WindowTest::viewNames() {
  QStringList names;
  for (VersionView* v : views()) names << v->VersionName();
  return names;
}

LumoraMainForm& WindowTest::window() {
  if (!forms_) forms_ = std::make_unique<Forms>(*store_);
  return *forms_->mainForm;
}

// A failed save is reported through EXPECT_TRUE, but the path is still returned, so the test goes
// on and fails where the file is missing.
QString WindowTest::picture(const QString& name, int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  const QString path = root_.filePath(name);
  EXPECT_TRUE(image.save(path, "PNG"));
  return path;
}

}  // namespace lumo
