// A step that keeps layers' properties: everything but their pixels.
#include <algorithm>
#include <stdexcept>

#include "engine/history/HistoryStep.h"

namespace lumo {

// Estimates a record without pixels: sizeof(ImageLayer) whatever the kind, the user data bytes,
// and sizeof(QChar) per character of name, hint and URL. It adds a text layer's text and rich
// text, a line or angle layer's label, or a polyline's points.
size_t layerRecordBytes(const Layer& layer) {
  size_t bytes = sizeof(ImageLayer) + size_t(layer.UserData.size()) +
                 sizeof(QChar) * size_t(layer.fName.size() + layer.fHint.size() + layer.fURL.size());
  if (const auto* text = layerAs<TextLayer>(&layer))
    bytes += sizeof(QChar) * size_t(text->fText.size() + text->fRichText.size());
  if (const auto* line = layerAs<LineLayer>(&layer)) bytes += sizeof(QChar) * size_t(line->fLabelText.size());
  if (const auto* angle = layerAs<AngleLayer>(&layer)) bytes += sizeof(QChar) * size_t(angle->fLabelText.size());
  if (const auto* poly = layerAs<PolylineLayer>(&layer)) bytes += sizeof(DPoint) * poly->Points.size();
  return bytes;
}

namespace {

// Keeps each listed layer as a clone with an empty bitmap, so the step holds records only and the
// pixels never leave the stack.
class LayerPropertiesStep final : public HistoryStep {
 public:
  LayerPropertiesStep(const LayerStack& stack, const std::vector<int>& layers) {
    for (int layer : layers) kept_.push_back({layer, withoutPixels(stack.at(layer))});
  }

  // Checks every kept layer's index and kind before touching the stack, so a mismatch throws with
  // nothing moved; then each stored record replaces the live one, which becomes the stored record.
  void exchange(LayerStack& stack) override {
    for (const Kept& k : kept_)
      if (k.layer >= stack.count() || stack.at(k.layer).kind() != k.stored->kind())
        throw std::logic_error("the layer is not the one the step was made for");
    const int current = stack.currentIndex();
    for (Kept& k : kept_) {
      std::unique_ptr<Layer> live = stack.take(k.layer);
      // The live bitmap moves into the incoming record and the empty one leaves with the outgoing
      // record, so the kept records stay pixel-free; the cast holds because the kinds matched
      // above.
      if (auto* image = layerAs<ImageLayer>(k.stored.get()))
        std::swap(image->bitmap, static_cast<ImageLayer&>(*live).bitmap);
      k.stored->Changed = true;
      stack.insert(k.layer, std::move(k.stored));
      k.stored = std::move(live);
    }
    // Put back after the takes and inserts, so exchanging never changes which layer is current.
    stack.setCurrentIndex(current);
  }

  // Only layers this step does not keep yet are moved over from the later step; for a layer both
  // keep, this step's record, the state before both changes, stays. Keeping {2} and absorbing {2,
  // 4} gives {2, 4} with this step's record of 2.
  void absorb(HistoryStep& later) override {
    for (Kept& k : dynamic_cast<LayerPropertiesStep&>(later).kept_)
      if (std::none_of(kept_.begin(), kept_.end(), [&](const Kept& mine) { return mine.layer == k.layer; }))
        kept_.push_back(std::move(k));
  }

  HistoryChange change() const override {
    HistoryChange c{.kind = StepKind::Properties};
    for (const Kept& k : kept_) c.layers.push_back(k.layer);
    return c;
  }

  size_t bytes() const override {
    size_t bytes = sizeof(*this);
    for (const Kept& k : kept_) bytes += sizeof(Kept) + layerRecordBytes(*k.stored);
    return bytes;
  }

 private:
  static std::unique_ptr<Layer> withoutPixels(const Layer& layer) {
    std::unique_ptr<Layer> copy = layer.clone();
    if (auto* image = layerAs<ImageLayer>(copy.get())) image->bitmap = Bitmap();
    return copy;
  }

  struct Kept {
    int layer;
    std::unique_ptr<Layer> stored;  // an image layer's bitmap stays empty here
  };
  std::vector<Kept> kept_;
};

}  // namespace

std::unique_ptr<HistoryStep> makeLayerPropertiesStep(const LayerStack& stack, const std::vector<int>& layers) {
  return std::make_unique<LayerPropertiesStep>(stack, layers);
}

}  // namespace lumo
