#pragma once
// The File menu's commands that create, save and export documents. The save-type
// commands leave their action's "Tag" at 1 when their save completed, 0 otherwise.
#include <vector>

#include <QObject>
#include <QString>

class QAction;

namespace lumo {

class LumoraMainForm;
class VersionView;
struct IOParams;

class FileCommands : public QObject {
  Q_OBJECT
 public:
  explicit FileCommands(LumoraMainForm& window);

  void ActionNewExecute();
  void ActionSaveExecute();
  void ActionSaveAsExecute();
  void ActionRewriteExecute();
  void ActionExportAsExecute();
  void ActionExportVersionsExecute();
  // Image files as new layers of the active version, a project's first version's layers
  // on top of them; one history step.
  void ActionOpenAndPlaceExecute();
  // A new document holding a copy of the active version alone.
  void ActionImageDuplicateExecute();

  // The format settings of the window from the active version's options, and back
  // into every version of the active tab.
  void SaveDialogParametersToVariables();
  void FormatVariablesToImageParameters();

 private:
  std::vector<VersionView*> versionsOfActiveTab() const;
  QAction* command(const char* name) const;
  bool writeProject(const QString& fileName);
  // Asks for the export target and its format options; empty when cancelled.
  QString askExportName(VersionView& active, bool confirmOverwrite, IOParams& options);
  bool exportVersion(VersionView& view, const QString& fileName);
  // Adds the layers `file` brings to `view`: its picture, or a project's first version.
  bool placeFile(VersionView& view, const QString& file);

  LumoraMainForm& window_;
};

// The largest new image: each side, and the pixel count (a 32-bit plane of this many
// pixels is a gigabyte).
inline constexpr int kMaxNewImageSide = 65535;
inline constexpr qint64 kMaxNewImagePixels = qint64(1) << 28;

// A filter of the "Caption|*.ext|Caption|*.ext" form as the file dialog takes it.
QString fileDialogFilter(const QString& pipeFilter);
// The extension (lower case, no dot) of an entry of a filter in the dialog's form.
QString filterExtension(const QString& dialogFilterEntry);
// The file name a version is exported under: the chosen name without its extension,
// "_", the version's name made safe for a file name, and the chosen extension.
QString variantFileName(const QString& chosen, const QString& versionName);
// `name` with every character a file name cannot hold (folder separators, < > : | ? *
// double quotes, control characters) replaced by "_".
QString safeFileNamePart(const QString& name);

}  // namespace lumo
