// The two pages the update check reads from the makers' server, and release numbers.
#include <gtest/gtest.h>

#include "ReleasePageFuzz.h"
#include "update/ReleasePage.h"

namespace lumo {
namespace {

// Sixty-four hexadecimal digits, the length a SHA-256 digest takes on the page's second line.
const QByteArray kDigest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

TEST(ReleasePage, ReadsTwoNumbersAroundTheFirstSlash) {
  struct Case {
    QByteArray page;
    std::optional<std::pair<int, int>> releases;
  } cases[] = {
      {"16/15\n" + kDigest + "\n", std::pair(16, 15)},
      {"20/16\r\n\r\n", std::pair(20, 16)},
      {"\xEF\xBB\xBF" "105/99\nx\nmore lines\n", std::pair(105, 99)},
      {" 16 / 15 \nx", std::pair(16, 15)},
      {"16-15\n" + kDigest, std::nullopt},      // no slash
      {"16/15", std::nullopt},                  // one line
      {"16/15\n", std::nullopt},                // still one line
      {"16/15/14\nx", std::nullopt},            // "15/14" is not a number
      {"abc/15\nx", std::nullopt},
      {"16/\nx", std::nullopt},
      {"99999999999/15\nx", std::nullopt},      // does not fit
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page.toStdString());
    const std::optional<ReleasePage> page = readReleasePage(c.page);
    ASSERT_EQ(page.has_value(), c.releases.has_value());
    // ASSERT_EQ ends the whole test on a mismatch, so the pair is compared only when both sides
    // have one.
    if (page) EXPECT_EQ(std::pair(page->newest, page->oldest), *c.releases);
  }
}

TEST(ReleasePage, TakesTheDigestFromLineTwo) {
  // fromHex turns the 64 digits into 32 bytes; as the cases show, digits padded with whitespace or
  // followed by a file name are read, and anything else leaves the digest empty.
  const QByteArray bytes = QByteArray::fromHex(kDigest);
  struct Case {
    QByteArray line2;
    QByteArray digest;
  } cases[] = {
      {kDigest, bytes},
      {kDigest.toUpper(), bytes},
      {kDigest + "  lumo-setup.deb", bytes},  // as checksum tools print it
      {"\t" + kDigest + "\t", bytes},
      {"", {}},
      {kDigest.left(63), {}},
      {kDigest + "0", {}},
      {"g" + kDigest.mid(1), {}},
      {"sha256:" + kDigest, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2.toStdString());
    const std::optional<ReleasePage> page = readReleasePage("16/15\n" + c.line2 + "\n");
    // A bad digest line does not refuse the page; it only leaves installerDigest empty.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->installerDigest, c.digest);
  }
}

TEST(ReleasePage, ChangeListDropsEmptyLines) {
  EXPECT_EQ(readChangeList("Faster start\r\n\r\nNew brush\n\n\n<b>Bold</b>\n"),
            QStringList({"Faster start", "New brush", "<b>Bold</b>"}));
  EXPECT_EQ(readChangeList(""), QStringList());
  EXPECT_EQ(readChangeList("\n\n"), QStringList());
  // Non-ASCII bytes come back as the same text decoded from UTF-8.
  EXPECT_EQ(readChangeList("Sch\xC3\xB6n"), QStringList({QString::fromUtf8("Sch\xC3\xB6n")}));
}

TEST(ReleasePage, ReleaseNumbersAndTheirDisplayForm) {
  EXPECT_EQ(releaseDisplayForm(16), "1.6");
  EXPECT_EQ(releaseDisplayForm(105), "10.5");
  EXPECT_EQ(releaseDisplayForm(20), "2.0");
  EXPECT_EQ(releaseNumberOf("1.5"), 15);
  EXPECT_EQ(releaseNumberOf("10.5"), 105);
}

// The inputs kept from fuzzing are replayed with the other targets' (FuzzReplay).
TEST(ReleasePage, FuzzSeedsCutAnywhereStaySafe) {
  for (const auto& [name, bytes] : makeSeedReleasePages()) {
    SCOPED_TRACE(name);
    // Every prefix length from 0 up to the full size is fed, so pages cut inside any line are
    // exercised.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) fuzzReleasePages(bytes.data(), cut);
  }
}

}  // namespace
}  // namespace lumo
