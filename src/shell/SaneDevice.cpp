#include "shell/SaneDevice.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

#include <sane/sane.h>
#include <sane/saneopts.h>

namespace lumo {
namespace {

int& sessions() {
  static int count = 0;
  return count;
}

QString saneText(SANE_String_Const text) { return text ? QString::fromUtf8(text) : QString(); }
QString statusText(SANE_Status status) { return saneText(sane_strstatus(status)); }

// Resolutions offered for a device that takes any value in a range.
constexpr int kCommonResolutions[] = {50, 75, 100, 150, 200, 300, 400, 600, 1200, 2400};

int wordToDpi(SANE_Word word, SANE_Value_Type type) {
  return type == SANE_TYPE_FIXED ? int(SANE_UNFIX(word) + 0.5) : int(word);
}

// One frame's bytes turned into 8 bits a sample: 1-bit samples (set means black), 8-bit
// ones as they are, 16-bit ones (in the machine's order) by their high byte.
QByteArray eightBitRow(const uchar* row, int pixels, int samples, int depth) {
  QByteArray out(pixels * samples, Qt::Uninitialized);
  auto* o = reinterpret_cast<uchar*>(out.data());
  const int count = pixels * samples;
  for (int i = 0; i < count; ++i) {
    if (depth == 1) o[i] = (row[i / 8] & (0x80 >> (i % 8))) ? 0 : 255;
    else if (depth == 16) { uint16_t v; std::memcpy(&v, row + 2 * i, 2); o[i] = uchar(v >> 8); }
    else o[i] = row[i];
  }
  return out;
}

}  // namespace

SaneSession::SaneSession() {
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
  SaneSession session;
  if (!session.ok()) {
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
  QByteArray value(d->size, '\0');
  if (sane_control_option(handle_->h, i, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD) return {};
  return QString::fromUtf8(value.constData());
}

bool ScannerDevice::setMode(const QString& mode) {
  const int i = optionIndex(SANE_NAME_SCAN_MODE);
  const SANE_Option_Descriptor* d = i < 0 ? nullptr : sane_get_option_descriptor(handle_->h, i);
  if (!d || !SANE_OPTION_IS_SETTABLE(d->cap) || d->size <= 0) return false;
  QByteArray value = mode.toUtf8();
  if (value.size() >= d->size) return false;
  value.resize(d->size, '\0');
  return sane_control_option(handle_->h, i, SANE_ACTION_SET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD;
}

std::vector<int> ScannerDevice::resolutions() const {
  std::vector<int> list;
  const int i = optionIndex(SANE_NAME_SCAN_RESOLUTION);
  const SANE_Option_Descriptor* d = i < 0 ? nullptr : sane_get_option_descriptor(handle_->h, i);
  if (!d || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED)) return list;
  if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
    for (SANE_Int k = 1; k <= d->constraint.word_list[0]; ++k) list.push_back(wordToDpi(d->constraint.word_list[k], d->type));
  } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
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
  // Grey or colour in one pass, or red, green and blue one pass each.
  QByteArray planes[3];
  bool colour = false, interleaved = false, cancelled = false;
  int width = 0, height = -1;  // the rows every frame has
  int frame = 0;
  for (bool lastFrame = false; !lastFrame; ++frame) {
    SANE_Status status = sane_start(h);
    if (status != SANE_STATUS_GOOD) {
      result.outcome = status == SANE_STATUS_CANCELLED ? ScanOutcome::Cancelled : ScanOutcome::Failed;
      result.error = statusText(status);
      sane_cancel(h);
      return result;
    }
    SANE_Parameters p;
    if ((status = sane_get_parameters(h, &p)) != SANE_STATUS_GOOD) {
      result.error = statusText(status);
      sane_cancel(h);
      return result;
    }
    lastFrame = p.last_frame;
    const int samples = p.format == SANE_FRAME_RGB ? 3 : 1;
    const bool supported = (p.depth == 1 || p.depth == 8 || p.depth == 16) && p.pixels_per_line > 0 &&
                           p.bytes_per_line >= (qint64(p.pixels_per_line) * samples * p.depth + 7) / 8 &&
                           p.format <= SANE_FRAME_BLUE && !(p.format == SANE_FRAME_RGB && p.depth == 1);
    if (!supported || (width && p.pixels_per_line != width)) {
      result.error = statusText(SANE_STATUS_UNSUPPORTED);
      sane_cancel(h);
      return result;
    }
    width = p.pixels_per_line;
    colour = colour || p.format != SANE_FRAME_GRAY;
    interleaved = p.format == SANE_FRAME_RGB;
    const int plane = p.format == SANE_FRAME_GREEN ? 1 : p.format == SANE_FRAME_BLUE ? 2 : 0;
    QByteArray raw;
    QByteArray& target = planes[plane];
    target.clear();
    const qint64 expected = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : -1;
    std::vector<SANE_Byte> block(64 * 1024);
    int row = 0;
    for (;;) {
      SANE_Int got = 0;
      status = sane_read(h, block.data(), SANE_Int(block.size()), &got);
      if (status == SANE_STATUS_EOF) break;
      if (status == SANE_STATUS_CANCELLED) {
        cancelled = true;
        break;
      }
      if (status != SANE_STATUS_GOOD) {
        result.error = statusText(status);
        sane_cancel(h);
        return result;
      }
      raw.append(reinterpret_cast<const char*>(block.data()), got);
      // Whole rows go to 8 bits as they come.
      for (; qint64(row + 1) * p.bytes_per_line <= raw.size(); ++row)
        target += eightBitRow(reinterpret_cast<const uchar*>(raw.constData()) + qint64(row) * p.bytes_per_line,
                              p.pixels_per_line, samples, p.depth);
      raw.remove(0, qint64(row) * p.bytes_per_line);
      row = 0;
      if (qint64(target.size()) / samples > maxPixels) {
        result.error = statusText(SANE_STATUS_NO_MEM);
        sane_cancel(h);
        return result;
      }
      if (!cancelled && progress) {
        const double framesBefore = frame, frames = p.format >= SANE_FRAME_RED ? 3.0 : 1.0;
        const double part = expected > 0 ? (framesBefore + double(target.size()) * p.bytes_per_line /
                                                                  (qint64(p.pixels_per_line) * samples) / expected) /
                                               frames
                                         : -1.0;
        if (!progress(std::min(part, 1.0))) {
          cancelled = true;
          sane_cancel(h);  // sane_read now reports the cancel
        }
      }
    }
    if (cancelled) break;
    const int rows = int(target.size() / (qint64(width) * samples));
    height = height < 0 ? rows : std::min(height, rows);
  }
  if (cancelled) {
    sane_cancel(h);
    result.outcome = ScanOutcome::Cancelled;
    return result;
  }
  sane_cancel(h);  // the device is ready for the next scan
  const bool planesMissing = colour && !interleaved && (planes[0].isEmpty() || planes[1].isEmpty() || planes[2].isEmpty());
  if (width <= 0 || height <= 0 || planesMissing) {
    result.error = statusText(SANE_STATUS_IO_ERROR);
    return result;
  }
  QImage image(width, height, colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
  for (int y = 0; y < height; ++y) {
    uchar* line = image.scanLine(y);
    if (!colour) std::memcpy(line, planes[0].constData() + qint64(y) * width, width);
    else if (interleaved) std::memcpy(line, planes[0].constData() + qint64(y) * width * 3, size_t(width) * 3);
    else
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) line[x * 3 + c] = uchar(planes[c].at(qint64(y) * width + x));
  }
  result.outcome = ScanOutcome::Scanned;
  result.image = image;
  return result;
}

}  // namespace lumo
