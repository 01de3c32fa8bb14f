/*
 * Carries out the File menu's commands on the workspace's active document. New validates the
 * new-image dialog's sizes. Save and Save As write the whole document as a project. Rewrite,
 * Export As and Export Versions flatten versions into image files. Open and Place imports files as
 * layers, and Duplicate starts a new document from one version. Before each save or export, the
 * window's format settings are pushed into every version's IO options; Export As and Export
 * Versions then copy the active version's options back into the settings. Each save-type command
 * first sets its action's Tag to 0 and raises it to 1 when its write completes.
 */
#include "filecommands/FileCommands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/Forms.h"
#include "core/MainActions.h"
#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "core/ProgramSeams.h"
#include "settings/MainSettings.h"
#include "settings/RecentFiles.h"
#include "document/Document.h"
#include "document/ProjectFile.h"
#include "engine/io/FileTypeRegistry.h"
#include "engine/io/ImageFile.h"
#include "engine/render/FlattenedCopy.h"
#include "filecommands/FormNewImage.h"
#include "filecommands/FormatOptionsDialog.h"
#include "filecommands/OpenCommand.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

constexpr char kProjectFilter[] = "LMRD - Lumora|*.lmrd";

// Stores the value as a dynamic property named "Tag", which Rewrite reads back from Export As.
void setTag(QAction* action, int tag) { action->setProperty("Tag", tag); }

void showError(const QString& text) { ShowTranslatedMessage(text, MessageKind::Error, mbOK); }

// "Width and height" as whole numbers, or -1 when the text is not one.
int parseSide(const QString& text) {
  bool ok = false;
  // Example: " 640 " trims to 640 and is returned; "0", "-5", "12.5", "abc" or anything above
  // kMaxNewImageSide give -1, and 64-bit parsing keeps long digit strings from wrapping before the
  // range check.
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok || value < 1 || value > kMaxNewImageSide) return -1;
  return int(value);
}

// The dialog's start: the remembered folder when it still exists, and the proposed name.
QString dialogStart(const QString& folder, const QString& documentName) {
  // Example: an existing folder "/photos" and document "/a/cat.lmrd" give "/photos/cat"; with an
  // empty or vanished folder only "cat" is proposed.
  const QString proposed = QFileInfo(documentName).completeBaseName();
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return QDir(folder).filePath(proposed);
  return proposed;
}

// The chosen name with the chosen filter's extension when the user typed none.
QString withExtension(const QString& chosen, const QString& filterEntry) {
  const QString extension = filterExtension(filterEntry);
  // Example: "shot" under an entry with "*.PNG" becomes "shot.png"; "shot.jpg" stays as typed
  // under that entry, and an entry without a "*.ext" pattern adds nothing.
  if (QFileInfo(chosen).suffix().isEmpty() && !extension.isEmpty()) return chosen + "." + extension;
  return chosen;
}

}  // namespace

QString filterExtension(const QString& entry) {
  // Only the first "*.ext" counts: "Images (*.JPG *.jpeg)" gives "jpg", while "*.*" matches
  // nothing because the extension must be letters or digits.
  static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
  const QRegularExpressionMatch match = pattern.match(entry);
  return match.hasMatch() ? match.captured(1).toLower() : QString();
}

QString safeFileNamePart(const QString& name) {
  QString safe = name;
  // Only code points below 32 and the nine listed characters change, so the length is kept: "Crop:
  // 1/2" becomes "Crop_ 1_2".
  for (QChar& c : safe)
    if (c.unicode() < 32 || QStringLiteral("<>:/\\|?*\"").contains(c)) c = '_';
  return safe;
}

QString variantFileName(const QString& chosen, const QString& versionName) {
  const QFileInfo file(chosen);
  const QString suffix = file.suffix();
  // The base is the file name minus its last suffix and dot: "/out/shot.png" with version "Crop 1"
  // gives "/out/shot_Crop 1.png", and "/out/shot" gives "/out/shot_Crop 1".
  const QString base = suffix.isEmpty() ? file.fileName() : file.fileName().chopped(suffix.size() + 1);
  QString name = base + "_" + safeFileNamePart(versionName);
  if (!suffix.isEmpty()) name += "." + suffix;
  return file.dir().filePath(name);
}

