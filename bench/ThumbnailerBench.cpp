// The thumbnailer on a 300 MB project, run as the desktop runs it (`lumo-project
// thumbnail`, a process of its own) and in process, against reading the file's first
// megabyte in the same run; and how much of the file it reads from disk when none of it
// is cached.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "document/ProjectThumbnail.h"
#include "document/VersionBlock.h"

using namespace lumo;

namespace {

constexpr qint64 kProjectBytes = qint64(300) << 20;

std::vector<uint8_t> photoBlock(uint32_t seed) {
  Version v;
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = bench::benchPhoto(6000, 4000, seed);
  layer->Width = 6000;
  layer->Height = 4000;
  v.Layers.add(std::move(layer));
  std::vector<uint8_t> block;
  LayersSaveToStream(block, v, BlockWriteOptions{});
  return block;
}

// A project of 300 MB: a first version, then a second one as many times as it takes
// (each copy a complete version block, so the file is a valid project).
void writeProject(const QString& file) {
  const std::vector<uint8_t> first = photoBlock(1), other = photoBlock(2);
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly)) std::exit(1);
  out.write(reinterpret_cast<const char*>(first.data()), qint64(first.size()));
  while (out.size() < kProjectBytes) out.write(reinterpret_cast<const char*>(other.data()), qint64(other.size()));
}

double runSeconds(const QStringList& arguments, int expectedExit) {
  QProcess p;
  const auto start = std::chrono::steady_clock::now();
  p.start(QStringLiteral(LUMO_PROJECT_TOOL), arguments);
  p.waitForFinished(60000);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (p.exitCode() != expectedExit) {
    std::fprintf(stderr, "lumo-project %s: exit %d: %s\n", qPrintable(arguments.join(' ')), p.exitCode(),
                 p.readAllStandardError().constData());
    std::exit(1);
  }
  return seconds;
}

// Processor time of the finished children so far (their own and the kernel's for them).
double childCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

struct ProcessTimes {
  double wall, cpu;  // the median wall time and the mean processor time of one run
};

ProcessTimes processTimes(int runs, const QStringList& arguments, int expectedExit) {
  std::vector<double> times;
  const double cpuBefore = childCpuSeconds();
  for (int i = 0; i < runs; ++i) times.push_back(runSeconds(arguments, expectedExit));
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return {times[size_t(runs / 2)], (childCpuSeconds() - cpuBefore) / runs};
}

// Drops the file's pages from the page cache.
void uncache(const QString& file) {
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
  if (fd < 0 || ::fdatasync(fd) != 0 || ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0) std::exit(1);
  ::close(fd);
}

// Bytes of the file in the page cache.
qint64 cachedBytes(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) std::exit(1);
  const size_t size = size_t(f.size()), page = size_t(::sysconf(_SC_PAGESIZE));
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, f.handle(), 0);
  std::vector<unsigned char> resident((size + page - 1) / page);
  if (map == MAP_FAILED || ::mincore(map, size, resident.data()) != 0) std::exit(1);
  ::munmap(map, size);
  return qint64(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; })) * qint64(page);
}

}  // namespace

int main() {
  QTemporaryDir dir;
  const QString project = dir.filePath("big.lmrd"), png = dir.filePath("thumbnail.png");
  std::printf("writing a project of %lld MB...\n", kProjectBytes >> 20);
  writeProject(project);

  QByteArray head;
  const double firstMegabyte = bench::fastestSeconds(20, [&] {
    QFile f(project);
    if (f.open(QIODevice::ReadOnly)) head = f.read(1 << 20);
  });
  QImage image;
  const double inProcess = bench::fastestSeconds(20, [&] { image = projectThumbnailOfFile(project, 256); });
  if (image.width() != 256) std::exit(1);
  const QStringList thumbnail{QStringLiteral("thumbnail"), project, png, QStringLiteral("256")};
  const ProcessTimes bareStart = processTimes(11, {}, 2);  // the usage message: start and end only
  const ProcessTimes process = processTimes(11, thumbnail, 0);
  uncache(project);
  const double cold = runSeconds(thumbnail, 0);
  const qint64 readFromDisk = cachedBytes(project);

  std::printf("first MB read %.3f ms; thumbnail in process %.3f ms; lumo-project thumbnail %.1f ms wall, %.1f ms processor "
              "(starting and ending alone %.1f ms wall, %.1f ms processor); from disk %.1f ms reading %lld KB of %lld MB\n",
              firstMegabyte * 1e3, inProcess * 1e3, process.wall * 1e3, process.cpu * 1e3, bareStart.wall * 1e3,
              bareStart.cpu * 1e3, cold * 1e3, readFromDisk >> 10, kProjectBytes >> 20);
  bench::report("thumbnailer_300mb_project_ms", process.wall * 1e3, "ms", "<=", 50);
  bench::report("thumbnailer_300mb_project_processor_ms", process.cpu * 1e3, "ms", "<=", 50);
  bench::report("thumbnailer_in_process_vs_first_mb_read", inProcess / firstMegabyte, "x", "report", 0);
  bench::report("thumbnailer_cold_file_read_kb", double(readFromDisk >> 10), "KB", "<=", 1024);
  return 0;
}
