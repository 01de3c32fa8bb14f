#pragma once
// Anonymous shared memory of a size fixed by the editor: a memfd, sealed so that neither
// side can shrink or grow it, mapped into the editor. A helper that shrank it could make
// the editor fault on reading; the seals rule that out.
#include <cstddef>
#include <cstdint>

namespace lumo {

class SharedBlock {
 public:
  SharedBlock() = default;
  ~SharedBlock();
  SharedBlock(SharedBlock&& other) noexcept;
  SharedBlock& operator=(SharedBlock&& other) noexcept;
  SharedBlock(const SharedBlock&) = delete;
  SharedBlock& operator=(const SharedBlock&) = delete;

  // `size` zeroed bytes; an invalid block when the system refuses (errno tells why).
  static SharedBlock create(size_t size);

  bool isValid() const { return data_ != nullptr; }
  int descriptor() const { return fd_; }
  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  // The memfd still has its size and seals.
  bool intact() const;

 private:
  void release();
  int fd_ = -1;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// A block given back after a run is kept for the next one for a while: making the
// pages of a large block costs more than copying a picture into it, and filters are
// often tried one after another on the same layer. The block is reused only after its
// helper (with everything that helper started) has ended, and holds what the last run
// left in it.
SharedBlock takeBlock(size_t size);  // a kept block of at least `size` bytes, or a new one
void keepBlock(SharedBlock block);

}  // namespace lumo
