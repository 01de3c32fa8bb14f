/*
 * Runs the samples panel: a combo of the library's category folders, a thumbnail grid of the
 * chosen folder, and buttons to add, rename and remove categories, save the active version as a
 * sample, place the selected samples into it, remove samples and search by name. UpdateSamples
 * rebuilds library_ from the workspace's samples folder and refills the combo; each category
 * change then ends the search and points the grid at the new folder. Paths are checked against
 * library_ before any rename or removal. PrevFileNameFromImageEnFolderMView remembers the current
 * sample, so that a plain second click on it can start renaming.
 */
#include "samples/SamplesPanel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "core/NamePrompt.h"
#include "core/PanelList.h"
#include "core/ProgramSeams.h"
#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "document/ProjectFile.h"
#include "document/VersionModel.h"
#include "engine/text/FormatText.h"
#include "engine/widgets/ThumbnailGrid.h"
#include "platform/Trash.h"
#include "samples/SamplePlacement.h"
#include "samples/SampleThumbnail.h"
#include "settings/DataFolders.h"
#include "settings/NameRule.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

// Bar buttons get empty text and show only a standard style icon; translate gives them their
// tooltips and names.
QToolButton* iconButton(QWidget* bar, const char* name, QStyle::StandardPixmap icon) {
  QToolButton* button = addBarButton(bar, name, QString());
  button->setIcon(QApplication::style()->standardIcon(icon));
  return button;
}

void warn(const QString& text) { ShowTranslatedMessage(text, MessageKind::Warning, mbOK); }

}  // namespace

// The panel is a child of the page, so Qt deletes it together with the page.
SamplesPanel::SamplesPanel(Workspace& workspace, QWidget* page) : QObject(page), workspace_(workspace) {
  setObjectName("SamplesPanel");
  QBoxLayout* layout = panelPageLayout(page);

  auto* categoryRow = new QWidget(page);
  categoryRow->setObjectName("PanelSampleCategories");
  auto* row = new QHBoxLayout(categoryRow);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  cmbSampleFolderNames = new QComboBox(categoryRow);
  cmbSampleFolderNames->setObjectName("cmbSampleFolderNames");
  row->addWidget(cmbSampleFolderNames, 1);
  SpeedButton66 = addBarButton(categoryRow, "SpeedButton66", QStringLiteral("+"));
  SpeedButton65 = addBarButton(categoryRow, "SpeedButton65", QStringLiteral("-"));
  SpeedButton64 = addBarButton(categoryRow, "SpeedButton64", QStringLiteral("..."));
  layout->addWidget(categoryRow);

  ImageEnFolderMView1 = new ThumbnailGrid(page, TranslateText);
  ImageEnFolderMView1->setObjectName("ImageEnFolderMView1");
  setUpSampleGrid(*ImageEnFolderMView1);
  // renameSample returns an empty string for every refusal or failure, and the new path on
  // success.
  ImageEnFolderMView1->thumbnailModel()->setRenamer([this](const QString& path, const QString& typed) { return renameSample(path, typed); });
  layout->addWidget(ImageEnFolderMView1, 1);

  SearchBoxSamples = new QLineEdit(page);
  SearchBoxSamples->setObjectName("SearchBoxSamples");
  SearchBoxSamples->hide();
  // The filter lets Escape in the search box close the search instead of reaching the box.
  SearchBoxSamples->installEventFilter(this);
  layout->addWidget(SearchBoxSamples);

  QWidget* bar = addButtonBar(page, "PanelSampleButtons");
  btnImportSample = iconButton(bar, "btnImportSample", QStyle::SP_DialogSaveButton);
  btnExportSample = iconButton(bar, "btnExportSample", QStyle::SP_ArrowUp);
  btnRemoveSample = iconButton(bar, "btnRemoveSample", QStyle::SP_TrashIcon);
  btUpdateSamples = iconButton(bar, "btUpdateSamples", QStyle::SP_BrowserReload);
  static_cast<QBoxLayout*>(bar->layout())->addStretch();
  btSearchSample = iconButton(bar, "btSearchSample", QStyle::SP_FileDialogContentsView);
  btSearchSample->setCheckable(true);

  connect(cmbSampleFolderNames, &QComboBox::currentIndexChanged, this, [this] {
    // Index changes made while the workspace sets SkipChangeEvent are not acted on.
    if (!workspace_.SkipChangeEvent) cmbSampleFolderNamesChange();
  });
  connect(SpeedButton66, &QToolButton::clicked, this, &SamplesPanel::SpeedButton66Click);
  connect(SpeedButton65, &QToolButton::clicked, this, &SamplesPanel::SpeedButton65Click);
  connect(SpeedButton64, &QToolButton::clicked, this, &SamplesPanel::SpeedButton64Click);
  connect(btnImportSample, &QToolButton::clicked, this, &SamplesPanel::btnImportSampleClick);
  connect(btnExportSample, &QToolButton::clicked, this, &SamplesPanel::btnExportSampleClick);
  connect(btnRemoveSample, &QToolButton::clicked, this, &SamplesPanel::btnRemoveSampleClick);
  connect(btUpdateSamples, &QToolButton::clicked, this, &SamplesPanel::btUpdateSamplesClick);
  connect(btSearchSample, &QToolButton::clicked, this, &SamplesPanel::btSearchSampleClick);
  connect(SearchBoxSamples, &QLineEdit::textChanged, this, &SamplesPanel::SearchBoxSamplesChange);
  connect(ImageEnFolderMView1, &ThumbnailGrid::selectedFilesChanged, this,
          &SamplesPanel::ImageEnFolderMView1SelectionChanged);
  // A second click on the one selected sample edits its name in place.
  ImageEnFolderMView1->viewport()->installEventFilter(this);
  // renameOnClick_ is set by the press filter and cleared here by exchange, so it affects only the
  // click that completes that press.
  connect(ImageEnFolderMView1, &ThumbnailGrid::clicked, this, [this](const QModelIndex& index) {
    if (std::exchange(renameOnClick_, false)) ImageEnFolderMView1->edit(index);
  });
  // translate runs only after every control exists, since it sets texts on all of them.
  translate();
  updateEnabling();
}

