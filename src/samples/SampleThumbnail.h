#pragma once
#include <QImage>
#include <QString>

namespace lumo {

class ThumbnailGrid;

// A sample's thumbnail fitting `side` × `side`: a project's stored picture (its layers are
// not decoded), any other file's picture. Null when the file cannot be read. Safe on any
// thread.
QImage sampleThumbnail(const QString& path, int side);

// Sets `grid` up as the samples view: 85-pixel thumbnails, projects among the pictures,
// small pictures enlarged, names without extension, natural order, no check marks.
void setUpSampleGrid(ThumbnailGrid& grid);

}  // namespace lumo
