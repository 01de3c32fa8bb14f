#pragma once
// The pictures of the clipboard. A copy puts a picture there that becomes PNG only when
// a program asks for it, so copying returns at once. A paste takes this program's own
// picture as it is, or reads what other programs offer (PNG, other image types, a list
// of files) through the checked readers, which refuse damaged and oversized data.
#include <functional>
#include <memory>
#include <vector>

#include <QMimeData>
#include <QStringList>

#include "engine/pixels/Bitmap.h"

namespace lumo {

class ClipboardPicture : public QMimeData {
  Q_OBJECT
 public:
  // `make` gives the picture (with its alpha) when it is first needed.
  explicit ClipboardPicture(std::function<Bitmap()> make);

  const Bitmap& picture() const;
  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  mutable std::function<Bitmap()> make_;
  mutable Bitmap picture_;
};

// The PNG of a picture as the clipboard offers it: the fastest compression.
QByteArray clipboardPng(const Bitmap& picture);

// Whether `data` holds something a paste can take: a picture or a list of files.
bool clipboardPastable(const QMimeData* data);

// What a paste takes from `data`: one picture, or one per readable file of a file list.
// `unreadable` receives the files that could not be read; `damaged` is set when a
// picture was offered but could not be read.
std::vector<Bitmap> clipboardPictures(const QMimeData* data, QStringList* unreadable, bool* damaged);

}  // namespace lumo
