/*
 * Turns one source file into its output bytes and its log lines, without writing anything to the
 * output folder. prepareBatchFile checks that the file is an image, loads it, runs the enabled
 * steps of the chain in order, applies the Colors choice and encodes the result with the save
 * options. When a stage fails, the PreparedFile goes back as far as it got, so the caller can tell
 * a non-image, a load error and a conversion failure apart by `image`, `loaded` and `encoded`. The
 * helpers map the settings' list indexes onto codec values.
 */
#include "batch/BatchFile.h"

#include <exception>

#include "engine/effects/ApplyEffect.h"
#include "engine/effects/EffectKernels.h"
#include "engine/io/ImageFile.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

// The "Dicom Compression" list onto the stored transfer-syntax codes.
DicomCompression dicomCompressionOfIndex(int index) {
  // Index 0, and any index outside 1 ... 4, gives Uncompressed.
  switch (index) {
    case 1: return DicomCompression::RLE;
    case 2: return DicomCompression::JPEG;
    case 3: return DicomCompression::JPEG2000;
    case 4: return DicomCompression::LosslessJPEG2000;
    default: return DicomCompression::Uncompressed;
  }
}

// The "Colors" choice: the converted picture and the key of its log line (none for
// "No Change").
Bitmap convertedColors(const Bitmap& image, int choice, const char*& line) {
  Bitmap out;
  // Every branch sets `line`, nullptr for choice 0 or an unknown index, so the caller logs only
  // when it is set.
  switch (choice) {
    case 1:
      out = convertPixelFormat(image, PixelFormat::ie1g);
      // Black and white and 24 bit drop the alpha channel after converting, while 32 bit adds one.
      out.removeAlpha();
      line = batchtext::kToBlackAndWhite;
      return out;
    case 2: line = batchtext::kTo256Colors; return convertPixelFormat(image, PixelFormat::ie8p);
    case 3: line = batchtext::kToGrayScale; return convertPixelFormat(image, PixelFormat::ie16g);
    case 4:
      out = convertPixelFormat(image, PixelFormat::ie24RGB);
      out.removeAlpha();
      line = batchtext::kTo24Bit;
      return out;
    case 5:
      out = convertPixelFormat(image, PixelFormat::ie32RGB);
      out.addAlpha();
      line = batchtext::kTo32Bit;
      return out;
    // The picture goes on unconverted.
    default: line = nullptr; return image;
  }
}

void setSaveOptions(const BatchSettings& s, IOParams& params) {
  params.JPEG_Quality = s.JPEGQuality;
  // Quality 80 gives a rate of 0.8, and 100 gives 1.0.
  params.J2000_Rate = s.JPEGQuality / 100.0;  // 100 is lossless
  params.DICOM_JPEGQuality = s.JPEGQuality;
  params.PNG_Compression = s.PNGQuality;
  // The stored index is cast straight to the enum, so the dialog's list order must match
  // TiffCompression.
  params.TIFF_Compression = TiffCompression(s.TIFFCompression);
  params.DICOM_Compression = dicomCompressionOfIndex(s.DicomCompression);
  params.StripMetadata = s.StripMetaData;
}

}  // namespace

PreparedFile prepareBatchFile(const QString& source, const EffectsList& chain, const BatchSettings& settings,
                              const FileTypeInfo& type, const batchtext::Translate& translate,
                              const std::atomic<bool>* cancel) {
  using namespace batchtext;
  PreparedFile file;
  // A detected type of 0 means not an image: the file returns with `image` false and no log line.
  file.image = detectFileTypeOfFile(source) != 0;
  if (!file.image) return file;
  file.lines << text(translate, kLoading, {source});

  // A first step that resizes tells how small the picture may be read.
  std::vector<ImageEffect> steps;
  // Disabled entries are dropped first, so "first step" below means the first enabled one.
  for (const ImageEffect& e : chain.entries)
    if (e.enabled) steps.push_back(e);
  const bool resizesFirst = !steps.empty() && steps.front().kind == int(PreviewEffect::peResize);
  QSize upright, resized;
  Bitmap image;
  IOParams params;
  params.EnableAdjustOrientation = settings.Rotation == 1;
  try {
    // The callback gets the upright full size, records it together with the size the first resize
    // would produce, and returns that size as the one the loader has to cover.
    file.loaded = resizesFirst ? loadImageFileCovering(
                                     source,
                                     [&](QSize size) {
                                       upright = size;
                                       resized = resizedSize(steps.front(), size.width(), size.height());
                                       return resized;
                                     },
                                     image, params, &file.loadError)
                               : loadImageFile(source, image, params, &file.loadError);
  } catch (const std::exception& e) {
    file.loaded = false;
    // The exception's text, from the local 8-bit encoding, becomes the load error.
    file.loadError = QString::fromLocal8Bit(e.what());
  }
  if (!file.loaded) return file;
  // Unlike the Loading line, this is the translated text, a space and the path, with no
  // placeholder.
  file.lines << text(translate, kLoaded) + ' ' + source;

  try {
    for (size_t i = 0; i < steps.size(); ++i) {
      // Each step is logged before it runs, so a step that throws still has its line.
      file.lines << text(translate, kPerforming) + ' ' + describeEffect(steps[i]);
      ImageEffect step = steps[i];
      // The step is rewritten only when the loader really returned a smaller picture. For example,
      // if resizedSize gives 2000×1500 for a 4000×3000 picture under a 50% resize and the picture
      // loads at 2000×1500, the step becomes an absolute 2000×1500 with no aspect handling, so it
      // does not halve the picture a second time.
      if (i == 0 && resizesFirst && upright.isValid() && QSize(image.width(), image.height()) != upright) {
        // Read reduced: the size the whole picture would have got, in pixels.
        step.setReal("RESIZE_WIDTH", resized.width());
        step.setReal("RESIZE_HEIGHT", resized.height());
        step.setFlag("RESIZE_BYPERCENT", false);
        step.setFlag("RESIZE_MAINTAINAR", false);
      }
      image = applyEffect(step, image, nullptr, cancel);
      // The file then returns with `loaded` set and `encoded` empty.
      if (image.isNull()) return file;  // cancelled
    }
    const char* colorsLine = nullptr;
    image = convertedColors(image, settings.OutputColor, colorsLine);
    if (colorsLine) file.lines << text(translate, colorsLine);
    // The save options go into the same params the load used, so the orientation flag stays set
    // alongside them.
    setSaveOptions(settings, params);
    // The type's first extension picks the encoder, with an empty string when there is none. A
    // failed encode leaves `encoded` empty, and empty is what marks a failure.
    if (!encodeImage(type.extensions.value(0), image, params, file.encoded, nullptr)) file.encoded.clear();
  } catch (const std::exception&) {
    // An exception from any step or from encoding empties the output, while the log lines gathered
    // so far stay.
    file.encoded.clear();
  }
  return file;
}

}  // namespace lumo
