/*
 * Reads the input as recovery info. When it reads, the code writes it, reads that text back and
 * writes again. The info must survive unchanged and the second text must equal the first. The
 * seeds are writeRecoveryInfo's output for six names.
 */
#include "RecoveryInfoFuzz.h"

#include <cstdlib>

#include "autosave/RecoveryInfo.h"

namespace lumo {

void fuzzRecoveryInfo(const uint8_t* data, size_t size) {
  const auto read = readRecoveryInfo(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  // Unreadable input is not a failure; only what reads must round-trip.
  if (!read) return;
  const QByteArray written = writeRecoveryInfo(*read);
  const auto again = readRecoveryInfo(written);
  if (!again || !(*again == *read) || writeRecoveryInfo(*again) != written) std::abort();
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedRecoveryInfos() {
  // Names with separators, escape-like characters, line breaks and non-ASCII UTF-8, plus an empty
  // name, each paired with a flag.
  const RecoveryInfo infos[] = {
      {"/home/ann/Pictures/photo.jpg", true},
      {"Untitled", false},
      {"", true},
      {"/tmp/a=b%20c;d\\e.lmrd", true},
      {"/tmp/line\nbreak\r.png", false},
      {QString::fromUtf8("/home/\xC3\xA9t\xC3\xA9/\xE5\x86\x99\xE7\x9C\x9F \xF0\x9F\x93\xB7.tif"), true},
  };
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  int n = 0;
  for (const RecoveryInfo& info : infos) {
    const QByteArray bytes = writeRecoveryInfo(info);
    seeds.push_back({"info" + std::to_string(++n), std::vector<uint8_t>(bytes.begin(), bytes.end())});
  }
  return seeds;
}

}  // namespace lumo
