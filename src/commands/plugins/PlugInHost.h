#pragma once
// The filter plug-in host: four operations in the shape the filter command expects of
// a plug-in host library. The image is set, the plug-in loaded, then executed: its
// settings dialog is shown (when it declares settings) and the filter runs in a helper
// process; on success the caller's buffers hold the result. No plug-in is ever loaded
// into the editor's own process.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "commands/plugins/PlugInOutcome.h"
#include "commands/plugins/PlugInRun.h"

class QWidget;

namespace lumo {

class PlugInHost {
 public:
  // `helper` is the program that runs the plug-ins (lumo-filter-host beside the editor).
  explicit PlugInHost(QString helper = defaultHelper());
  static QString defaultHelper();

  // 1: the first row in memory of the buffers given to pspiSetImage is the picture's top
  // row; 0 (at first): its bottom row, as in a bottom-up bitmap.
  void pspiSetImageOrientation(int orientation);
  // The picture to work on: `imageType` LUMORA_IMAGE_RGB24 (0) or LUMORA_IMAGE_GREY8 (4),
  // `pixels` the first row in memory, each next row `rowLength` bytes on; `alpha` the
  // same for the alpha plane, or null. The host reads and writes these buffers in
  // pspiPlugInExecute and keeps them until the next call. Returns 0 when accepted.
  int pspiSetImage(int imageType, int width, int height, uint8_t* pixels, ptrdiff_t rowLength, uint8_t* alpha,
                   ptrdiff_t alphaRowLength);
  // After pspiSetImage: buffers of the same layout that receive the filtered picture
  // instead, so that the image buffers are only read (a copy shared with other owners
  // needs no private copy first). `alpha` is given exactly when the image has alpha.
  void setResultBuffers(uint8_t* pixels, ptrdiff_t rowLength, uint8_t* alpha, ptrdiff_t alphaRowLength);
  // Asks the plug-in for its description (in a helper, never in this process). Returns 0
  // when it answered as the plug-in header asks.
  int pspiPlugInLoad(const QString& path);
  // Shows the plug-in's settings over `parent` (when it has any) and runs the filter on
  // the picture. Returns 0 when the buffers hold the filtered picture; otherwise they are
  // unchanged and lastOutcome() says why (Cancelled when the user stopped it).
  int pspiPlugInExecute(QWidget* parent);

  const PlugInOutcome& lastOutcome() const { return outcome_; }

 private:
  int failed(PlugInOutcome outcome);
  PlugInRows topFirst(PlugInRows rows) const;  // rows of the picture's layout, top-down

  QString helper_;
  int orientation_ = 0;
  PlugInRows image_;
  std::optional<PlugInRows> result_;
  QString plugIn_;
  PlugInDescription description_;
  std::map<QString, std::vector<double>> lastValues_;  // each plug-in's settings last confirmed
  PlugInOutcome outcome_;
};

// The program's one host.
PlugInHost& plugInHost();

}  // namespace lumo
