/*
 * Supplies the samples view's thumbnails and grid settings: project files go to the stored-picture
 * reader, every other file to the general thumbnail maker, and the grid is told to list the
 * project extension among the pictures.
 */
#include "samples/SampleThumbnail.h"

#include "document/ProjectThumbnail.h"
#include "engine/widgets/ThumbnailGrid.h"
#include "engine/widgets/ThumbnailMaker.h"
#include "samples/SampleLibrary.h"

namespace lumo {

QImage sampleThumbnail(const QString& path, int side) {
  return isProjectSample(path) ? projectThumbnailOfFile(path, side) : makeThumbnail(path, side);
}

void setUpSampleGrid(ThumbnailGrid& grid) {
  constexpr int kThumbnailSide = 85;
  grid.setThumbnailSize(kThumbnailSide);
  grid.setSorting(ThumbnailSort::NaturalName);
  grid.setStretchSmallPictures(true);
  grid.setThumbnailMaker(sampleThumbnail);
  ThumbnailModel* model = grid.thumbnailModel();
  model->setExtraTypes({QString::fromLatin1(kSampleProjectExtension)});
  model->setCaptionsWithoutExtension(true);
  model->setCheckable(false);
}

}  // namespace lumo
