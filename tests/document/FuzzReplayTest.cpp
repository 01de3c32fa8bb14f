// The fuzzer's seeds and every input kept from fuzzing go through the reader on each
// test run, so a fixed crash stays fixed.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>

#include "EffectTextFuzz.h"
#include "ImageReaderFuzz.h"
#include "PlugInReplyFuzz.h"
#include "ProjectReaderFuzz.h"
#include "RecoveryInfoFuzz.h"
#include "ProjectThumbnailFuzz.h"
#include "ReleasePageFuzz.h"
#include "SeedProjects.h"
#include "commands/plugins/PlugInReply.h"
#include "document/ProjectFile.h"
#include "engine/effects/ImageEffect.h"
#include "engine/effects/OtherEffects.h"

namespace lumo {
namespace {

// Each seed project must load whole with at least one version before it goes, unchanged, through
// the reader and thumbnail targets.
TEST(FuzzReplay, WriterSeedsReadBackWhole) {
  for (const auto& [name, bytes] : makeSeedProjects()) {
    SCOPED_TRACE(name);
    const ProjectLoadResult r = loadProjectFromBytes(bytes.data(), bytes.size(), QStringLiteral("seed.lmrd"));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_FALSE(r.versions.empty());
    fuzzProjectReader(bytes.data(), bytes.size());
    fuzzProjectThumbnail(bytes.data(), bytes.size());
  }
}

TEST(FuzzReplay, EverySeedTruncatedOrFlippedStaysSafe) {
  for (const auto& [name, bytes] : makeSeedProjects()) {
    SCOPED_TRACE(name);
    // Prefixes at a step of 1 + size / 97, starting from the empty input. With 10 000 bytes the
    // step is 104, which gives 97 prefixes and never the whole file.
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 97) {
      fuzzProjectReader(bytes.data(), cut);
      fuzzProjectThumbnail(bytes.data(), cut);
    }
    std::vector<uint8_t> flipped = bytes;
    for (size_t i = 0; i < flipped.size(); i += 1 + flipped.size() / 61) {
      // Flips are not undone, so each call also sees every byte flipped before it.
      flipped[i] ^= 0xA5;
      fuzzProjectReader(flipped.data(), flipped.size());
      fuzzProjectThumbnail(flipped.data(), flipped.size());
    }
  }
}

TEST(FuzzReplay, ImageSeedsDecodeAndSurviveDamage) {
  const auto seeds = makeSeedImages();
  EXPECT_GE(seeds.size(), 12u);  // three pictures in each of the four formats
  for (const auto& [name, bytes] : seeds) {
    SCOPED_TRACE(name);
    // Each seed whole first, then cut and flipped in the same way as the project seeds.
    fuzzImageReaders(bytes.data(), bytes.size());
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 53) fuzzImageReaders(bytes.data(), cut);
    std::vector<uint8_t> flipped = bytes;
    for (size_t i = 0; i < flipped.size(); i += 1 + flipped.size() / 41) {
      flipped[i] ^= 0x5A;
      fuzzImageReaders(flipped.data(), flipped.size());
    }
  }
}

TEST(FuzzReplay, EffectTextSeedsApplyToEveryPicture) {
  const auto seeds = makeSeedEffectTexts();
  QFile presets(QStringLiteral(LUMO_SOURCE_DIR "/data/presetsdata.dt"));
  ASSERT_TRUE(presets.open(QIODevice::ReadOnly));
  // One preset per line; trimming keeps a final line end from counting as an empty line.
  const qsizetype presetCount = presets.readAll().trimmed().split('\n').size();
  // Two texts per kind, one per method of the effects page, two of every method at once.
  ASSERT_EQ(seeds.size(), size_t(2 * 23 + otherEffects().size() + 2 + presetCount));
  for (const auto& [name, bytes] : seeds) {
    SCOPED_TRACE(name);
    // The seed's first line is the effect text; the C locale makes its numbers parse the same
    // whatever the system locale.
    const auto lineEnd = std::find(bytes.begin(), bytes.end(), uint8_t('\n'));
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), lineEnd - bytes.begin());
    EXPECT_TRUE(isEffectKind(ImageEffect::fromText(line, QLocale::c()).kind)) << line.toStdString();
    fuzzEffectText(bytes.data(), bytes.size());
    // The same text on a 1 x 1 picture.
    fuzzEffectText(bytes.data(), size_t(lineEnd - bytes.begin()));
  }
}

TEST(FuzzReplay, PlugInReplySeedsKeepTheRulesCutOrFlipped) {
  const auto seeds = makeSeedPlugInReplies();
  ASSERT_GE(seeds.size(), 10u);
  int done = 0;
  for (const auto& [name, bytes] : seeds) {
    SCOPED_TRACE(name);
    // Counts the seeds whose reply reads back with status Done.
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
}

TEST(FuzzReplay, KeptCorpus) {
  // Each kept folder with the target that replays it. The folders must exist, so a moved corpus
  // fails the test instead of replaying nothing.
  const std::pair<const char*, void (*)(const uint8_t*, size_t)> targets[] = {
      {LUMO_SOURCE_DIR "/fuzz/corpus/project_reader", fuzzProjectReader},
      {LUMO_SOURCE_DIR "/fuzz/corpus/project_thumbnail", fuzzProjectThumbnail},
      {LUMO_SOURCE_DIR "/fuzz/corpus/image_reader", fuzzImageReaders},
      {LUMO_SOURCE_DIR "/fuzz/corpus/effect_text", fuzzEffectText},
      {LUMO_SOURCE_DIR "/fuzz/corpus/release_page", fuzzReleasePages},
      {LUMO_SOURCE_DIR "/fuzz/corpus/plugin_reply", fuzzPlugInReply},
      {LUMO_SOURCE_DIR "/fuzz/corpus/recovery_info", fuzzRecoveryInfo}};
  for (const auto& [folder, run] : targets) {
    const QDir dir(QString::fromLatin1(folder));
    ASSERT_TRUE(dir.exists()) << folder;
    for (const QString& entry : dir.entryList(QDir::Files)) {
      QFile f(dir.filePath(entry));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray bytes = f.readAll();
      run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
  }
}

}  // namespace
}  // namespace lumo
