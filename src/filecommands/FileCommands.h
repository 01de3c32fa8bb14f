#pragma once
// The File menu's commands that create, save and export documents. The save-type
// commands leave their action's "Tag" at 1 when their save completed, 0 otherwise.
#include <memory>
#include <vector>

#include "core/ImageLimits.h"
#include "engine/io/ImageProgress.h"
#include "engine/layers/LayerStack.h"
#include "filecommands/FormatOptionsDialog.h"

#include <QObject>
#include <QString>

class QAction;

namespace lumo {

class VersionModel;
class Workspace;

class FileCommands : public QObject {
  Q_OBJECT
 public:
  FileCommands(Workspace& workspace, QObject* parent);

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
  const std::vector<VersionModel*>& versionsOfActiveTab() const;
  QAction* command(const char* name) const;
  bool writeProject(const QString& fileName);
  // The export target the user chose (empty when cancelled) and the page of format
  // options answered for its type (none when the type has no options).
  struct ExportChoice {
    QString fileName;
    std::unique_ptr<FormatOptionsDialog> options;
    // Sets the options the user chose in `params`, leaving every other field.
    void applyTo(IOParams& params) const;
  };
  ExportChoice askExportName(const VersionModel& active, bool confirmOverwrite);
  bool exportVersion(const VersionModel& version, const QString& fileName);
  // Adds the layers `file` brings to `layers`, read with `params`: its picture, or a
  // project's first version.
  bool placeFile(LayerStack& layers, const IOParams& params, const QString& file);
  // Shows a codec's percentages on the progress bar, which is repainted at once.
  ImageProgressFn barProgress();

  Workspace& workspace_;
};

// The extension (lower case, no dot) of an entry of a filter in the dialog's form.
QString filterExtension(const QString& dialogFilterEntry);
// The file name a version is exported under: the chosen name without its extension,
// "_", the version's name made safe for a file name, and the chosen extension.
QString variantFileName(const QString& chosen, const QString& versionName);
// `name` with every character a file name cannot hold (folder separators, < > : | ? *
// double quotes, control characters) replaced by "_".
QString safeFileNamePart(const QString& name);

}  // namespace lumo
