// The recovery info fuzzer's seeds, whole, cut short and flipped, go through the reader
// on each test run (the inputs kept from fuzzing are replayed with the others').
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lumo
