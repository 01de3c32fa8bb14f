/*
 * Wraps the SANE C library. SaneSession reference-counts sane_init and sane_exit across all live
 * sessions. ScannerDevice owns one open handle and its own session, so SANE stays started while
 * the device is open. Each option is found by name on every call, then read or written in the type
 * its descriptor declares. scan starts each frame, reads it in 64 KiB blocks into ScanFrames, and
 * cancels the device at the end so it can scan again.
 */
#include "shell/SaneDevice.h"

#include <algorithm>
#include <cstring>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include "shell/ScanFrames.h"

namespace lumo {
namespace {

// The cast FrameKind(p.format) in scan relies on these values matching SANE's frame codes one for
// one.
static_assert(int(FrameKind::Gray) == SANE_FRAME_GRAY && int(FrameKind::Rgb) == SANE_FRAME_RGB &&
              int(FrameKind::Red) == SANE_FRAME_RED && int(FrameKind::Green) == SANE_FRAME_GREEN &&
              int(FrameKind::Blue) == SANE_FRAME_BLUE);

// Counts the sessions whose start succeeded.
int& sessions() {
  static int count = 0;
  return count;
}

QString saneText(SANE_String_Const text) { return text ? QString::fromUtf8(text) : QString(); }
QString statusText(SANE_Status status) { return saneText(sane_strstatus(status)); }

// Resolutions offered for a device that takes any value in a range.
constexpr int kCommonResolutions[] = {50, 75, 100, 150, 200, 300, 400, 600, 1200, 2400};

// Fixed-point words are rounded to the nearest whole dpi, so 299.6 becomes 300; integer words are
// taken as they are.
int wordToDpi(SANE_Word word, SANE_Value_Type type) {
  return type == SANE_TYPE_FIXED ? int(SANE_UNFIX(word) + 0.5) : int(word);
}

}  // namespace

SaneSession::SaneSession() {
  // Only the first session starts SANE. A failed start leaves the count at 0 and ok_ false, so its
  // destructor does not call sane_exit and the next session tries again.
  if (sessions() == 0) {
    SANE_Int version = 0;
    ok_ = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    if (ok_) ++sessions();
  } else {
    ok_ = true;
    ++sessions();
  }
}

SaneSession::~SaneSession() {
  if (ok_ && --sessions() == 0) sane_exit();
}

std::vector<ScannerInfo> SaneSession::scanners() const {
  std::vector<ScannerInfo> found;
  const SANE_Device** devices = nullptr;
  // SANE_FALSE asks for network devices as well as local ones; the returned array ends with a null
  // entry.
  if (!ok_ || sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices) return found;
  for (int i = 0; devices[i]; ++i)
    found.push_back({saneText(devices[i]->name), saneText(devices[i]->vendor), saneText(devices[i]->model),
                     saneText(devices[i]->type)});
  return found;
}

struct ScannerDevice::Handle {
  SANE_Handle h = nullptr;
};

ScannerDevice::ScannerDevice(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

ScannerDevice::~ScannerDevice() {
  if (handle_ && handle_->h) sane_close(handle_->h);
}

std::unique_ptr<ScannerDevice> ScannerDevice::open(const QString& name, QString* error) {
  // Keeps SANE started while the device opens; the new device then holds its own session.
  SaneSession session;
  if (!session.ok()) {
    // A failed start is reported with SANE's text for an invalid-argument status.
    if (error) *error = statusText(SANE_STATUS_INVAL);
    return nullptr;
  }
  auto handle = std::make_unique<Handle>();
  const SANE_Status status = sane_open(name.toUtf8().constData(), &handle->h);
  if (status != SANE_STATUS_GOOD) {
    if (error) *error = statusText(status);
    return nullptr;
  }
  return std::unique_ptr<ScannerDevice>(new ScannerDevice(std::move(handle)));
}

int ScannerDevice::optionIndex(const char* name) const {
  // Option 0 holds the option count, so the search starts at 1. It ends when SANE gives no
  // descriptor for the index, and it passes over an inactive option with the name.
  for (SANE_Int i = 1;; ++i) {
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_->h, i);
    if (!d) return -1;
    if (d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap)) return i;
  }
}

QStringList ScannerDevice::modes() const {
  QStringList list;
  const int i = optionIndex(SANE_NAME_SCAN_MODE);
  const SANE_Option_Descriptor* d = i < 0 ? nullptr : sane_get_option_descriptor(handle_->h, i);
  if (d && d->type == SANE_TYPE_STRING && d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
    for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s) list << saneText(*s);
  return list;
}

