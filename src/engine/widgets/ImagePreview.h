#pragma once
#include <QString>

#include "engine/layers/LayerStack.h"
#include "engine/view/ImageView.h"
#include "platform/LatestJob.h"

namespace lumo {

// A view of one image file as it is on disk. The file is decoded on a background thread,
// so a large photo never holds up the window; asking for another file drops what is
// still being decoded, and a result that is no longer wanted is never shown. Pictures
// are shown upright and with square pixels. What is shown can be turned in quarter
// turns; the file itself is never touched.
class ImagePreview : public ImageView {
  Q_OBJECT
 public:
  explicit ImagePreview(QWidget* parent = nullptr);
  ~ImagePreview() override;

  // Starts showing `path`; an empty path shows nothing.
  void showFile(const QString& path);
  QString file() const { return file_; }
  // True until the file asked for last is shown (or has failed).
  bool loading() const { return decoding_.busy(); }
  // A quarter turn of what is shown: counter-clockwise (left) or clockwise (right).
  void rotateLeft() { rotate90(false); }
  void rotateRight() { rotate90(true); }

 signals:
  // The file asked for last is shown; `ok` is false when it could not be read.
  void fileShown(const QString& path, bool ok);

 private:
  struct Decoded {
    bool ok = false;
    Bitmap image;
    QByteArray profile;
  };
  void showDecoded(const QString& path, const Decoded& decoded);

  LatestJob decoding_;
  QString file_;
  LayerStack picture_;
};

}  // namespace lumo
