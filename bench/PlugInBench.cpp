// Filter plug-ins on a 24-megapixel layer. A plug-in that does nothing, applied the way
// the Filters menu applies it (shared memory, the helper's start, the copies in and
// out), against a plain copy of the same bytes in the same run, once with the shared
// block made for it and then as it runs again; and the delivered examples in megapixels
// per second, round trip included.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "commands/plugins/ApplyPlugIn.h"
#include "commands/plugins/PlugInPicture.h"

using namespace lumo;
using bench::report;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
constexpr double kMegapixels = kWidth * double(kHeight) / 1e6;

[[noreturn]] void failed(const QString& what) {
  std::fprintf(stderr, "%s\n", qPrintable(what));
  std::exit(1);
}

// Seconds of the fastest of five runs of `plugIn` on `picture`, written in place.
double secondsOf(const QString& plugIn, Bitmap& picture, const std::vector<double>& values) {
  const PlugInRows rows = rowsOf(picture);
  return bench::fastestSeconds(5, [&] {
    PlugInRun run(QStringLiteral(LUMO_FILTER_HOST), plugIn);
    if (run.startFilter(rows, values)) run.waitForFinished();
    if (!run.outcome().ok()) failed(plugInFailureText(run.outcome(), plugIn));
  });
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const Bitmap photo = bench::benchPhoto(kWidth, kHeight, 3);

  const double copyMs = bench::fastestSeconds(5, [&] {
                          Bitmap copy = photo;
                          copy.mutableBits();
                        }) * 1000;
  PlugInHost host(QStringLiteral(LUMO_FILTER_HOST));
  host.pspiSetImageOrientation(1);
  const QString identity = QStringLiteral(LUMO_IDENTITY_FILTER);
  const auto applyIdentity = [&] {
    const PlugInResult result = applyPlugIn(photo, nullptr, identity, nullptr, host);
    if (!result.changed) failed(result.error);
  };
  // The first run makes the shared block; the next ones find it kept.
  const double firstMs = bench::fastestSeconds(1, applyIdentity) * 1000;
  const double roundTripMs = bench::fastestSeconds(5, applyIdentity) * 1000;
  report("plugin_copy_24mp", copyMs, "ms", ">", 0);
  report("plugin_roundtrip_24mp", roundTripMs, "ms", "<=", 60);
  report("plugin_roundtrip_vs_copy_24mp", roundTripMs / copyMs, "ratio", "<=", 2);
  report("plugin_first_roundtrip_vs_copy_24mp", firstMs / copyMs, "ratio", "<=", 4);

  const std::pair<const char*, std::vector<double>> examples[] = {
      {"posterize", {4}}, {"emboss", {}}, {"color_tint", {0xC08040, 50}}};
  for (const auto& [name, values] : examples) {
    Bitmap picture = photo;
    const double seconds =
        secondsOf(QStringLiteral(LUMO_DELIVERED_FILTERS "/") + name + QStringLiteral(".8bf"), picture, values);
    report(qPrintable(QStringLiteral("plugin_%1_24mp").arg(name)), kMegapixels / seconds, "MP/s", ">=", 50);
  }
  return 0;
}
