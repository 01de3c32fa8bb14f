#pragma once
// Where the presets are kept: the names and the effect texts in two list files (line i
// of one belongs to line i of the other) and the names ticked last in a third. They are
// written to the user's application-data folder and read from there once the file that
// decides exists, otherwise from the presets delivered in the installation folder.
#include <optional>

#include <QString>
#include <QStringList>

namespace lumo {

inline constexpr char kPresetNamesFile[] = "presetsnames.dt";
inline constexpr char kPresetsDataFile[] = "presetsdata.dt";
inline constexpr char kSelectedPresetsFile[] = "selectedpresets.dt";

// The folder the preset files are written to: the application-data folder of Lumora.
QString presetsWriteFolder();
// The folder to read from: the application-data folder when `decidingFile` exists there,
// otherwise the installation folder.
QString presetsReadFolder(const char* decidingFile);

// The lines of `file` in `folder`; nothing when it is missing or unreadable.
std::optional<QStringList> readPresetFile(const QString& folder, const char* file);
// Writes `lines` to `file` in the application-data folder, which is made when missing.
// A failure is reported to the user.
void writePresetFile(const char* file, const QStringList& lines);

// The effect texts from the folder that "presetsdata.dt" decides; `data` keeps what it
// held when there is no such file.
void reloadPresetsData(QStringList& data);

// The photo the effect dialogs preview presets on.
QString presetPreviewImage();

}  // namespace lumo
