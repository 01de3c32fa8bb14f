// Memory the undo history costs on a 6000 x 4000 photo layer: duplicating a version
// (a copy of its stack), twenty 300 x 300 brush-sized steps and twenty whole-layer steps,
// each against a full copy of the layer per step, the naive history. New memory is
// counted twice over: pixel memory by the platform's counters and everything else
// through the global operator new below.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <new>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/history/History.h"
#include "engine/history/PackedBitmap.h"
#include "platform/PixelMemory.h"

namespace {
std::atomic<size_t> heapAllocated{0};
}  // namespace

void* operator new(size_t bytes) {
  heapAllocated.fetch_add(bytes, std::memory_order_relaxed);
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

using namespace lumo;
using bench::report;

namespace {

constexpr int kWidth = 6000, kHeight = 4000, kSide = 300, kSteps = 20;

size_t allocatedSoFar() { return lumo::pixelMemoryAllocated() + heapAllocated.load(std::memory_order_relaxed); }

// A version as a photo usually has it: the photo and a few small layers above.
LayerStack photoVersion() {
  LayerStack stack;
  auto photo = std::make_unique<ImageLayer>();
  photo->bitmap = bench::benchPhoto(kWidth, kHeight, 1);
  photo->setRect(QRectF(0, 0, kWidth, kHeight));
  photo->fName = "Background";
  stack.add(std::move(photo));
  for (LayerKind kind : {LayerKind::ielkText, LayerKind::ielkShape, LayerKind::ielkLine}) stack.add(createLayer(kind));
  return stack;
}

ImageLayer& photoLayer(LayerStack& stack) { return static_cast<ImageLayer&>(stack.at(0)); }

}  // namespace

int main() {
  LayerStack version = photoVersion();
  const double layerBytes = double(photoLayer(version).bitmap.byteCount());

  {
    const size_t before = allocatedSoFar();
    LayerStack copy(version);
    const double bytes = double(allocatedSoFar() - before);
    report("history_duplicate_version_bytes", bytes, "B", "<=", 1 << 20);
    report("history_duplicate_version_vs_full_copy", bytes / layerBytes, "x", "<=", 0.02);
  }

  {
    History history(version);
    const size_t before = allocatedSoFar();
    for (int i = 0; i < kSteps; ++i) {
      const QRect area(i * 280 % (kWidth - kSide), i * 190 % (kHeight - kSide), kSide, kSide);
      History::Transaction stroke = history.begin("Brush", StepKind::Region, {0}, area);
      Bitmap& b = photoLayer(version).bitmap;
      for (int y = area.top(); y <= area.bottom(); ++y) {
        uint8_t* row = b.mutableScanline(y) + area.left() * 3;
        for (int x = 0; x < kSide * 3; ++x) row[x] = uint8_t(255 - row[x]);
      }
      stroke.commit();
    }
    const double allocated = double(allocatedSoFar() - before);
    const double regionBytes = double(kSteps) * kSide * kSide * 3;
    const double naive = double(kSteps) * layerBytes;
    report("history_region_steps_stored_vs_regions", double(history.bytes()) / regionBytes, "x", "<=", 1.3);
    report("history_region_steps_allocated_vs_regions", allocated / regionBytes, "x", "<=", 1.3);
    report("history_region_steps_stored_vs_naive", double(history.bytes()) / naive, "x", "<=", 0.01);
    history.undoAt(kSteps - 1);
    const bool exact = photoLayer(version).bitmap.samePixels(bench::benchPhoto(kWidth, kHeight, 1));
    report("history_region_steps_undone_exactly", exact ? 1 : 0, "bool", "==", 1);
  }

  {
    History history(version);
    const size_t before = lumo::pixelMemoryInUse();
    for (int i = 0; i < kSteps; ++i) {
      History::Transaction negative = history.begin("Negative", StepKind::LayerPixels, {0});
      Bitmap& b = photoLayer(version).bitmap;
      uint8_t* bits = b.mutableBits();
      for (size_t k = 0, n = b.byteCount(); k < n; ++k) bits[k] = uint8_t(255 - bits[k]);
      negative.commit();
    }
    const double held = double(lumo::pixelMemoryInUse() - before);
    const double naive = double(kSteps) * layerBytes;
    report("history_layer_steps_stored_vs_naive", double(history.bytes()) / naive, "x", "<=", 1.0);
    report("history_layer_steps_pixel_memory_held_vs_naive", held / naive, "x", "<=", 1.0);
  }

  {
    // A transaction over a region: what it costs to keep the region (the copy of the
    // touched bytes any undo needs) and record the step, without the change itself.
    History history(version);
    const Bitmap& b = photoLayer(version).bitmap;
    for (const int side : {1024, 64}) {
      const QRect area(1000, 700, side, side);
      // The copies are kept as a history keeps its steps, so both write to fresh memory;
      // rounds of each in turn, the fastest of all, so that neither meets a colder machine.
      std::deque<ByteBuffer> copies;
      double copy = 1e9, commit = 1e9;
      for (int round = 0; round < 3; ++round) {
        copy = std::min(copy, bench::fastestSeconds(20, [&] {
          ByteBuffer& kept = copies.emplace_back(size_t(side) * side * 3);
          for (int y = 0; y < side; ++y)
            std::copy_n(b.scanline(area.top() + y) + area.left() * 3, side * 3, kept.data() + size_t(y) * side * 3);
          if (copies.size() > size_t(History::Limit)) copies.pop_front();
        }));
        commit = std::min(commit, bench::fastestSeconds(20, [&] {
          History::Transaction t = history.begin("Brush", StepKind::Region, {0}, area);
          t.commit();
        }));
      }
      if (side == 1024) {
        report("history_commit_region_1024_vs_plain_copy", commit / copy, "x", "<=", 1.2);
      } else {
        report("history_commit_region_64_us", commit * 1e6, "us", "<=", 50);
      }
    }
  }

  {
    // Packing an older step against the copy of its plane that the naive history makes.
    const Bitmap& b = photoLayer(version).bitmap;
    const double copy = bench::fastestSeconds(3, [&] { ByteBuffer plane(b.bits(), b.bits() + b.byteCount()); });
    const double pack = bench::fastestSeconds(3, [&] { PackedBitmap packed(b); });
    const double unpack = bench::fastestSeconds(3, [&, packed = PackedBitmap(b)] { Bitmap back = packed.unpack(); });
    report("history_pack_layer_seconds", pack, "s", "<=", 1);
    report("history_pack_layer_vs_plane_copy", pack / copy, "x", "<=", 40);
    report("history_unpack_layer_vs_plane_copy", unpack / copy, "x", "<=", 20);
  }
  return 0;
}
