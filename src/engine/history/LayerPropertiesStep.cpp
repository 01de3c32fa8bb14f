// A step that keeps one layer's properties: everything but its pixels.
#include <stdexcept>

#include "engine/history/HistoryStep.h"

namespace lumo {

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

class LayerPropertiesStep final : public HistoryStep {
 public:
  LayerPropertiesStep(const LayerStack& stack, int layer) : layer_(layer), stored_(stack.at(layer).clone()) {
    if (auto* image = layerAs<ImageLayer>(stored_.get())) image->bitmap = Bitmap();
  }

  void exchange(LayerStack& stack) override {
    if (stack.at(layer_).kind() != stored_->kind())
      throw std::logic_error("the layer is not the one the step was made for");
    const int current = stack.currentIndex();
    std::unique_ptr<Layer> live = stack.take(layer_);
    if (auto* image = layerAs<ImageLayer>(stored_.get()))
      std::swap(image->bitmap, static_cast<ImageLayer&>(*live).bitmap);
    stored_->Changed = true;
    stack.insert(layer_, std::move(stored_));
    stack.setCurrentIndex(current);
    stored_ = std::move(live);
  }

  size_t bytes() const override { return sizeof(*this) + layerRecordBytes(*stored_); }

 private:
  int layer_;
  std::unique_ptr<Layer> stored_;  // an image layer's bitmap stays empty here
};

}  // namespace

std::unique_ptr<HistoryStep> makeLayerPropertiesStep(const LayerStack& stack, int layer) {
  return std::make_unique<LayerPropertiesStep>(stack, layer);
}

}  // namespace lumo
