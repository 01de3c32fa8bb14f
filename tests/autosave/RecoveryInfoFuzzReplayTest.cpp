// The recovery info fuzzer's seeds, cut short and flipped, and every input kept from
// fuzzing go through the reader on each test run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "RecoveryInfoFuzz.h"
#include "autosave/RecoveryInfo.h"

namespace lumo {
namespace {

TEST(RecoveryInfoFuzzReplay, SeedsReadBackAndSurviveDamage) {
  for (const auto& [name, bytes] : makeSeedRecoveryInfos()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(readRecoveryInfo(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))));
    for (size_t cut = 0; cut <= bytes.size(); ++cut) fuzzRecoveryInfo(bytes.data(), cut);
    std::vector<uint8_t> flipped = bytes;
    for (size_t i = 0; i < flipped.size(); ++i) {
      flipped[i] ^= 0x25;
      fuzzRecoveryInfo(flipped.data(), flipped.size());
    }
  }
}

TEST(RecoveryInfoFuzzReplay, KeptCorpus) {
  const QDir dir(QStringLiteral(LUMO_SOURCE_DIR "/fuzz/corpus/recovery_info"));
  ASSERT_TRUE(dir.exists());
  for (const QString& entry : dir.entryList(QDir::Files)) {
    QFile f(dir.filePath(entry));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    fuzzRecoveryInfo(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
  }
}

}  // namespace
}  // namespace lumo
