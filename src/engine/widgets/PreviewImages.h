#pragma once
// The reduced copies the previews dialog works on while the user changes settings.
#include <QSize>

#include "engine/pixels/Bitmap.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

// The size of a picture of `picture` pixels fitted into `box` with its proportions,
// never enlarged; at least 1 x 1.
QSize fittedSize(QSize picture, QSize box);

// The picture reduced to fit `box` (ie24RGB, with alpha when it has alpha); the picture
// itself when it fits already.
Bitmap reducedPicture(const Bitmap& picture, QSize box);

// The selection of a picture of `pictureSize` seen at `reducedSize`: each reduced pixel
// takes the average coverage of the pixels it stands for. The mask may be of another
// size than the picture (after the picture was turned or cropped): pixels outside it
// are not selected, as applyEffect sees them.
SelectionMask reducedSelection(const SelectionMask& mask, QSize pictureSize, QSize reducedSize);

}  // namespace lumo