QString ScannerDevice::mode() const {
  const int i = optionIndex(SANE_NAME_SCAN_MODE);
  const SANE_Option_Descriptor* d = i < 0 ? nullptr : sane_get_option_descriptor(handle_->h, i);
  if (!d || d->type != SANE_TYPE_STRING || d->size <= 0) return {};
  // A zero-filled buffer of the option's full size, so the string SANE writes stays terminated for
  // fromUtf8.
  QByteArray value(d->size, '\0');
  if (sane_control_option(handle_->h, i, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD) return {};
  return QString::fromUtf8(value.constData());
}

bool ScannerDevice::setMode(const QString& mode) {
  const int i = optionIndex(SANE_NAME_SCAN_MODE);
  const SANE_Option_Descriptor* d = i < 0 ? nullptr : sane_get_option_descriptor(handle_->h, i);
  if (!d || !SANE_OPTION_IS_SETTABLE(d->cap) || d->size <= 0) return false;
  QByteArray value = mode.toUtf8();
  // The text and its terminating zero must fit the option's size; the rest is padded with zeros.
  if (value.size() >= d->size) return false;
  value.resize(d->size, '\0');
  return sane_control_option(handle_->h, i, SANE_ACTION_SET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD;
}

std::vector<int> ScannerDevice::resolutions() const {
  std::vector<int> list;
  const int i = optionIndex(SANE_NAME_SCAN_RESOLUTION);
  const SANE_Option_Descriptor* d = i < 0 ? nullptr : sane_get_option_descriptor(handle_->h, i);
  if (!d || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED)) return list;
  // word_list[0] holds the count of the words after it.
  if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
    for (SANE_Int k = 1; k <= d->constraint.word_list[0]; ++k) list.push_back(wordToDpi(d->constraint.word_list[k], d->type));
  } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
    // A range offers the common resolutions inside it: 100 to 600 gives 100, 150, 200, 300, 400
    // and 600. A range holding none of them, such as 30 to 45, offers only its maximum, 45.
    const int low = wordToDpi(d->constraint.range->min, d->type), high = wordToDpi(d->constraint.range->max, d->type);
    for (int dpi : kCommonResolutions)
      if (dpi >= low && dpi <= high) list.push_back(dpi);
    if (list.empty()) list.push_back(high);
  }
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

int ScannerDevice::resolution() const {
  const int i = optionIndex(SANE_NAME_SCAN_RESOLUTION);
  const SANE_Option_Descriptor* d = i < 0 ? nullptr : sane_get_option_descriptor(handle_->h, i);
  SANE_Word word = 0;
  // An option whose value is not a single word yields 0, as does a failed read.
  if (!d || d->size != sizeof(SANE_Word) ||
      sane_control_option(handle_->h, i, SANE_ACTION_GET_VALUE, &word, nullptr) != SANE_STATUS_GOOD)
    return 0;
  return wordToDpi(word, d->type);
}

bool ScannerDevice::setResolution(int dpi) {
  const int i = optionIndex(SANE_NAME_SCAN_RESOLUTION);
  const SANE_Option_Descriptor* d = i < 0 ? nullptr : sane_get_option_descriptor(handle_->h, i);
  if (!d || !SANE_OPTION_IS_SETTABLE(d->cap) || d->size != sizeof(SANE_Word)) return false;
  SANE_Word word = d->type == SANE_TYPE_FIXED ? SANE_FIX(dpi) : SANE_Word(dpi);
  return sane_control_option(handle_->h, i, SANE_ACTION_SET_VALUE, &word, nullptr) == SANE_STATUS_GOOD;
}

ScanResult ScannerDevice::scan(const std::function<bool(double)>& progress, qint64 maxPixels) {
  ScanResult result;
  SANE_Handle h = handle_->h;
  ScanFrames frames(maxPixels);
  // Cancels the device and returns the result as it stands. A cancel gives Cancelled with no error
  // text; any other status gives Failed with SANE's text.
  const auto fail = [&](SANE_Status status) {
    sane_cancel(h);
    result.outcome = status == SANE_STATUS_CANCELLED ? ScanOutcome::Cancelled : ScanOutcome::Failed;
    if (status != SANE_STATUS_CANCELLED) result.error = statusText(status);
    return result;
  };
  bool cancelled = false;
  std::vector<SANE_Byte> block(64 * 1024);
  // A three-pass colour scan runs this loop once for each colour frame; the device's last_frame
  // flag ends it.
  for (bool lastFrame = false; !lastFrame;) {
    SANE_Status status = sane_start(h);
    if (status != SANE_STATUS_GOOD) return fail(status);
    SANE_Parameters p;
    if ((status = sane_get_parameters(h, &p)) != SANE_STATUS_GOOD) return fail(status);
    lastFrame = p.last_frame;
    // Formats past SANE_FRAME_BLUE have no FrameKind and are refused before the cast.
    if (p.format > SANE_FRAME_BLUE ||
        !frames.beginFrame({FrameKind(p.format), p.depth, p.pixels_per_line, p.bytes_per_line, p.lines}))
      return fail(SANE_STATUS_UNSUPPORTED);
    for (;;) {
      SANE_Int got = 0;
      status = sane_read(h, block.data(), SANE_Int(block.size()), &got);
      if (status == SANE_STATUS_EOF) break;
      if (status != SANE_STATUS_GOOD) return fail(status);  // after a cancel: SANE_STATUS_CANCELLED
      // got is clamped to the block, so a count outside 0 to the block size never reaches add.
      if (!frames.add(reinterpret_cast<const char*>(block.data()), std::clamp<qint64>(got, 0, qint64(block.size()))))
        return fail(SANE_STATUS_NO_MEM);
      // The callback is asked after every block. Once it returns false, reading goes on until SANE
      // reports the cancel, which leaves through fail as Cancelled.
      if (!cancelled && progress && !progress(frames.progress())) {
        cancelled = true;
        sane_cancel(h);  // the next read reports the cancel
      }
    }
  }
  sane_cancel(h);  // the device is ready for the next scan
  // A cancel after the last block still ends as Cancelled rather than with a partial picture.
  if (cancelled) return fail(SANE_STATUS_CANCELLED);
  result.image = frames.picture();
  // A null picture, as when a colour plane or every row is missing, counts as an I/O error.
  if (result.image.isNull()) return fail(SANE_STATUS_IO_ERROR);
  result.outcome = ScanOutcome::Scanned;
  return result;
}

}  // namespace lumo
