// Scans from SANE's test backend: the devices it lists, its options, pictures of known
// height, of unknown height and in three passes, and a scan cancelled half-way.
#include <gtest/gtest.h>

#include "shell/SaneDevice.h"
#include "shell/SaneTestBackend.h"

namespace lumo {
namespace {

// Opens device test:0 and reports the backend's error text when opening fails. It can return null,
// so every caller asserts on the result.
std::unique_ptr<ScannerDevice> openTest() {
  QString error;
  auto device = ScannerDevice::open("test:0", &error);
  EXPECT_TRUE(device) << error.toStdString();
  return device;
}

ScanResult scan(ScannerDevice& device, std::function<bool(double)> progress = {}) {
  // Without a callback the scan always goes on, since returning false cancels it. The limit of 2
  // to the 26th is far above every picture the test backend makes here.
  return device.scan(progress ? progress : [](double) { return true; }, qint64(1) << 26);
}

TEST(SaneDeviceTest, TheTestBackendListsItsDevicesWithVendorAndModel) {
  SaneTestBackend backend;
  SaneSession sane;
  ASSERT_TRUE(sane.ok());
  const std::vector<ScannerInfo> scanners = sane.scanners();
  // There are two devices because SaneTestBackend writes number_of_devices 2 into the backend's
  // configuration.
  ASSERT_EQ(scanners.size(), 2u);
  EXPECT_EQ(scanners[0].name, "test:0");
  EXPECT_EQ(scanners[0].vendor, "Noname");
  EXPECT_EQ(scanners[0].model, "frontend-tester");
}

TEST(SaneDeviceTest, ModeAndResolutionAreTheDevicesAndTakeEffect) {
  SaneTestBackend backend;
  auto device = openTest();
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->modes().contains("Gray"));
  EXPECT_TRUE(device->modes().contains("Color"));
  EXPECT_EQ(device->mode(), "Color");
  // Colour and 50 dots per inch are the values the configuration sets, read back from the device.
  EXPECT_EQ(device->resolution(), 50);
  const std::vector<int> resolutions = device->resolutions();
  EXPECT_NE(std::find(resolutions.begin(), resolutions.end(), 300), resolutions.end());

  // One inch square: as many pixels as dots per inch.
  struct Case {
    const char* mode;
    int dpi;
    QImage::Format format;
  };
  // Gray must come back as 8-bit grey and Color as 24-bit RGB.
  for (const Case& c : {Case{"Gray", 75, QImage::Format_Grayscale8}, Case{"Color", 100, QImage::Format_RGB888}}) {
    ASSERT_TRUE(device->setMode(c.mode));
    ASSERT_TRUE(device->setResolution(c.dpi));
    const ScanResult result = scan(*device);
    ASSERT_EQ(result.outcome, ScanOutcome::Scanned) << result.error.toStdString();
    EXPECT_EQ(result.image.format(), c.format) << c.mode;
    // The backend's millimetres in fixed point lose a little of the inch.
    EXPECT_NEAR(result.image.width(), c.dpi, 1) << c.mode;
    EXPECT_NEAR(result.image.height(), c.dpi, 1) << c.mode;
  }
  // A mode the device does not list is refused.
  EXPECT_FALSE(device->setMode("Infrared"));
}

TEST(SaneDeviceTest, ThreePassesGiveThePictureOfOnePass) {
  QImage onePass;
  {
    SaneTestBackend backend;
    auto device = openTest();
    ASSERT_TRUE(device);
    onePass = scan(*device).image;
  }
  SaneTestBackend backend({"three-pass true", "three-pass-order BGR"});
  auto device = openTest();
  ASSERT_TRUE(device);
  double last = 0;
  bool rising = true;
  const ScanResult result = scan(*device, [&](double part) {
    // The progress reported through the three passes must never fall, and its last value must come
    // close to 1.
    rising = rising && part >= last;
    last = part;
    return true;
  });
  ASSERT_EQ(result.outcome, ScanOutcome::Scanned);
  EXPECT_TRUE(rising);
  EXPECT_GT(last, 0.9);
  // Whatever the order of passes, the planes must be assembled into the same picture as a single
  // pass gives.
  EXPECT_EQ(result.image, onePass);
  EXPECT_NE(onePass.pixel(1, 1), onePass.pixel(onePass.width() - 2, 1));  // a pattern, not one colour
}

TEST(SaneDeviceTest, AHandScannerOfUnknownHeightGivesAllItsRows) {
  SaneTestBackend backend({"hand-scanner true"});
  auto device = openTest();
  ASSERT_TRUE(device);
  bool unknown = false;
  const ScanResult result = scan(*device, [&](double part) {
    // A hand scanner does not know its height, so the progress it reports is negative.
    unknown = unknown || part < 0;
    return true;
  });
  ASSERT_EQ(result.outcome, ScanOutcome::Scanned) << result.error.toStdString();
  EXPECT_TRUE(unknown);
  EXPECT_GT(result.image.width(), 0);
  EXPECT_GT(result.image.height(), 0);
}

TEST(SaneDeviceTest, ACancelledScanStopsAndTheNextOneWorks) {
  // A picture 200 mm high takes several progress calls. The callback refuses the second one, which
  // cancels the scan before it ends.
  SaneTestBackend backend({"br_y 200.0"});
  auto device = openTest();
  ASSERT_TRUE(device);
  int calls = 0;
  const ScanResult cancelled = scan(*device, [&](double) { return ++calls < 2; });
  EXPECT_EQ(cancelled.outcome, ScanOutcome::Cancelled);
  EXPECT_TRUE(cancelled.image.isNull());
  // After the cancel the same device must scan again. The full height is 200 / 25.4 × 50, about
  // 394 rows.
  const ScanResult next = scan(*device);
  ASSERT_EQ(next.outcome, ScanOutcome::Scanned);
  EXPECT_NEAR(next.image.height(), 200 / 25.4 * 50, 1);
}

TEST(SaneDeviceTest, APictureLargerThanTheLimitFails) {
  SaneTestBackend backend({"hand-scanner true"});
  auto device = openTest();
  ASSERT_TRUE(device);
  // A limit of 500 is outgrown by a hand scan of unknown height. The failure has to come with an
  // error text, and the device must still scan afterwards.
  const ScanResult result = device->scan([](double) { return true; }, 50 * 10);
  EXPECT_EQ(result.outcome, ScanOutcome::Failed);
  EXPECT_FALSE(result.error.isEmpty());
  EXPECT_EQ(scan(*device).outcome, ScanOutcome::Scanned);
}

TEST(SaneDeviceTest, AnUnknownDeviceDoesNotOpen) {
  SaneTestBackend backend;
  QString error;
  // No test:99 exists among the two configured devices, so open returns null and fills the error.
  EXPECT_FALSE(ScannerDevice::open("test:99", &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace lumo
