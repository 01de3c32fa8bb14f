#pragma once
// The batch converter's own texts, in English. They are also the keys of the
// translation table: the window passes its translation function to the converter, the
// command line prints them as they are.
#include <functional>
#include <span>

#include <QString>
#include <QStringList>

namespace lumo::batchtext {

inline constexpr char kOutputPathNotSpecified[] = "Output path not specified!";
inline constexpr char kSamePaths[] = "Input path and output path are the same!";
inline constexpr char kProcessingImage[] = "Processing Image %d of %d";
inline constexpr char kRewriteQuestion[] = "The file %s already exists in the output folder. Rewrite the file?";
inline constexpr char kSkippingNonImage[] = "Skipping non-image:";
inline constexpr char kSkippingExisting[] = "Skipping existing file:";
inline constexpr char kLoading[] = "Loading %s ...";
inline constexpr char kLoadError[] = "LOAD ERROR:";
inline constexpr char kLoaded[] = "Loaded image:";
inline constexpr char kPerforming[] = "Performing operation:";
inline constexpr char kToBlackAndWhite[] = "Converted to black & white";
inline constexpr char kTo256Colors[] = "Converted to 256 colors";
inline constexpr char kToGrayScale[] = "Converted to gray-scale";
inline constexpr char kTo24Bit[] = "Converted to 24 bit";
inline constexpr char kTo32Bit[] = "Converted to 32 bit";
inline constexpr char kSaving[] = "Saving  %s ...";
inline constexpr char kSaved[] = "File saved!";
inline constexpr char kSaveError[] = "SAVE ERROR!";
inline constexpr char kCompleted[] = "Processing completed!";
inline constexpr char kCancelled[] = "Cancelled!";

// Every text above, for the translation table's coverage.
std::span<const char* const> keys();

// A text through a translation function; English without one.
using Translate = std::function<QString(const QString&)>;
QString text(const Translate& translate, const char* key);
// The same with each "%s" or "%d" replaced by the next of `args`, in order.
QString text(const Translate& translate, const char* key, const QStringList& args);

}  // namespace lumo::batchtext