FileCommands::FileCommands(Workspace& workspace, QObject* parent) : QObject(parent), workspace_(workspace) {}

QAction* FileCommands::command(const char* name) const { return workspace_.actions().action(name); }

const std::vector<VersionModel*>& FileCommands::versionsOfActiveTab() const {
  // A static, so the returned reference stays valid when no document is active and callers' loops
  // run zero times.
  static const std::vector<VersionModel*> none;
  const Document* active = workspace_.activeDocument();
  return active ? active->versions() : none;
}

// ---- Format settings ----

void FileCommands::SaveDialogParametersToVariables() {
  const VersionModel* active = workspace_.activeVersion();
  if (!active) return;
  const IOParams& io = active->version().IO;
  MainSettings& s = workspace_.settings();
  // Only these five fields travel between settings and versions; the enums are kept in the
  // settings as ints and cast back below.
  s.fJPEG_Quality = io.JPEG_Quality;
  s.fBMP_Compression = int(io.BMP_Compression);
  s.fPNG_Compression = io.PNG_Compression;
  s.fJ2000_Rate = io.J2000_Rate;
  s.fPCX_Compression = int(io.PCX_Compression);
}

void FileCommands::FormatVariablesToImageParameters() {
  const MainSettings& s = workspace_.settings();
  // Every version of the active tab gets the same five values, overwriting its own; with no active
  // document nothing changes.
  for (VersionModel* version : versionsOfActiveTab()) {
    IOParams& io = version->version().IO;
    io.JPEG_Quality = s.fJPEG_Quality;
    io.BMP_Compression = BmpCompression(s.fBMP_Compression);
    io.PNG_Compression = s.fPNG_Compression;
    io.J2000_Rate = s.fJ2000_Rate;
    io.PCX_Compression = PcxCompression(s.fPCX_Compression);
  }
}

// ---- New ----

void FileCommands::ActionNewExecute() {
  MainSettings& s = workspace_.settings();
  TFormNewImage& form = *workspace_.forms().FormNewImage;
  form.setValues(TranslateText("New"), s.fNewImageWidth, s.fNewImageHeight, s.fNewImageBodyType,
                 s.fNewImageCustomBodyColor);
  // A cancelled dialog leaves the settings untouched.
  if (prompter().execDialog(form) != QDialog::Accepted) return;
  const int width = parseSide(form.widthText()), height = parseSide(form.heightText());
  // A side that fails parseSide stops here, before anything is remembered.
  if (width < 0 || height < 0) {
    showError(formatText(TranslateText("Width and height must be whole numbers from 1 to %s."),
                         {QString::number(kMaxNewImageSide)}));
    return;
  }
  // Each side can pass alone while the product exceeds kMaxNewImagePixels; multiplying in qint64
  // keeps it from overflowing int.
  if (qint64(width) * height > kMaxNewImagePixels) {
    showError(formatText(TranslateText("An image of %s x %s pixels is too large."),
                         {QString::number(width), QString::number(height)}));
    return;
  }
  // Only a size that passed both checks becomes next time's default, together with the chosen
  // body.
  s.fNewImageWidth = width;
  s.fNewImageHeight = height;
  s.fNewImageBodyType = form.bodyType();
  s.fNewImageCustomBodyColor = form.customColor();
  workspace_.CreateEditorTab(form.title(), true, width, height, s.fNewImageBodyType, s.fNewImageCustomBodyColor);
}

// ---- Projects ----

