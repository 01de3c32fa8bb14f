#pragma once
// Scanners through SANE: the list of devices, one open device with its resolution and
// mode options, and a scan read frame by frame into a picture.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QString>
#include <QStringList>

namespace lumo {

struct ScannerInfo {
  QString name, vendor, model, type;
};

// SANE is started while at least one of these lives.
class SaneSession {
 public:
  SaneSession();
  ~SaneSession();
  SaneSession(const SaneSession&) = delete;
  SaneSession& operator=(const SaneSession&) = delete;
  bool ok() const { return ok_; }
  // The scanners SANE finds now.
  std::vector<ScannerInfo> scanners() const;

 private:
  bool ok_ = false;
};

// What came of a scan.
enum class ScanOutcome { Scanned, Cancelled, Failed };
struct ScanResult {
  ScanOutcome outcome = ScanOutcome::Failed;
  QImage image;   // RGB888 or Grayscale8
  QString error;  // SANE's words for a failure
};

class ScannerDevice {
 public:
  // Nothing when the device cannot be opened; `error` then says why.
  static std::unique_ptr<ScannerDevice> open(const QString& name, QString* error);
  ~ScannerDevice();

  // The scan modes the device offers ("Color", "Gray", ...) and the one set.
  QStringList modes() const;
  QString mode() const;
  bool setMode(const QString& mode);
  // The resolutions in dots per inch the device offers, and the one set (0: none).
  std::vector<int> resolutions() const;
  int resolution() const;
  bool setResolution(int dpi);

  // Scans one picture. `progress` gets the part done (0 ... 1; below 0 while the height
  // is unknown) after each block and returns false to cancel. A picture would grow past
  // `maxPixels` fails the scan.
  ScanResult scan(const std::function<bool(double)>& progress, qint64 maxPixels);

 private:
  struct Handle;
  explicit ScannerDevice(std::unique_ptr<Handle> handle);
  int optionIndex(const char* name) const;
  std::unique_ptr<Handle> handle_;
  SaneSession session_;
};

}  // namespace lumo
