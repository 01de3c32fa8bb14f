#pragma once
// Bitmaps as plug-ins take them: 24-bit RGB or 8-bit grey, rows top-down.
#include <QRect>

#include "commands/plugins/PlugInRun.h"
#include "engine/pixels/Bitmap.h"

namespace lumo {

// What a plug-in gets for `bitmap`: 8-bit grey as it is, every other format as 24-bit
// RGB (fromWorkingFormat in WorkingFormat.h brings the result back), alpha included.
Bitmap plugInPicture(const Bitmap& bitmap);

// The rows of `picture`, a result of plugInPicture, for a run that writes into them: the
// planes are made its own first, so no copy sharing them sees the result.
PlugInRows rowsOf(Bitmap& picture);
// The rows of `picture` for a run that only reads them (one given a result elsewhere).
PlugInRows readRows(const Bitmap& picture);

// A bitmap of `picture`'s size, format and planes whose pixels are left unset: for
// results that are written whole.
Bitmap unsetLike(const Bitmap& picture);

// A bitmap holding a copy of `rows`.
Bitmap pictureOf(const PlugInRows& rows);

// A copy of the rectangle `area` (inside it) of `picture`, a result of plugInPicture.
Bitmap areaOf(const Bitmap& picture, const QRect& area);

}  // namespace lumo
