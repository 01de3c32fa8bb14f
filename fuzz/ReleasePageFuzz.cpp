/*
 * Runs readReleasePage and readChangeList over the same bytes and aborts when a rule breaks. A
 * page that reads gives an empty or 32-byte installer digest, and its newest and oldest release
 * numbers come back unchanged through releaseDisplayForm and releaseNumberOf. Every change-list
 * line is non-empty and holds no line feed. The seeds are the literal pages below, written out
 * byte for byte.
 */
#include "ReleasePageFuzz.h"

#include <QByteArray>
#include <cstdlib>

#include "update/ReleasePage.h"

namespace lumo {

void fuzzReleasePages(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  if (const std::optional<ReleasePage> page = readReleasePage(bytes)) {
    if (!page->installerDigest.isEmpty() && page->installerDigest.size() != 32) std::abort();
    if (releaseNumberOf(releaseDisplayForm(page->newest)) != page->newest) std::abort();
    if (releaseNumberOf(releaseDisplayForm(page->oldest)) != page->oldest) std::abort();
  }
  // This check runs whether or not the page read, since both readers take the same bytes.
  for (const QString& line : readChangeList(bytes))
    if (line.isEmpty() || line.contains(QLatin1Char('\n'))) std::abort();
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedReleasePages() {
  const QByteArray digest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  // The pages vary the first line's separator, the line ends and the text after the digest. They
  // also include a missing digest line, a byte-order mark and an upper-case digest.
  const std::pair<const char*, QByteArray> pages[] = {
      {"newer", "16/15\r\n" + digest + "\r\n"},
      {"same", "15/15\n" + digest + "\n"},
      {"older", "14/12\n\n"},
      {"compulsory", "20/16\r\n" + digest + "  lumo-setup.deb\r\nmore\r\n"},
      {"dash", "16-15\n" + digest + "\n"},
      {"one-line", "16/15"},
      {"bom", "\xEF\xBB\xBF" "105/99\n" + digest.toUpper()},
      {"changes", "Faster start\r\n\r\nNew brush\n\n\n<b>Bold</b> &amp; more\r\n"},
      {"changes-utf8", "Neue Pinsel \xE2\x80\x93 sch\xC3\xB6ner\n\nR\xC3\xA9glages\n"},
  };
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  for (const auto& [name, bytes] : pages) seeds.push_back({name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
  return seeds;
}

}  // namespace lumo
