#pragma once
#include <QWidget>

#include "engine/layers/LayerStack.h"

namespace lumo {

class ImageView;

// A window showing one picture, fitted to it and zoomable ("Effects Preview" of the batch
// converter). The caption comes translated from the caller.
class ImagePreviewWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ImagePreviewWindow(QWidget* parent = nullptr);

  // Shows `image` under `caption`, fitted into the window; raises the window.
  void showImage(const Bitmap& image, const QString& caption);
  Bitmap image() const;
  ImageView* view() const { return view_; }

 private:
  LayerStack layers_;
  ImageView* view_;
};

}  // namespace lumo