void SamplesPanel::translate() {
  // Each button's tooltip also becomes its accessible name, since these icon buttons carry no
  // text.
  const std::pair<QWidget*, const char*> hints[] = {
      {SpeedButton66, "Add Category"},      {SpeedButton65, "Remove Category"},  {SpeedButton64, "Rename Category"},
      {btnImportSample, "Import Sample"},   {btnExportSample, "Export Sample"},  {btnRemoveSample, "Remove Selected"},
      {btUpdateSamples, "Update Samples"},  {btSearchSample, "Search"},
  };
  for (const auto& [control, hint] : hints) {
    control->setToolTip(TranslateText(hint));
    control->setAccessibleName(control->toolTip());
  }
  cmbSampleFolderNames->setAccessibleName(TranslateText("Sample Category"));
  ImageEnFolderMView1->setAccessibleName(TranslateText("Samples"));
  SearchBoxSamples->setPlaceholderText(TranslateText("Start Typing..."));
  SearchBoxSamples->setAccessibleName(TranslateText("Search"));
}

// ---- The category list ----

QString SamplesPanel::chosenCategory() const { return cmbSampleFolderNames->currentText(); }

QString SamplesPanel::chosenFolder() const {
  // With no current entry the folder is empty; otherwise the combo text must still pass
  // categoryFolder's name check.
  return cmbSampleFolderNames->currentIndex() < 0 ? QString() : library_.categoryFolder(chosenCategory());
}

void SamplesPanel::chooseCategory(const QString& name) {
  // Only an exact, case-sensitive match is chosen; an unknown name leaves the combo unchanged.
  const int index = cmbSampleFolderNames->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (index < 0) return;
  {
    // The index is set with signals blocked and the handler is called once directly, so it runs
    // even when the index was already current and never runs twice.
    const QSignalBlocker quiet(cmbSampleFolderNames);
    cmbSampleFolderNames->setCurrentIndex(index);
  }
  cmbSampleFolderNamesChange();
}

