/*
 * Drives one plug-in request from setting up the shared block to reading the answer back. start
 * zeroes and fills the header, copies the picture in with copyRows and launches the helper.
 * conclude, connected to the helper's finished signal, turns how the helper ended and what it
 * replied into an outcome, and copies the result out only on success. fail, conclude and cancel
 * each hand the block back through keepBlock, and concluded_ stops conclude from acting twice or
 * after a cancel.
 */
#include "commands/plugins/PlugInRun.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QFileInfo>

#include "platform/ParallelFor.h"

namespace lumo {
namespace {

using namespace exchange;

enum class Direction { In, Out };

// Copies the rows of one plane between the caller's memory and the block, in bands of
// rows on every core: a large picture is mostly memory bandwidth.
void copyPlane(uint8_t* caller, ptrdiff_t step, uint8_t* shared, uint64_t sharedRowBytes, size_t rowBytes, int height,
               Direction direction) {
  constexpr int kBand = 64;
  // Rows are split into bands of 64, rounded up: 130 rows give three bands, and the last one
  // covers rows 128 and 129.
  parallelFor(size_t((height + kBand - 1) / kBand), [&](size_t band) {
    const int end = std::min(height, int(band + 1) * kBand);
    for (int y = int(band) * kBand; y < end; ++y) {
      // The caller's step may be negative, so its row address uses signed arithmetic; the block's
      // rows are always top-down.
      uint8_t* mine = caller + ptrdiff_t(y) * step;
      uint8_t* theirs = shared + uint64_t(y) * sharedRowBytes;
      if (direction == Direction::In)
        std::memcpy(theirs, mine, rowBytes);
      else
        std::memcpy(mine, theirs, rowBytes);
    }
  });
}

void copyRows(const PlugInRows& rows, const Layout& layout, uint8_t* block, Direction direction) {
  copyPlane(rows.pixels, rows.rowStep, block + layout.pixelOffset, layout.rowBytes,
            size_t(rows.width) * size_t(bytesPerPixel(rows.type)), rows.height, direction);
  if (rows.alpha)
    copyPlane(rows.alpha, rows.alphaStep, block + layout.alphaOffset, layout.alphaRowBytes, size_t(rows.width),
              rows.height, direction);
}

PlugInFailure failureOf(Status status) {
  switch (status) {
    case Done: return PlugInFailure::None;
    case NotALibrary: return PlugInFailure::NotALibrary;
    case NoEntry: return PlugInFailure::NoEntry;
    case OtherVersion: return PlugInFailure::OtherVersion;
    case BadDescription:
    case BadRequest: return PlugInFailure::BadDescription;  // a request fits unless the plug-in changed its mind
    case FilterFailed: return PlugInFailure::FilterError;
    case NotDone: break;
  }
  // NotDone means the helper exited with code 0 without writing an answer.
  return PlugInFailure::Ended;
}

}  // namespace

PlugInRun::PlugInRun(QString helper, QString plugIn, QObject* parent)
    : QObject(parent), helper_(std::move(helper)), plugIn_(std::move(plugIn)) {
  connect(&process_, &HelperProcess::finished, this, &PlugInRun::conclude);
}

PlugInRun::~PlugInRun() = default;

bool PlugInRun::startDescribe() {
  // A describe run moves no pixels, and the null result rows keep conclude from copying anything
  // out.
  rows_ = result_ = {};
  return start(Describe, {});
}

bool PlugInRun::startFilter(const PlugInRows& rows, const std::vector<double>& values, const PlugInRows* result) {
  rows_ = rows;
  // With no result given, the filter writes back into the input rows.
  result_ = result ? *result : rows;
  if (!rows_.alpha) result_.alpha = nullptr;  // the block then has no alpha to give
  return start(Filter, values);
}

bool PlugInRun::fail(PlugInFailure failure, int detail) {
  outcome_ = {failure, detail, {}};
  concluded_ = true;
  // The block goes back through keepBlock whether it is valid or not; keepBlock drops an invalid
  // or altered one.
  keepBlock(std::move(block_));
  return false;
}

bool PlugInRun::start(uint32_t operation, const std::vector<double>& values) {
  outcome_ = {};
  // concluded_ is cleared so that the helper's finished signal will be handled.
  concluded_ = false;
  if (!QFileInfo(plugIn_).isFile()) return fail(PlugInFailure::MissingFile);
  layout_ = Layout{};
  // A describe request needs only the header.
  layout_.size = kHeaderBytes;
  if (operation == Filter) {
    const std::optional<Layout> fitted =
        layoutFor(rows_.type, rows_.width, rows_.height, rows_.alpha != nullptr, uint64_t(sysconf(_SC_PAGESIZE)));
    // A layout that does not fit and a list with too many values are both reported as NoMemory.
    if (!fitted || values.size() > LUMORA_MAX_PARAMS) return fail(PlugInFailure::NoMemory);
    layout_ = *fitted;
  }
  block_ = takeBlock(layout_.size);
  if (!block_.isValid()) return fail(PlugInFailure::NoMemory);

  std::memset(block_.data(), 0, kHeaderBytes);  // a kept block holds the last run's answer
  // The header is written in place at the start of the block; the layout places the pixel and
  // alpha planes after it.
  auto& h = *reinterpret_cast<Header*>(block_.data());
  h.magic = kMagic;
  h.protocol = kProtocol;
  h.operation = operation;
  if (operation == Filter) {
    h.type = rows_.type;
    h.width = rows_.width;
    h.height = rows_.height;
    h.pixelOffset = layout_.pixelOffset;
    h.rowBytes = layout_.rowBytes;
    h.alphaOffset = layout_.alphaOffset;
    h.alphaRowBytes = layout_.alphaRowBytes;
    h.valueCount = uint32_t(values.size());
    // values.size() was checked against LUMORA_MAX_PARAMS above, so the copy stays inside
    // h.values.
    std::copy(values.begin(), values.end(), h.values);
    copyRows(rows_, layout_, block_.data(), Direction::In);
  }
  // A bare file name would send the loader searching the library path.
  if (const int error = process_.start(helper_, {QFileInfo(plugIn_).absoluteFilePath()}, block_.descriptor()))
    return fail(PlugInFailure::NoHelper, error);
  return true;
}

void PlugInRun::conclude() {
  // cancel sets concluded_ before the finished signal can arrive, so that signal is then ignored.
  if (concluded_) return;
  concluded_ = true;
  const HelperProcess::End& end = process_.end();
  // A block whose size or seals changed is not read at all; the empty reply then has status
  // NotDone and maps to Ended.
  const PlugInReply reply = block_.intact() ? readReply(block_.data(), kHeaderBytes) : PlugInReply{};
  // How the process ended comes first: a signal or a nonzero exit code wins over whatever the
  // header says.
  if (end.signalled)
    outcome_ = {PlugInFailure::Crashed, end.code, {}};
  else if (end.code != 0)
    outcome_ = {PlugInFailure::Ended, end.code, {}};
  else
    outcome_ = {failureOf(reply.status),
                reply.status == OtherVersion ? int(reply.declaredVersion)
                : reply.status == FilterFailed ? reply.filterResult
                                               : 0,
                reply.description};
  // The rows are read where this side placed them, whatever the header says now.
  if (outcome_.ok() && result_.pixels) copyRows(result_, layout_, block_.data(), Direction::Out);
  keepBlock(std::move(block_));
  emit finished();
}

void PlugInRun::waitForFinished() {
  // conclude is called directly because there may be no event loop to deliver the finished signal;
  // concluded_ keeps a later signal from repeating it.
  if (process_.waitForFinished()) conclude();
}

void PlugInRun::cancel() {
  // A run that already ended keeps its outcome, so callers may cancel without checking first.
  if (!isRunning()) return;
  process_.kill();
  concluded_ = true;
  outcome_ = {PlugInFailure::Cancelled, 0, {}};
  keepBlock(std::move(block_));
  emit finished();
}

int PlugInRun::progress() const {
  // After a run the block has been handed to keepBlock and is no longer valid here, so progress
  // reads 0.
  if (!block_.isValid()) return 0;
  // The helper writes this field while the filter runs, so it is read atomically; the clamp shows
  // a report of 150 as 100.
  const int32_t reported = __atomic_load_n(&reinterpret_cast<const Header*>(block_.data())->progress, __ATOMIC_RELAXED);
  return std::clamp(reported, 0, 100);
}

}  // namespace lumo
