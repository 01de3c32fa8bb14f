#pragma once
// The folders the program keeps its files in. Tests point them at a folder of their own
// with setUserFoldersRoot, so nothing of the user's is touched.
#include <QString>

namespace lumo {

// The user's Documents folder (the documents data folder lives in it).
QString documentsFolder();
// The user's Pictures folder (where browsing for photos starts when nothing else is known).
QString picturesFolder();
// The user's application-data folder (recent files, presets, batch settings live in it).
QString applicationDataFolder();
// The folder of the delivered files (translations, examples, the first content of the
// data folders): deliveredDataFolder of the executable's folder.
QString installationFolder();
// The folder of the program's own helper programs: installed, beside the delivered filter
// plug-ins (bin/../lib/<multiarch>/lumora); in the build folder, beside the executable.
QString helperProgramsFolder();
// Installed, the delivered files sit in the data folder the installation keeps at a fixed
// place from its programs (bin/../share/lumora); in the build folder, beside the
// executable. The first of the two that exists for a program in `programFolder`.
QString deliveredDataFolder(const QString& programFolder);
// A folder of this user alone for temporary files (mode 0700), made when missing; the
// image library keeps its scratch files there, so the clean-up at exit never sees
// another user's files.
QString privateTemporaryFolder();

// Redirects the user folders below `root` (documents, pictures, appdata, temp); the installation
// folder moves only when `installation` is given. An empty root restores the real ones.
void setUserFoldersRoot(const QString& root, const QString& installation = QString());

}  // namespace lumo
