#include "commands/plugins/SharedBlock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <QCoreApplication>
#include <QTimer>

namespace lumo {
namespace {

constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;
constexpr int kKeepMs = 30000;  // after that, the memory goes back to the system

struct Kept {
  SharedBlock block;
  uint64_t generation = 0;
};
Kept& kept() {
  static Kept k;
  return k;
}

}  // namespace

SharedBlock::~SharedBlock() { release(); }

SharedBlock::SharedBlock(SharedBlock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

SharedBlock& SharedBlock::operator=(SharedBlock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void SharedBlock::release() {
  if (data_) munmap(data_, size_);
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  data_ = nullptr;
  size_ = 0;
}

SharedBlock SharedBlock::create(size_t size) {
  SharedBlock block;
  if (size == 0 || size > size_t(INT64_MAX)) {
    errno = ENOMEM;
    return block;
  }
  block.fd_ = memfd_create("lumo-filter", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (block.fd_ < 0) return block;
  block.size_ = size;
  // The pages are made at once: a shortage of memory is an error here, not a fault on
  // some later write, and filling them costs far fewer trips into the kernel than
  // faulting them in one by one while the rows are copied in.
  void* data = MAP_FAILED;
  if (fallocate(block.fd_, 0, 0, off_t(size)) == 0 && fcntl(block.fd_, F_ADD_SEALS, kSeals) == 0)
    data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, block.fd_, 0);
  if (data == MAP_FAILED) {
    const int error = errno;
    block.release();
    errno = error;
    return block;
  }
  block.data_ = static_cast<uint8_t*>(data);
  return block;
}

bool SharedBlock::intact() const {
  struct stat status {};
  return fd_ >= 0 && fstat(fd_, &status) == 0 && uint64_t(status.st_size) == size_ &&
         (fcntl(fd_, F_GET_SEALS) & kSeals) == kSeals;
}

SharedBlock takeBlock(size_t size) {
  Kept& k = kept();
  if (!k.block.isValid() || k.block.size() < size) return SharedBlock::create(size);
  return std::move(k.block);
}

void keepBlock(SharedBlock block) {
  Kept& k = kept();
  if (!block.isValid() || !block.intact() || (k.block.isValid() && k.block.size() >= block.size())) return;
  k.block = std::move(block);
  const uint64_t generation = ++k.generation;
  if (QCoreApplication* application = QCoreApplication::instance())
    QTimer::singleShot(kKeepMs, application, [generation] {
      if (kept().generation == generation) kept().block = {};
    });
}

}  // namespace lumo
