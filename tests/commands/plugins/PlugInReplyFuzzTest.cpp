// The fuzzer's seeds of the plug-in header, cut and flipped, and every input kept from
// fuzzing go through the editor's reading on each run, so a fixed fault stays fixed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "PlugInReplyFuzz.h"
#include "commands/plugins/PlugInReply.h"

namespace lumo {
namespace {

TEST(FuzzReplay, PlugInReplySeedsAndKeptInputsKeepTheRules) {
  const auto seeds = makeSeedPlugInReplies();
  ASSERT_GE(seeds.size(), 10u);
  int done = 0;
  for (const auto& [name, bytes] : seeds) {
    SCOPED_TRACE(name);
    done += readReply(bytes.data(), bytes.size()).status == exchange::Done;
    fuzzPlugInReply(bytes.data(), bytes.size());
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 97) fuzzPlugInReply(bytes.data(), cut);
    std::vector<uint8_t> flipped = bytes;
    for (size_t i = 0; i < flipped.size(); i += 1 + flipped.size() / 89) {
      flipped[i] ^= 0xA5;
      fuzzPlugInReply(flipped.data(), flipped.size());
    }
  }
  EXPECT_GE(done, 3);  // the described plug-ins that keep the rules, and the filter that ran
  const QDir kept(QStringLiteral(LUMO_SOURCE_DIR "/fuzz/corpus/plugin_reply"));
  for (const QString& entry : kept.entryList(QDir::Files)) {
    QFile file(kept.filePath(entry));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    fuzzPlugInReply(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
  }
}

}  // namespace
}  // namespace lumo
