/*
 * Turns the batch texts' English keys into what the user sees. keys() lists every key for the
 * translation table. text() passes a key through the translation function, or returns the English
 * when there is none, and fills in placeholders when arguments are given.
 */
#include "batch/BatchTexts.h"

#include "settings/Translation.h"

namespace lumo::batchtext {

std::span<const char* const> keys() {
  static constexpr const char* kAll[] = {
      kOutputPathNotSpecified, kSamePaths, kProcessingImage, kRewriteQuestion, kSkippingNonImage, kSkippingExisting,
      kLoading, kLoadError, kLoaded, kPerforming, kToBlackAndWhite, kTo256Colors, kToGrayScale, kTo24Bit,
      kTo32Bit, kSaving, kSaved, kSaveError, kCompleted, kCancelled,
  };
  return kAll;
}

QString text(const Translate& translate, const char* key) {
  const QString english = QString::fromUtf8(key);
  // An empty function counts as having no translation.
  return translate ? translate(english) : english;
}

QString text(const Translate& translate, const char* key, const QStringList& args) {
  return formatText(text(translate, key), args);
}

}  // namespace lumo::batchtext
