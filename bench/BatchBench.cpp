// Converting a folder of eight camera-sized photos (24 megapixels, JPEG) to JPEGs 1600
// pixels wide at quality 85: lumo-batch against libvips' vipsthumbnail and ImageMagick's
// mogrify doing the same in the same run, each a process of its own, timed on the wall
// (all may use both cores) with the peak memory of each process.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "batch/BatchOutput.h"
#include "batch/BatchSettings.h"

extern char** environ;

using namespace lumo;

namespace {

constexpr int kPhotos = 8, kWidth = 6000, kHeight = 4000, kTargetWidth = 1600, kQuality = 85;
constexpr int kRuns = 2;

int failures = 0;

void report(const char* name, double value, const char* unit, const char* op, double target) {
  bench::report(name, value, unit, op, target);
  if (std::strcmp(op, "<=") == 0 ? value > target : value < target) ++failures;
}

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

struct Run {
  double seconds = 1e30;
  double peakMB = 0;
};

// Runs the command to its end: wall seconds and the peak resident memory of the process.
Run runOnce(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", 0x1 /* O_WRONLY */, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) die("cannot start " + command[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  posix_spawn_file_actions_destroy(&quiet);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die(command[0] + " failed");
  return {seconds, double(usage.ru_maxrss) / 1024.0};
}

void keepBest(Run& best, const Run& run) {
  best.seconds = std::min(best.seconds, run.seconds);
  best.peakMB = std::max(best.peakMB, run.peakMB);
}

// Fresh copies of the photos for mogrify, which converts in place.
void copyPhotos(const QStringList& photos, const QString& folder) {
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  for (const QString& p : photos)
    if (!QFile::copy(p, folder + '/' + QFileInfo(p).fileName())) die("cannot copy a photo");
}

std::string str(const QString& s) { return s.toStdString(); }

}  // namespace

int main(int argc, char** argv) {
  // The photos are made in a process of their own: a process started from this one
  // counts this one's peak memory as its own.
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    bench::writeBenchJpegs(QString::fromLocal8Bit(argv[2]), kPhotos, kWidth, kHeight, 4);
    return 0;
  }
  QTemporaryDir dir;
  const QString in = dir.filePath("in");
  QDir().mkpath(in);
  std::printf("writing %d photos of %d x %d...\n", kPhotos, kWidth, kHeight);
  runOnce({"/proc/self/exe", "--write", str(in)});
  QStringList photos;
  for (const QString& name : QDir(in).entryList(QDir::Files, QDir::Name)) photos << in + '/' + name;
  if (photos.size() != kPhotos) die("the photos are missing");

  BatchSettings settings;
  settings.Resizing = BatchResize::To;
  settings.DimensionsWidth = kTargetWidth;
  settings.DimensionsHeight = batchlimits::kMaxDimension;  // the width decides
  settings.AspectRatio = true;
  settings.Filter = 5;  // Lanczos 3, as the other two use
  settings.JPEGQuality = kQuality;
  settings.OutputType = batchOutputTypeOfExtension("jpg");
  const QString ini = dir.filePath("converter.ini");
  if (!writeBatchSettings(ini, settings)) die("cannot write the settings");

  std::vector<std::string> vips = {"vipsthumbnail", "--size", std::to_string(kTargetWidth) + "x", "-o",
                                   str(dir.filePath("vips")) + "/%s.jpg[Q=" + std::to_string(kQuality) + "]"};
  for (const QString& p : photos) vips.push_back(str(p));
  const QString magickDir = dir.filePath("magick");
  std::vector<std::string> mogrify = {"mogrify", "-resize", std::to_string(kTargetWidth) + "x", "-quality",
                                      std::to_string(kQuality)};
  for (const QString& p : photos) mogrify.push_back(str(magickDir + '/' + QFileInfo(p).fileName()));
  const std::vector<std::string> lumo = {LUMO_BATCH_TOOL, "--settings", str(ini), "--overwrite", str(in),
                                         str(dir.filePath("lumo"))};
  QDir().mkpath(dir.filePath("vips"));

  Run ours, libvips, magick;
  for (int run = 0; run < kRuns; ++run) {
    keepBest(ours, runOnce(lumo));
    keepBest(libvips, runOnce(vips));
    copyPhotos(photos, magickDir);
    keepBest(magick, runOnce(mogrify));
  }
  if (QDir(dir.filePath("lumo")).entryList(QDir::Files).size() != kPhotos) die("lumo-batch wrote too few files");
  std::printf("seconds a photo: lumo-batch %.3f (%.0f MB), vipsthumbnail %.3f (%.0f MB), mogrify %.3f (%.0f MB)\n",
              ours.seconds / kPhotos, ours.peakMB, libvips.seconds / kPhotos, libvips.peakMB,
              magick.seconds / kPhotos, magick.peakMB);
  report("batch_time_vs_vipsthumbnail", ours.seconds / libvips.seconds, "ratio", "<=", 1.2);
  report("batch_speedup_vs_mogrify", magick.seconds / ours.seconds, "ratio", ">=", 3);
  report("batch_peak_memory", ours.peakMB, "MB", "<=", 150);
  return failures ? 1 : 0;
}
