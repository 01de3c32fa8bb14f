#pragma once
// Two pictures side by side with a divider that can be dragged; zooming or scrolling one
// does the same to the other, so the same part of both is always in sight.
#include <QSplitter>

namespace lumo {

class ImageView;
class LayerStack;

class SideBySideView : public QSplitter {
  Q_OBJECT
 public:
  explicit SideBySideView(QWidget* parent = nullptr);

  // Shown, not owned; nullptr shows nothing on that side.
  void setPictures(LayerStack* left, LayerStack* right);
  void fit();
  ImageView* left() const { return left_; }
  ImageView* right() const { return right_; }

 private:
  void follow(ImageView* from, ImageView* to);

  ImageView* left_;
  ImageView* right_;
  bool following_ = false;
};

}  // namespace lumo
