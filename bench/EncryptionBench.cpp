// Encrypting a 24-megapixel photo (72 MB of colour bytes) on two cores, against a plain
// copy of the same photo measured in the same run; and TEA itself on one core, as the
// reference block function and as the vectorised key stream.
#include <sched.h>

#include <cstring>
#include <vector>

#include "BenchCores.h"
#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/effects/PixelEncryption.h"

using namespace lumo;
using bench::report;

int main() {
  cpu_set_t allowed;
  sched_getaffinity(0, sizeof allowed, &allowed);
  Bitmap photo = bench::benchPhoto(6000, 4000, 3);
  const double megabytes = double(photo.width()) * photo.height() * 3 / 1e6;
  const TeaKey key = teaKeyOfPassword("bench password");

  bench::useCores(allowed, 2);
  const double copy = bench::fastestSeconds(5, [&] {
    Bitmap copied = photo;
    copied.mutableBits();
  });
  const double twoCores = bench::fastestSeconds(5, [&] { encryptPixels(photo, key); });
  report("encrypt_copy_24mp", megabytes / copy, "MB/s", ">", 0);
  report("encrypt_24mp_2cores", megabytes / twoCores, "MB/s", ">=", 150);
  // Decrypting is the same pass; its speed is the same figure.
  report("encrypt_vs_copy_24mp", twoCores / copy, "ratio", "<=", 20);

  bench::useCores(allowed, 1);
  const double oneCore = bench::fastestCpuSeconds(3, [&] { encryptPixels(photo, key); });
  report("encrypt_24mp_1core", megabytes / oneCore, "MB/s", ">=", 75);
  constexpr size_t kBlocks = 1 << 20;  // 8 MB of key stream
  std::vector<uint8_t> stream(kBlocks * 8);
  const double plain = bench::fastestCpuSeconds(3, [&] {
    for (size_t b = 0; b < kBlocks; ++b) {
      uint32_t v0 = uint32_t(b), v1 = 0;
      teaEncryptBlock(v0, v1, key);
      std::memcpy(stream.data() + 8 * b, &v0, 4);
      std::memcpy(stream.data() + 8 * b + 4, &v1, 4);
    }
  });
  const double vectorised = bench::fastestCpuSeconds(3, [&] { teaKeyStream(key, 0, kBlocks, stream.data()); });
  report("tea_plain_1core", double(kBlocks) * 8 / 1e6 / plain, "MB/s", ">", 0);
  report("tea_keystream_1core", double(kBlocks) * 8 / 1e6 / vectorised, "MB/s", ">", 0);
  report("tea_keystream_vs_plain", plain / vectorised, "ratio", ">=", 2);
  return 0;
}