void SamplesPanel::UpdateSamples() {
  // The library is rebuilt on every call, so a changed samples folder in the workspace takes
  // effect here.
  library_ = SampleLibrary(workspace_.dataFolders().samples);
  // The current name is read before the combo is cleared, because clearing empties currentText.
  const QString remembered = chosenCategory();
  const QStringList names = library_.categories();
  {
    const QSignalBlocker quiet(cmbSampleFolderNames);
    cmbSampleFolderNames->clear();
    cmbSampleFolderNames->addItems(names);
    const int index = names.indexOf(remembered);
    // The remembered category stays chosen if it still exists; otherwise the first one, or index
    // -1 when there are no categories.
    cmbSampleFolderNames->setCurrentIndex(index >= 0 ? index : names.isEmpty() ? -1 : 0);
  }
  // Called directly because signals were blocked while the combo was refilled.
  cmbSampleFolderNamesChange();
  updateEnabling();
}

void SamplesPanel::cmbSampleFolderNamesChange() {
  // Switching category ends any search, so a name filter never carries over into another folder.
  endSearch();
  ImageEnFolderMView1->setFolder(chosenFolder());
  updateEnabling();
}

void SamplesPanel::SpeedButton66Click() {
  const std::optional<QString> name =
      askCategoryName(TranslateText("New Category"), QString(), QString(), QString(), library_.categories());
  if (!name) return;
  const QString folder = library_.categoryFolder(*name);
  // A name categoryFolder refuses is reported with the same message as a failed mkpath; mkpath
  // also succeeds when the folder already exists.
  if (folder.isEmpty() || !QDir().mkpath(folder)) {
    ShowTranslatedMessage(TranslateText("Unable to create directory for Samples:") + "\n" + QDir(library_.root()).filePath(*name),
                          MessageKind::Error, mbOK);
    return;
  }
  UpdateSamples();
  // UpdateSamples keeps the previous choice, so the new category has to be chosen explicitly
  // afterwards.
  chooseCategory(*name);
}

void SamplesPanel::SpeedButton64Click() {
  const QString current = chosenCategory();
  const QString folder = chosenFolder();
  // There is nothing to rename when no category is chosen or its name no longer passes the check.
  if (folder.isEmpty()) return;
  const std::optional<QString> name =
      askCategoryName(TranslateText("Rename Category"), current, current, QString(), library_.categories());
  if (!name) return;
  const QString target = library_.categoryFolder(*name);
  // A refused name and a failed rename both report the old folder's path.
  if (target.isEmpty() || !QDir().rename(folder, target)) {
    ShowTranslatedMessage(TranslateText("Unable to rename the category.") + "\n" + folder, MessageKind::Error, mbOK);
    return;
  }
  UpdateSamples();
  chooseCategory(*name);
}

void SamplesPanel::SpeedButton65Click() {
  const QString folder = chosenFolder();
  // The last category stays: "-" is disabled then, and a stray click changes nothing.
  if (folder.isEmpty() || cmbSampleFolderNames->count() < 2) return;
  const QString question = formatText(TranslateText("Remove the category \"%s\"?"), {chosenCategory()});
  if (ShowTranslatedMessage(question, MessageKind::Confirmation, mbYes | mbCancel) != mbYes) return;
  // Only an existing folder is discarded, that is trashed or, with the user's consent, deleted;
  // UpdateSamples runs either way to refresh the list.
  if (QFileInfo(folder).isDir()) discard({folder});
  UpdateSamples();
}

// ---- The samples ----

int SamplesPanel::shownCount() const { return ImageEnFolderMView1->count(); }

void SamplesPanel::updateEnabling() {
  // Saving and placing samples need an active view; removing needs only samples in the grid.
  const bool view = workspace_.ActiveImageEnView() != nullptr;
  const int shown = shownCount();
  btnExportSample->setEnabled(view && shown > 0);
  btnImportSample->setEnabled(view);
  btnRemoveSample->setEnabled(shown > 0);
  // "-" needs at least two categories, matching the guard in SpeedButton65Click; renaming needs a
  // chosen one.
  SpeedButton65->setEnabled(cmbSampleFolderNames->count() >= 2);
  SpeedButton64->setEnabled(cmbSampleFolderNames->currentIndex() >= 0);
}

void SamplesPanel::ImageEnFolderMView1SelectionChanged() {
  updateEnabling();
  // The current file is remembered after each selection change; the press filter compares a press
  // against it.
  PrevFileNameFromImageEnFolderMView = ImageEnFolderMView1->currentFile();
}

