#pragma once
// The documents data folder and its four sub-folders. At the first start each missing
// sub-folder is filled with a copy of the folder of the same name delivered beside the
// executable; an existing one is never touched, so the user's changes survive.
#include <QString>
#include <QStringList>

namespace lumo {

struct DataFolders {
  QString documents;  // ".../Lumora"
  QString brushTextures, filters, samples, colors;
  bool available = false;  // the documents data folder exists
};

// "filters_x64" in a 64-bit build, "filters_x32" in a 32-bit one.
QString filtersFolderName();

// Makes `documentsFolder`/Lumora and copies the missing sub-folders from
// `installationFolder`. When the folder cannot be made, `error` receives the folder's
// path and the result is not available.
DataFolders setUpDataFolders(const QString& documentsFolder, const QString& installationFolder,
                             QString* failedFolder = nullptr);

// Copies `from` into `to` with all files and sub-folders; false when something could
// not be copied (what could be copied stays).
bool copyFolder(const QString& from, const QString& to);

}  // namespace lumo