bool FileCommands::writeProject(const QString& fileName) {
  Document* document = workspace_.activeDocument();
  std::vector<const Version*> versions;
  for (const VersionModel* version : document->versions()) versions.push_back(&version->version());
  // The writer reports each version's progress; the bar is repainted as it goes.
  const QString error = saveProjectFile(fileName, versions, [this](int percent) { workspace_.setProgress(percent, 100); });
  // The bar is cleared whether the write succeeded or not.
  workspace_.setProgress(0, 100);
  if (!error.isEmpty()) {
    showError(error);
    return false;
  }
  // The document is the project it was saved as from now on.
  for (VersionModel* version : document->versions()) {
    // Every version now names this project file, so when the name ends in ".lmrd" a later Save
    // writes straight to it.
    version->version().IO.FileName = fileName;
    version->version().IO.FileType = FileTypeCode::LMRD;
  }
  document->setTheFileName(fileName);
  document->setHoldsWholeFile(true);
  document->setUnmodified();
  workspace_.UpdateActiveTabAndRewriteMenuItem();
  return true;
}

void FileCommands::ActionSaveExecute() {
  QAction* save = command("ActionSave");
  // Cleared first, so every early return or failed write leaves 0.
  setTag(save, 0);
  const Document* active = workspace_.activeDocument();
  if (!active) return;
  // The window's format settings go into each version so the project stores them.
  FormatVariablesToImageParameters();
  // Only the exact extension counts: any other spelling is saved under a new name, and so
  // is a document that does not hold its whole file.
  if (!active->holdsWholeFile() || !active->TheFileName().endsWith(QLatin1String(".lmrd"))) {
    ActionSaveAsExecute();
    return;
  }
  if (writeProject(active->TheFileName())) setTag(save, 1);
}

void FileCommands::ActionSaveAsExecute() {
  QAction* saveAs = command("ActionSaveAs");
  setTag(saveAs, 0);
  const Document* active = workspace_.activeDocument();
  if (!active) return;
  FormatVariablesToImageParameters();
  MainSettings& s = workspace_.settings();
  const QString filter = fileDialogFilter(QString::fromLatin1(kProjectFilter));
  QString chosenFilter = filter;
  QString name = prompter().saveFileName(TranslateText("Save As"), dialogStart(s.fSaveFile_RecentFolder, active->TheFileName()),
                                         filter, &chosenFilter);
  if (name.isEmpty()) return;
  name = withExtension(name, chosenFilter);
  // The folder is remembered even if the write that follows fails.
  s.fSaveFile_RecentFolder = QFileInfo(name).absolutePath();
  if (!writeProject(name)) return;
  setTag(saveAs, 1);
  // Save's Tag is raised too, since Save hands over to this command when it has no project to
  // write to.
  setTag(command("ActionSave"), 1);
  workspace_.recentFiles().UpdateRecenttems(name);
  workspace_.rebuildRecentMenu();
}

// ---- Image files ----

bool FileCommands::exportVersion(const VersionModel& version, const QString& fileName) {
  // All layers are merged into one bitmap; a null result is reported as an empty image without
  // calling the codec.
  const Bitmap flat = flattenedCopy(version.layers());
  QString error;
  if (flat.isNull()) {
    error = TranslateText("The image is empty.");
  } else {
    // The codec reports its rows; the bar is repainted as it goes.
    const ImageProgressScope reporting(barProgress());
    const bool saved = saveImageFile(fileName, flat, version.version().IO, &error);
    // Cleared once the scope's reporting ends, whether saving worked or not.
    workspace_.setProgress(0, 100);
    if (saved) return true;
  }
  showError(TranslateText("Unable to save file:") + "\n" + fileName + "\n" + error);
  return false;
}

void FileCommands::ActionRewriteExecute() {
  QAction* rewrite = command("ActionRewrite");
  setTag(rewrite, 0);
  const Document* document = workspace_.activeDocument();
  if (!document) return;
  FormatVariablesToImageParameters();
  const QString suffix = QFileInfo(document->TheFileName()).suffix();
  // Rewrite writes only image files: no extension, or exactly "lmrd", returns with Tag 0.
  if (suffix.isEmpty() || suffix == QLatin1String("lmrd")) return;
  // A damaged picture is never written over its file without the user choosing it.
  if (!document->holdsWholeFile()) {
    ActionExportAsExecute();
    // Rewrite's outcome is whatever Export As reported.
    setTag(rewrite, command("ActionExportAs")->property("Tag").toInt());
    return;
  }
  // Only the current version is flattened and written over the document's own file.
  if (exportVersion(*document->current(), document->TheFileName())) setTag(rewrite, 1);
}