bool SamplesPanel::eventFilter(QObject* watched, QEvent* event) {
  // Escape in the search box is consumed here and ends the search.
  if (watched == SearchBoxSamples && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    endSearch();
    return true;
  }
  if (watched == ImageEnFolderMView1->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = ImageEnFolderMView1->indexAt(mouse->position().toPoint());
    const QString path = index.data(ThumbnailModel::PathRole).toString();
    // Renaming is armed only by an unmodified left press on the sample that was already current
    // and is the only one selected. The first click on a sample makes it current, so only a later
    // click arms the rename.
    renameOnClick_ = mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier && !path.isEmpty() &&
                     path == PrevFileNameFromImageEnFolderMView &&
                     ImageEnFolderMView1->selectedFiles() == QStringList{path};
  }
  // The event is always passed on, so the grid still handles the press itself.
  return QObject::eventFilter(watched, event);
}

QString SamplesPanel::renameSample(const QString& path, const QString& typed) {
  // A path outside the library is never renamed.
  if (!library_.holds(path)) return {};
  const QFileInfo info(path);
  // The extension stays as it was; the user edits only the base name, and checkName judges that
  // name with the extension.
  const QString extension = info.suffix().isEmpty() ? QString() : '.' + info.suffix();
  const NameCheck check = checkName(typed, extension);
  // An empty entry or an unchanged name is dropped silently.
  if (check.problem == NameProblem::Empty || check.name == info.completeBaseName()) return {};
  if (check.problem == NameProblem::Invalid) {
    warn(invalidNameWarning());
    return {};
  }
  const QString target = info.dir().filePath(check.name + extension);
  // Never over another file; only the letter case of this one's name may change.
  const QFileInfo existing(target);
  // Comparing canonical paths lets a change of letter case through on a file system that ignores
  // case, where the target already exists as this same file.
  if (existing.exists() && existing.canonicalFilePath() != info.canonicalFilePath()) {
    warn(TranslateText("Sample with the same name already exists in this category. Please enter another name."));
    return {};
  }
  if (!QFile::rename(path, target)) {
    ShowTranslatedMessage(TranslateText("Unable to rename the sample.") + "\n" + path, MessageKind::Error, mbOK);
    return {};
  }
  // Set at once, so the press filter compares the next click against the new name.
  PrevFileNameFromImageEnFolderMView = target;
  // The new name takes its place in the order once the editor has closed.
  QTimer::singleShot(0, ImageEnFolderMView1, [this, target] {
    ImageEnFolderMView1->refresh();
    ImageEnFolderMView1->setCurrentRow(ImageEnFolderMView1->thumbnailModel()->rowOf(target));
  });
  return target;
}

void SamplesPanel::btnImportSampleClick() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  // Cancelling the prompt returns no value and ends the import.
  const std::optional<QString> typed =
      prompter().inputText(TranslateText("New Sample"),
                           TranslateText("Current variant of the project will be saved as a new sample.") + "\n" +
                               TranslateText("Specify its name:"),
                           QString());
  if (!typed) return;
  const QString extension = QStringLiteral(".") + kSampleProjectExtension;
  // The name is checked together with the project extension it will get.
  const NameCheck check = checkName(*typed, extension);
  if (check.problem == NameProblem::Empty) return;
  if (check.problem == NameProblem::Invalid) {
    warn(invalidNameWarning());
    return;
  }
  QString folder = chosenFolder();
  if (folder.isEmpty()) {
    // No category at all: the first one is made, never a sample in the root itself.
    const QString name = TranslateText("Samples");
    // The first category is named with the translated word "Samples".
    folder = library_.categoryFolder(name);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
      ShowTranslatedMessage(TranslateText("Unable to create directory for Samples:") + "\n" +
                                QDir(library_.root()).filePath(name),
                            MessageKind::Error, mbOK);
      return;
    }
    // The new category is loaded into the combo and chosen, so the saved sample shows up in the
    // grid.
    UpdateSamples();
    chooseCategory(name);
  }
  const QString target = QDir(folder).filePath(check.name + extension);
  // An existing file of the same name is never overwritten.
  if (QFileInfo::exists(target)) {
    warn(TranslateText("Sample with the same name already exists in this category. Please enter another name."));
    return;
  }
  // Only the active version goes into the sample project; a non-empty result is the error text to
  // show.
  const QString error = saveProjectFile(target, {&version->version()});
  if (!error.isEmpty()) {
    ShowTranslatedMessage(error, MessageKind::Error, mbOK);
    return;
  }
  UpdateSamples();
  // After the refill, the new sample is made current by its row.
  ImageEnFolderMView1->setCurrentRow(ImageEnFolderMView1->thumbnailModel()->rowOf(target));
}

