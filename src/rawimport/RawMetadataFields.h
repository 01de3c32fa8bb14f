#pragma once
// The read-only metadata fields of the RAW import dialog, as texts.
#include <QString>

#include "engine/io/IOParams.h"

namespace lumo {

struct RawMetadataFields {
  QString camera;       // the camera as the decoder names it
  QString dimensions;   // "width x height"
  QString date;         // the EXIF date in the user's date format; empty when none
  QString lens;         // lens make and model
  QString aperture;     // the f-number
  QString focalLength;  // "50 mm"; empty below 1 mm
};

// What the fields show for a decoded image of `width` × `height` whose file said `params`.
RawMetadataFields rawMetadataFields(const IOParams& params, int width, int height);

}  // namespace lumo