void FileCommands::ExportChoice::applyTo(IOParams& params) const {
  // Without an options page the parameters stay as they were.
  if (options) options->apply(params);
}

FileCommands::ExportChoice FileCommands::askExportName(const VersionModel& active, bool confirmOverwrite) {
  MainSettings& s = workspace_.settings();
  const QString filter = fileDialogFilter(exportDialogFilter());
  // The dialog shows the type exported last.
  const QStringList entries = filter.split(";;");
  // Example: a remembered ".JPG" lowers to ".jpg" and preselects the entry with "*.jpg"; with
  // several matches the last wins, with none the first stays chosen.
  QString chosenFilter = entries.value(0);
  for (const QString& entry : entries)
    if ("." + filterExtension(entry) == s.fSaveFile_RecentExtension.toLower()) chosenFilter = entry;
  QString name = prompter().saveFileName(TranslateText("Export As"), dialogStart(s.fSaveFile_RecentFolder, active.document()->TheFileName()),
                                         filter, &chosenFilter, confirmOverwrite);
  if (name.isEmpty()) return {};
  name = withExtension(name, chosenFilter);
  const FileTypeInfo* type = fileTypeOfFileName(name);
  // The type comes from the final name, so a typed extension overrides the chosen filter; unknown,
  // read-only and project types are refused.
  if (!type || !type->writes || type->code == FileTypeCode::LMRD) {
    showError(formatText(TranslateText("Files of the type \"%s\" cannot be written."), {QFileInfo(name).suffix()}));
    return {};
  }
  ExportChoice choice;
  if (FormatOptionsDialog::hasOptions(*type)) {
    choice.options = std::make_unique<FormatOptionsDialog>(*type, active.version().IO, workspace_.window());
    // Cancelling the options page drops the whole export; the dialog is kept in the choice so
    // applyTo can read its controls later.
    if (prompter().execDialog(*choice.options) != QDialog::Accepted) return {};
  }
  // Folder and extension are remembered only once a name and its options are settled.
  s.fSaveFile_RecentFolder = QFileInfo(name).absolutePath();
  s.fSaveFile_RecentExtension = "." + QFileInfo(name).suffix();
  choice.fileName = name;
  return choice;
}

void FileCommands::ActionExportAsExecute() {
  QAction* exportAs = command("ActionExportAs");
  setTag(exportAs, 0);
  const VersionModel* active = workspace_.activeVersion();
  if (!active) return;
  FormatVariablesToImageParameters();
  // true makes the save dialog confirm overwriting; Export Versions passes false because it asks
  // per file.
  const ExportChoice choice = askExportName(*active, true);
  if (choice.fileName.isEmpty()) return;
  // The options chosen for the export hold for every version from now on; everything
  // else (metadata, size) stays each version's own.
  for (VersionModel* version : versionsOfActiveTab()) choice.applyTo(version->version().IO);
  if (exportVersion(*active, choice.fileName)) setTag(exportAs, 1);
  // The active version's options, now with the chosen ones, become the settings and are stored
  // even when the write failed.
  SaveDialogParametersToVariables();
  workspace_.SaveSettingsInRegistry();
}

