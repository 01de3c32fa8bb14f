// lumo-filter-host: loads one filter plug-in in a process of its own and answers the
// request in the block the editor shares as descriptor 3 (Exchange.h). Whatever the
// plug-in does, the editor only sees the block and how this process ended.
//
// Usage: lumo-filter-host PLUGIN
#include <dlfcn.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "commands/plugins/Exchange.h"

namespace {

using namespace lumo::exchange;

constexpr int kBlock = 3;

// Ends with the editor, and leaves no core file behind when a plug-in crashes.
void setUpProcess() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() == 1) _exit(1);
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  prctl(PR_SET_DUMPABLE, 0);
}

uint64_t pageSize() { return uint64_t(sysconf(_SC_PAGESIZE)); }

// Bytes [offset, offset + bytes) of the block, mapped between two pages that are not
// mapped at all. The layout lets a plane end on a page end, so the page after it is
// the first byte past its last row.
uint8_t* mapGuarded(uint64_t offset, uint64_t bytes) {
  const uint64_t page = pageSize();
  const uint64_t start = offset / page * page;
  const uint64_t length = (offset + bytes - start + page - 1) / page * page;
  auto* area = static_cast<uint8_t*>(
      mmap(nullptr, length + 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
  if (area == MAP_FAILED) return nullptr;
  void* at = mmap(area + page, length, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, kBlock, off_t(start));
  if (at == MAP_FAILED) return nullptr;
  return static_cast<uint8_t*>(at) + (offset - start);
}

void reportProgress(void* context, int percent) {
  __atomic_store_n(static_cast<int32_t*>(context), std::clamp(percent, 0, 100), __ATOMIC_RELAXED);
}

Status runFilter(const LumoraFilter& filter, const Header& request, Header& reply, uint64_t blockSize) {
  if (!filter.apply || request.valueCount != filter.paramCount || request.valueCount > LUMORA_MAX_PARAMS ||
      !rowsFit(request, blockSize))
    return BadRequest;
  LumoraFilterImage image{request.type, request.width, request.height, nullptr, int64_t(request.rowBytes),
                          nullptr, int64_t(request.alphaRowBytes)};
  image.pixels = mapGuarded(request.pixelOffset, request.rowBytes * uint64_t(request.height));
  if (!image.pixels) return BadRequest;
  if (request.alphaOffset != 0) {
    image.alpha = mapGuarded(request.alphaOffset, request.alphaRowBytes * uint64_t(request.height));
    if (!image.alpha) return BadRequest;
  } else {
    image.alphaRowBytes = 0;
  }
  double values[LUMORA_MAX_PARAMS] = {};
  std::copy_n(request.values, request.valueCount, values);
  const LumoraFilterHost host{reportProgress, &reply.progress};
  reply.filterResult = filter.apply(&image, values, &host);
  return reply.filterResult == LUMORA_OK ? Done : FilterFailed;
}

Status answer(const char* path, const Header& request, Header& reply, uint64_t blockSize) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) return NotALibrary;
  using Entry = const LumoraFilter* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(library, LUMORA_FILTER_ENTRY_NAME));
  if (!entry) return NoEntry;
  const LumoraFilter* filter = entry();
  if (!filter) return BadDescription;
  reply.declaredVersion = filter->version;
  if (filter->version != LUMORA_FILTER_VERSION) return OtherVersion;
  writeDescription(*filter, reply);
  if (request.operation == Describe) return Done;
  if (request.operation == Filter) return runFilter(*filter, request, reply, blockSize);
  return BadRequest;
}

}  // namespace

int main(int argc, char** argv) {
  setUpProcess();
  struct stat block {};
  if (argc != 2 || fstat(kBlock, &block) != 0 || uint64_t(block.st_size) < kHeaderBytes) return 2;
  void* mapped = mmap(nullptr, kHeaderBytes, PROT_READ | PROT_WRITE, MAP_SHARED, kBlock, 0);
  if (mapped == MAP_FAILED) return 2;
  auto& shared = *static_cast<Header*>(mapped);
  // The request as it was before the plug-in ran: it could write anywhere in its process.
  Header request;
  std::memcpy(&request, &shared, sizeof request);
  if (request.magic != kMagic || request.protocol != kProtocol) return 2;
  const Status status = answer(argv[1], request, shared, uint64_t(block.st_size));
  __atomic_store_n(&shared.status, int32_t(status), __ATOMIC_RELEASE);
  // No destructors or exit handlers of the plug-in run after the answer.
  _exit(0);
}
