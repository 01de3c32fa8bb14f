#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/UserFolders.h"

namespace lumo {
namespace {

// Installed, the data lies at a fixed place from bin/; in the build folder, beside the
// executable. Anything else at the installed place (a file, nothing) means the latter.
TEST(UserFolders, DeliveredDataFolderOfAnInstalledOrABuiltProgram) {
  QTemporaryDir root;
  const QDir prefix(root.path());
  const QString bin = prefix.filePath("bin"), installed = QDir::cleanPath(bin + "/" LUMO_DATA_FROM_BIN);
  ASSERT_TRUE(prefix.mkpath("bin"));
  EXPECT_EQ(deliveredDataFolder(bin), bin);

  ASSERT_TRUE(QDir().mkpath(QFileInfo(installed).path()));
  QFile notAFolder(installed);
  ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
  notAFolder.close();
  EXPECT_EQ(deliveredDataFolder(bin), bin);

  ASSERT_TRUE(QFile::remove(installed));
  ASSERT_TRUE(QDir().mkpath(installed));
  EXPECT_EQ(deliveredDataFolder(bin), installed);
}

}  // namespace
}  // namespace lumo
