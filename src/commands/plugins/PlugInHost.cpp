/*
 * Keeps the picture's buffers, optional result buffers and the row orientation, and runs each
 * plug-in operation through a PlugInRun on the helper. Calls go in order: the image (which drops
 * earlier result buffers), the load, whose description execute needs, then execute. Each failure
 * is stored as the last outcome and returned as 1; success clears it and returns 0.
 */
#include "commands/plugins/PlugInHost.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>

#include "core/Prompter.h"
#include "commands/plugins/PlugInDialog.h"
#include "commands/plugins/PlugInPicture.h"
#include "commands/plugins/PlugInWait.h"
#include "platform/UserFolders.h"

namespace lumo {

PlugInHost::PlugInHost(QString helper) : helper_(std::move(helper)) {}

QString PlugInHost::defaultHelper() { return helperProgramsFolder() + QStringLiteral("/lumo-filter-host"); }

void PlugInHost::pspiSetImageOrientation(int orientation) { orientation_ = orientation; }

int PlugInHost::failed(PlugInOutcome outcome) {
  outcome_ = std::move(outcome);
  return 1;
}

int PlugInHost::pspiSetImage(int imageType, int width, int height, uint8_t* pixels, ptrdiff_t rowLength,
                             uint8_t* alpha, ptrdiff_t alphaRowLength) {
  // A new image drops the old one and any result buffers, so setResultBuffers must follow this
  // call.
  image_ = {};
  result_.reset();
  const int bpp = exchange::bytesPerPixel(imageType);
  // Rows must hold the width: with 3 bytes a pixel, width 10 needs a row length of at least 30;
  // negative lengths are refused, since orientation is handled by topFirst.
  if (bpp == 0 || width <= 0 || height <= 0 || !pixels || rowLength < ptrdiff_t(width) * bpp ||
      (alpha && alphaRowLength < width))
    return failed({PlugInFailure::NoImage, 0, {}});
  image_ = {imageType, width, height, pixels, rowLength, alpha, alpha ? alphaRowLength : 0};
  outcome_ = {};
  return 0;
}

void PlugInHost::setResultBuffers(uint8_t* pixels, ptrdiff_t rowLength, uint8_t* alpha, ptrdiff_t alphaRowLength) {
  // The result takes the image's size and type, and alpha only when the image has it.
  result_ = image_;
  result_->pixels = pixels;
  result_->rowStep = rowLength;
  result_->alpha = image_.alpha ? alpha : nullptr;
  result_->alphaStep = result_->alpha ? alphaRowLength : 0;
}

PlugInRows PlugInHost::topFirst(PlugInRows rows) const {
  if (orientation_ == 0) {
    // With orientation 0 the top row is the last in memory: height 3 and step 40 give a start 80
    // bytes on and step -40.
    rows.pixels += (rows.height - 1) * rows.rowStep;
    rows.rowStep = -rows.rowStep;
    if (rows.alpha) {
      rows.alpha += (rows.height - 1) * rows.alphaStep;
      rows.alphaStep = -rows.alphaStep;
    }
  }
  return rows;
}

int PlugInHost::pspiPlugInLoad(const QString& path) {
  plugIn_ = path;
  description_ = {};
  PlugInRun run(helper_, path);
  // Only a run that started is waited for; either way its outcome decides the result.
  if (run.startDescribe()) waitForRun(run, QFileInfo(path).fileName(), QApplication::activeWindow());
  if (!run.outcome().ok()) return failed(run.outcome());
  description_ = run.outcome().description;
  outcome_ = {};
  return 0;
}

int PlugInHost::pspiPlugInExecute(QWidget* parent) {
  if (!image_.pixels) return failed({PlugInFailure::NoImage, 0, {}});
  if (description_.name.isEmpty()) return failed({PlugInFailure::NotLoaded, 0, {}});
  const PlugInRows rows = topFirst(image_);
  std::vector<double> values = description_.defaults();
  // The settings last confirmed for this path are reused only when their count matches the present
  // description.
  if (const auto last = lastValues_.find(plugIn_);
      last != lastValues_.end() && last->second.size() == values.size())
    values = last->second;
  if (!description_.params.empty()) {
    // Made for each run: the host outlives the windows a dialog could belong to.
    PlugInDialog settings(parent);
    settings.setPlugIn(helper_, plugIn_, description_, values, pictureOf(rows));
    if (prompter().execDialog(settings) != QDialog::Accepted) return failed({PlugInFailure::Cancelled, 0, {}});
    values = settings.values();
    lastValues_[plugIn_] = values;
  }
  PlugInRun run(helper_, plugIn_);
  const std::optional<PlugInRows> result = result_ ? std::optional(topFirst(*result_)) : std::nullopt;
  if (run.startFilter(rows, values, result ? &*result : nullptr)) waitForRun(run, description_.name, parent);
  if (!run.outcome().ok()) return failed(run.outcome());
  outcome_ = {};
  return 0;
}

PlugInHost& plugInHost() {
  // Made on first use with the default helper.
  static PlugInHost host;
  return host;
}

}  // namespace lumo
