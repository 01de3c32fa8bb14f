// A step that keeps the whole stack, for changes of the layers themselves: adding,
// removing, reordering, merging.
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/history/HistoryStep.h"
#include "engine/history/PackedBitmap.h"

namespace lumo {

namespace {

// The stored copy shares its pixel planes with the version. Once the change is done,
// every stored bitmap that the version still has unchanged is dropped and noted as
// "the bitmap of layer j": the step is only ever exchanged with that same state, so it
// takes the bitmap back from there. Holding on to the planes instead would make the
// next brush stroke on such a layer copy its whole plane. The bitmaps the step keeps
// for itself (those a merge replaced, or of removed layers) are packed once it is older.
class StackStep final : public HistoryStep {
 public:
  explicit StackStep(const LayerStack& stack)
      : stored_(stack), source_(size_t(stack.count()), -1), packed_(size_t(stack.count())) {}

  void exchange(LayerStack& stack) override {
    for (size_t i = 0; i < source_.size(); ++i)
      if (source_[i] >= 0 && (source_[i] >= stack.count() || !stack.at(source_[i]).isImage()))
        throw std::logic_error("the stack is not the one the step was made for");
    std::vector<Bitmap> unpacked(packed_.size());
    for (size_t i = 0; i < packed_.size(); ++i)
      if (packed_[i]) unpacked[i] = packed_[i]->unpack();
    for (size_t i = 0; i < source_.size(); ++i) {
      auto* image = layerAs<ImageLayer>(&stored_.at(int(i)));
      if (image && source_[i] >= 0)
        image->bitmap = static_cast<const ImageLayer&>(stack.at(source_[i])).bitmap;
      else if (image && packed_[i])
        image->bitmap = std::move(unpacked[i]);
    }
    std::swap(stored_, stack);
    source_.assign(size_t(stored_.count()), -1);
    packed_.assign(size_t(stored_.count()), std::nullopt);
    for (int i = 0; i < stack.count(); ++i) stack.at(i).Changed = true;
  }

  void settle(const LayerStack& stack) override {
    for (int i = 0; i < stored_.count(); ++i) {
      auto* image = layerAs<ImageLayer>(&stored_.at(i));
      if (!image || source_[size_t(i)] >= 0) continue;
      for (int j = 0; j < stack.count(); ++j) {
        const auto* live = layerAs<ImageLayer>(&stack.at(j));
        if (live && sharesBitmap(image->bitmap, live->bitmap)) {
          image->bitmap = Bitmap();
          source_[size_t(i)] = j;
          break;
        }
      }
    }
  }

  void pack() override {
    for (int i = 0; i < stored_.count(); ++i) {
      auto* image = layerAs<ImageLayer>(&stored_.at(i));
      if (!image || image->bitmap.isNull()) continue;
      packed_[size_t(i)].emplace(image->bitmap);
      image->bitmap = Bitmap();
    }
  }

  // The stack before the run of changes is the one to go back to. The bitmaps this step
  // noted as "the bitmap of layer j" are those of the state the later step keeps (it is
  // not settled yet), so they are taken from there before the later change counts.
  void absorb(HistoryStep& later) override {
    const LayerStack& between = dynamic_cast<StackStep&>(later).stored_;
    for (size_t i = 0; i < source_.size(); ++i) {
      if (source_[i] < 0) continue;
      static_cast<ImageLayer&>(stored_.at(int(i))).bitmap =
          static_cast<const ImageLayer&>(between.at(source_[i])).bitmap;
      source_[i] = -1;
    }
  }

  HistoryChange change() const override { return {.kind = StepKind::Stack}; }

  size_t bytes() const override {
    size_t bytes = sizeof(*this) + sizeof(int) * source_.size();
    for (const auto& p : packed_)
      if (p) bytes += p->bytes();
    for (int i = 0; i < stored_.count(); ++i) {
      bytes += layerRecordBytes(stored_.at(i));
      if (const auto* image = layerAs<ImageLayer>(&stored_.at(i))) {
        const Bitmap& b = image->bitmap;
        bytes += b.byteCount() + (b.hasAlpha() ? b.alphaRowBytes() * size_t(b.height()) : 0);
      }
    }
    return bytes;
  }

 private:
  LayerStack stored_;
  std::vector<int> source_;  // per stored layer: the layer of the version holding its bitmap, or -1
  std::vector<std::optional<PackedBitmap>> packed_;  // per stored layer: its bitmap, packed
};

}  // namespace

std::unique_ptr<HistoryStep> makeStackStep(const LayerStack& stack) { return std::make_unique<StackStep>(stack); }

}  // namespace lumo