void FileCommands::ActionExportVersionsExecute() {
  QAction* exportVersions = command("ActionExportVersions");
  setTag(exportVersions, 0);
  const VersionModel* active = workspace_.activeVersion();
  if (!active) return;
  FormatVariablesToImageParameters();
  const ExportChoice choice = askExportName(*active, false);
  if (!choice.fileName.isEmpty()) {
    bool complete = true;
    for (VersionModel* version : versionsOfActiveTab()) {
      choice.applyTo(version->version().IO);
      // Example: "shot.png" and a version named "Original" give "shot_Original.png" beside it.
      const QString target = variantFileName(choice.fileName, version->VersionName());
      if (QFileInfo::exists(target)) {
        const QString question = formatText(TranslateText("File \"%s\" already exists. Rewrite?"),
                                            {QFileInfo(target).fileName()});
        // Declining skips only this version; the loop goes on and complete stays as it was.
        if (ShowTranslatedMessage(question, MessageKind::Confirmation, mbYes | mbNo) != mbYes) continue;
      }
      // The first failed write ends the loop with Tag 0; files already written stay.
      if (!exportVersion(*version, target)) {
        complete = false;
        break;
      }
    }
    if (complete) setTag(exportVersions, 1);
  }
  // Runs even when the name dialog was cancelled.
  SaveDialogParametersToVariables();
  workspace_.SaveSettingsInRegistry();
}

// ---- Open and place ----

void FileCommands::ActionOpenAndPlaceExecute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  const QString folder = openStartFolder(workspace_.settings().fOpenFile_RecentFolder);
  const QStringList files =
      prompter().openFileNames(TranslateText("Open and Place"), folder, fileDialogFilter(openDialogFilter()));
  if (files.isEmpty()) return;
  // The whole import is one step.
  History::Transaction change = version->begin(TranslateText("Import layer"), StepKind::Stack);
  LayerStack& layers = version->layers();
  // A file that cannot be read is reported and skipped; the rest are still placed and the step is
  // committed.
  for (const QString& file : files)
    if (!placeFile(layers, version->version().IO, file))
      ShowPlainMessage(TranslateText("Unable to open file:") + "\n" + file);
  // No layer is left selected in the committed step.
  layers.deselectAll();
  change.commit();
  emit workspace_.seams().CursorToolClick();
}

bool FileCommands::placeFile(LayerStack& layers, const IOParams& params, const QString& file) {
  // Projects are recognised by extension in any case; taking index 0 repeatedly moves the first
  // version's layers over in their order, and other versions are left behind.
  if (QFileInfo(file).suffix().compare(QLatin1String("lmrd"), Qt::CaseInsensitive) == 0) {
    ProjectLoadOptions options;
    options.params = params;
    ProjectLoadResult project = loadProjectFile(file, options);
    if (project.versions.empty()) return false;
    LayerStack& placed = project.versions.front().Layers;
    while (!placed.isEmpty()) layers.add(placed.take(0));
    return true;
  }
  auto layer = std::make_unique<ImageLayer>();
  // The loader gets a copy, so what it writes into the parameters never reaches the version's IO.
  IOParams read = params;
  bool loaded;
  {
    // The block ends progress reporting before the bar is cleared.
    const ImageProgressScope reporting(barProgress());
    loaded = loadImageFile(file, layer->bitmap, read, nullptr);
  }
  workspace_.setProgress(0, 100);
  if (!loaded) return false;
  // Size and name come from the decoded bitmap and the file's base name; the pixel format is
  // checked once the layer has an index.
  layer->Width = layer->bitmap.width();
  layer->Height = layer->bitmap.height();
  layer->fName = QFileInfo(file).completeBaseName();
  const int index = layers.add(std::move(layer));
  CheckAndCorrectPixelFormatOfLayer(layers, index);
  return true;
}

ImageProgressFn FileCommands::barProgress() {
  return [this](int percent) {
    workspace_.setProgress(percent, 100);
    // Returns true on every call.
    return true;
  };
}

// ---- Duplicate ----

void FileCommands::ActionImageDuplicateExecute() {
  const Document* source = workspace_.activeDocument();
  if (!source) return;
  // The copy is taken before the new tab changes which version is active.
  Version copy = source->current()->version();
  // The copy is renamed, whatever the source version was called.
  copy.VersionName = TranslateText("Original");
  std::vector<Version> versions;
  versions.push_back(std::move(copy));
  // A new document: named after the source, without a file, so saving asks for one.
  workspace_.openDocument(QFileInfo(source->TheFileName()).completeBaseName(), std::move(versions));
}

}  // namespace lumo
