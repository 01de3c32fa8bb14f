// install_probe: copied into an installed tree's bin/ by the tests, it reports what a
// program there finds.
//   install_probe translate CODE TEXT   the delivered data folder, then TEXT in language CODE
//   install_probe mime FILE             the file type and its icon, by the desktop's database
#include <cstdio>
#include <cstring>

#include <QCoreApplication>
#include <QMimeDatabase>

#include "platform/UserFolders.h"
#include "settings/Translation.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "translate") == 0) {
    lumo::LoadTranslationTable(lumo::installationFolder(), QString::fromLocal8Bit(argv[2]));
    std::printf("%s\n%s\n", qPrintable(lumo::installationFolder()),
                qPrintable(lumo::TranslateText(QString::fromLocal8Bit(argv[3]))));
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "mime") == 0) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromLocal8Bit(argv[2]));
    std::printf("%s %s\n", qPrintable(type.name()), qPrintable(type.iconName()));
    return 0;
  }
  std::fputs("usage: install_probe translate CODE TEXT | mime FILE\n", stderr);
  return 2;
}
