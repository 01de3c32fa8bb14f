#pragma once
#include <QWidget>

#include "engine/layers/LayerStack.h"
#include "engine/widgets/WidgetSeams.h"

class QLabel;

namespace lumo {

class ImageView;

// The picture before and after the effect, side by side ("viewOriginal",
// "viewResult"), each under its caption.
class PreviewPane : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewPane(QWidget* parent = nullptr);

  void setOriginal(const Bitmap& picture);
  void setResult(const Bitmap& picture);
  Bitmap original() const;
  Bitmap result() const;
  // The room one picture has: what a reduced preview should fit.
  QSize pictureBox() const;
  void retranslate(const Translate& translate);

 signals:
  // The room for the pictures changed (the dialog was resized).
  void boxChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Side {
    LayerStack layers;
    ImageView* view = nullptr;
    QLabel* caption = nullptr;
  };
  static void show(Side& side, const Bitmap& picture);
  static Bitmap shown(const Side& side);
  Side original_, result_;
};

}  // namespace lumo
