#pragma once
// The brush textures: one item per PNG file of the brush-textures folder, captioned with
// the file's name without its extension and shown with a small thumbnail.
#include <QComboBox>
#include <QImage>

namespace lumo {

class BrushTextureBox : public QComboBox {
  Q_OBJECT
 public:
  static constexpr int kThumbnail = 24;  // pixels, times the screen's density
  // Files larger than this are listed without a thumbnail rather than read at start-up.
  static constexpr qint64 kThumbnailFileLimit = 16 << 20;

  explicit BrushTextureBox(QWidget* parent);
  // Lists the textures of `folder` anew (PopulateComboboxWithBrushTextures); a file that
  // cannot be read keeps its item with an empty thumbnail.
  void populate(const QString& folder);
  // Chooses the item captioned `name`, or the first one when there is none.
  void choose(const QString& name);
};

// The texture file of `name` in `folder`.
QString brushTextureFile(const QString& folder, const QString& name);
// The texture read through the program's image readers; null when it cannot be read.
QImage loadBrushTexture(const QString& file);

}  // namespace lumo
