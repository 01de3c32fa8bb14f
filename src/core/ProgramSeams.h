#pragma once
// Calls the window makes into panels and commands that are built on their own: each is
// a signal that the piece connects to when it exists. Until then nothing listens and
// nothing happens, which is what the window must do without that piece.
#include <QObject>
#include <QString>

namespace lumo {

class VersionModel;

class ProgramSeams : public QObject {
  Q_OBJECT
 signals:
  void UpdateHistoryList();                                 // the history panel
  void lbVersionsUpdate();                                  // the versions list
  void UpdateOperationAndOpacityControls();                 // the layers panel's blend and opacity
  void UpdateLayerCopyToList();                             // the layers panel's copy-to list
  void AttachLayersList(QWidget* view);                     // the layers thumbnail list (nullptr: detach)
  // A tool made layer `LayerIdx` of `version`, inside its own step: it gets what every
  // new layer gets (the layers panel).
  void ImageEnViewNewLayer(VersionModel* version, int LayerIdx);
  void UpdateTabsOfPageControlLeftTop(const QString& page); // the tool palette's option page
  void CursorToolClick();                                   // the layer tool button, pressed and run
  void UpdateSamples();                                     // the samples panel
  void UpdateThirdPartyFiltersList();                       // the filter plug-ins menu
  void PopulateComboboxWithBrushTextures();                 // the brush-texture box
};

}  // namespace lumo

#include <functional>

#include "engine/io/IOParams.h"
#include "engine/pixels/PixelFormat.h"

namespace lumo {

// The camera RAW import dialog: shown for `name`, it fills the decoding options and
// returns false when cancelled. Unset until the dialog exists; RAW files then open with
// the default decoding.
std::function<bool(const QString& name, IOParams& params)>& RawImportDialog();

// The program's current colour mode: the pixel format of the active version's
// background layer, published by the window whenever the active version changes.
PixelFormat& CurrentColorMode();

}  // namespace lumo
