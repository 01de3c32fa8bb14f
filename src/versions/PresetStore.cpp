/*
 * Reads and writes the preset list files.
 */
#include "versions/PresetStore.h"

#include <QFileInfo>

#include "core/Prompter.h"
#include "platform/UserFolders.h"
#include "settings/TextLines.h"
#include "settings/Translation.h"

namespace lumo {

QString presetsWriteFolder() { return applicationDataFolder() + "/Lumora"; }

QString presetsReadFolder(const char* decidingFile) {
  const QString own = presetsWriteFolder();
  // Once the user's copy of the deciding file exists, all reads come from the user's folder, even
  // for files not yet saved there.
  return QFileInfo::exists(own + '/' + decidingFile) ? own : installationFolder();
}

std::optional<QStringList> readPresetFile(const QString& folder, const char* file) {
  return readTextLines(folder + '/' + file);
}

void writePresetFile(const char* file, const QStringList& lines) {
  const QString path = presetsWriteFolder() + '/' + file;
  if (!writeTextLines(path, lines))
    ShowTranslatedMessage(TranslateText("Unable to save file:") + "\n" + path, MessageKind::Error, mbOK);
}

void reloadPresetsData(QStringList& data) {
  // A missing or unreadable file leaves `data` unchanged.
  if (std::optional<QStringList> lines = readPresetFile(presetsReadFolder(kPresetsDataFile), kPresetsDataFile))
    data = std::move(*lines);
}

QString presetPreviewImage() { return installationFolder() + "/examples/photo.jpg"; }

}  // namespace lumo
