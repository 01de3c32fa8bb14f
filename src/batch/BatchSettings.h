#pragma once
// The batch converter's settings as "converter.ini" keeps them: section [Window] for the
// dialog's bounds, section [Settings] for every option, each under its key. A missing or
// unreadable value reads as its default; numbers outside a control's range read as the
// nearer bound, list indexes outside their list as the default. The defaults here are
// the defaults on read, also where the dialog's controls start elsewhere (quality 75,
// border width 10). Every check box is read and written as it is.
#include <optional>

#include <QRect>
#include <QString>

#include "engine/layers/LayerTypes.h"

namespace lumo {

// "Resizing": which of the three choices is made.
enum class BatchResize { None, To, By };

struct BatchWindowState {
  std::optional<QRect> bounds;  // Left, Top, Width, Height; none keeps the window's own
  bool Maximized = false;
  friend bool operator==(const BatchWindowState&, const BatchWindowState&) = default;
};

struct BatchSettings {
  BatchWindowState Window;

  QString OutputFolder;
  int OutputType = 0;        // index in batchOutputTypes()
  int DicomCompression = 0;  // "Uncompressed", "RLE", "JPEG", "JPEG2000", "Lossless JPEG2000"
  int PNGQuality = 0;        // "None", "1" ... "8", "Max"
  int JPEGQuality = 80;      // also the JPEG 2000 and DICOM JPEG quality
  int TIFFCompression = 0;   // index of the TIFF compression list (TiffCompression)
  int Rotation = 0;          // "No Change", "Auto Rotate", "Rotate Left", "Rotate 180 deg.", "Rotate Right",
                             // "Horizontal Flip", "Vertical Flip"
  int Contrast = 0;
  int Brightness = 0;
  BatchResize Resizing = BatchResize::None;  // keys Resize and Scale
  int DimensionsWidth = 320;
  int DimensionsHeight = 240;
  bool AspectRatio = true;
  int ScaleValue = 50;  // percent
  int Filter = 9;       // "None" ... "Bicubic": the resampling filters 0 ... 11; 9 is "Fast Linear"
  bool AddBorder = false;
  int BorderWidth = 5;
  TColor BorderColor = clBlack;
  int OutputColor = 0;  // "No Change", "Black and White", "256 Colors", "Gray-Scale", "True Color", "32 Bit"
  bool AutoEnhanceTM = false;
  bool AutoEnhanceEC = false;
  bool AutoSharpen = false;
  bool Denoise = false;
  bool SoftShadow = false;
  bool StripMetaData = false;
  bool CustomEffect = false;
  QString CustomEffectState;  // the custom effect in its one-line text form

  friend bool operator==(const BatchSettings&, const BatchSettings&) = default;
};

// The ranges of the dialog's controls.
namespace batchlimits {
constexpr int kMaxDimension = 100000;   // "Resize to:" width and height, 1 ... this
constexpr int kMaxPercent = 1000;       // "Resize by:", 1 ... this
constexpr int kMaxBorderWidth = 100000;  // "Width:" of the border, 1 ... this
constexpr int kAdjustment = 100;        // contrast and brightness, -this ... this
}  // namespace batchlimits

// "converter.ini" in the folder "Lumora" of the user's application-data folder.
QString converterIniPath();

// Reads `path`; a missing file gives the defaults.
BatchSettings readBatchSettings(const QString& path);
// Writes every key, the window bounds only when they are set; makes the file's folder
// when it is missing. False when the file cannot be written.
bool writeBatchSettings(const QString& path, const BatchSettings& settings);

}  // namespace lumo