void SamplesPanel::btnExportSampleClick() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  // In the order in which they were selected, as the selection list holds them.
  QStringList files;
  // Selected entries whose paths lie outside the library are left out.
  for (const QModelIndex& index : ImageEnFolderMView1->selectionModel()->selectedIndexes())
    if (const QString file = index.data(ThumbnailModel::PathRole).toString(); library_.holds(file)) files << file;
  // Each unreadable file gets a message of its own; files that no longer exist are skipped by
  // placeSamples and not reported.
  for (const QString& file : placeSamples(*version, files))
    ShowPlainMessage(TranslateText("Unable to open file:") + "\n" + file);
  emit workspace_.seams().CursorToolClick();
}

void SamplesPanel::btnRemoveSampleClick() {
  const QStringList files = ImageEnFolderMView1->selectedFiles();
  if (files.isEmpty()) return;
  // The question names the sample when there is only one, and gives the count otherwise, e.g.
  // "Remove the 3 selected samples?".
  const QString question =
      files.size() == 1
          ? formatText(TranslateText("Remove the sample \"%s\"?"), {QFileInfo(files.front()).completeBaseName()})
          : formatText(TranslateText("Remove the %d selected samples?"), {QString::number(files.size())});
  if (ShowTranslatedMessage(question, MessageKind::Confirmation, mbYes | mbCancel) != mbYes) return;
  // Entries the user chose not to delete stay on disk; the grid is refreshed either way.
  discard(files);
  ImageEnFolderMView1->refresh();
  updateEnabling();
  workspace_.UpdateButtonStatus();
}

bool SamplesPanel::discard(const QStringList& paths) {
  QStringList stuck;
  for (const QString& path : paths)
    if (library_.holds(path) && !moveToTrash(path)) stuck << path;
  if (stuck.isEmpty()) return true;
  QStringList names;
  for (const QString& path : stuck) names << QFileInfo(path).fileName();
  const QString question =
      formatText(TranslateText("The trash cannot take \"%s\". Delete it for good?"), {names.join(QStringLiteral("\", \""))});
  if (ShowTranslatedMessage(question, MessageKind::Confirmation, mbYes | mbCancel) != mbYes) return false;
  bool all = true;
  // A linked folder goes alone: what it points to is not the library's.
  for (const QString& path : stuck) {
    const QFileInfo entry(path);
    // The removal comes before && all, so it runs for every entry even after a failure; all ends
    // true only if each removal succeeded.
    all = (entry.isDir() && !entry.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path)) && all;
  }
  return all;
}

void SamplesPanel::btUpdateSamplesClick() {
  UpdateSamples();
  ImageEnFolderMView1->refresh();
  workspace_.UpdateButtonStatus();
}

// ---- Search ----

void SamplesPanel::btSearchSampleClick() {
  // Unchecking the button closes the search the same way Escape does.
  if (!btSearchSample->isChecked()) {
    endSearch();
    return;
  }
  {
    // The box is emptied with signals blocked, so opening the search leaves the grid's filter
    // untouched.
    const QSignalBlocker quiet(SearchBoxSamples);
    SearchBoxSamples->clear();
  }
  SearchBoxSamples->show();
  SearchBoxSamples->setFocus();
}

void SamplesPanel::SearchBoxSamplesChange() {
  // Text changes while the box is hidden are ignored; endSearch resets the filter itself.
  if (SearchBoxSamples->isHidden()) return;
  ImageEnFolderMView1->setNameFilter(SearchBoxSamples->text());
  updateEnabling();
  workspace_.UpdateButtonStatus();
}

void SamplesPanel::endSearch() {
  {
    // Blocked so that clearing the box does not run SearchBoxSamplesChange; the filter is reset
    // directly below.
    const QSignalBlocker quiet(SearchBoxSamples);
    SearchBoxSamples->clear();
  }
  SearchBoxSamples->hide();
  btSearchSample->setChecked(false);
  ImageEnFolderMView1->setNameFilter(QString());
  updateEnabling();
}

}  // namespace lumo
