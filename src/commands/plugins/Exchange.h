#pragma once
// The shared memory block between the editor and the filter helper: one page of header,
// then the pixel rows and the alpha rows. The editor sizes and seals the block and writes
// the request part of the header; the helper writes the reply part and the pixels. The
// helper runs third-party code, so the editor reads nothing of the block without checking
// it (PlugInReply.h). Plain C++: the helper links nothing but the C library.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "lumora_filter.h"

namespace lumo::exchange {

constexpr uint32_t kMagic = 0x58464D4C;  // "LMFX"
constexpr uint32_t kProtocol = 1;
constexpr size_t kHeaderBytes = 4096;

enum Operation : uint32_t { Describe = 1, Filter = 2 };

// What the helper found. NotDone stays when it ended before answering.
enum Status : int32_t {
  NotDone = 0,
  Done = 1,
  NotALibrary = 2,     // the file does not load as a shared library
  NoEntry = 3,         // it has no lumora_filter_entry
  OtherVersion = 4,    // its description is of another header version
  BadDescription = 5,  // its description breaks the header's rules
  FilterFailed = 6,    // apply() returned an error number
  BadRequest = 7,      // the request does not fit the block or the plug-in
};

struct ParamRecord {
  char name[LUMORA_MAX_NAME];
  int32_t kind;
  int32_t unused;
  double minimum, maximum, defaultValue;
};

struct Header {
  // The request, written by the editor.
  uint32_t magic;
  uint32_t protocol;
  uint32_t operation;
  int32_t type, width, height;
  uint64_t pixelOffset, rowBytes;
  uint64_t alphaOffset, alphaRowBytes;  // alphaOffset 0: no alpha
  uint32_t valueCount;
  uint32_t unused;
  double values[LUMORA_MAX_PARAMS];
  // The reply, written by the helper.
  int32_t status;
  uint32_t declaredVersion;
  int32_t filterResult;
  int32_t progress;  // 0 ... 100, updated while the filter runs
  char name[LUMORA_MAX_NAME];
  uint32_t paramCount;
  uint32_t unused2;
  ParamRecord params[LUMORA_MAX_PARAMS];
};
static_assert(sizeof(Header) <= kHeaderBytes);
static_assert(std::is_trivially_copyable_v<Header>);

// Where the rows lie in a block. Each plane fills whole pages and ends exactly at a page
// end, so the helper can put an unmapped page right after it: a plug-in writing past
// its rows ends its own process instead of scribbling on its neighbours.
struct Layout {
  uint64_t pixelOffset, rowBytes;
  uint64_t alphaOffset, alphaRowBytes;
  uint64_t size;  // of the whole block
};

// Bytes of one pixel of an image type; 0 for an unknown type.
int bytesPerPixel(int32_t type);

// The block for a picture; nothing when a size would overflow.
std::optional<Layout> layoutFor(int32_t type, int32_t width, int32_t height, bool alpha, uint64_t pageSize);

// Copies a plug-in's description into the reply as the plug-in gives it: names of at
// most LUMORA_MAX_NAME - 1 bytes with their terminating zero (a longer one without it),
// no records at all for a count past the limit. The editor checks it against the
// header's rules, since the helper cannot vouch for what its plug-in wrote.
void writeDescription(const LumoraFilter& filter, Header& reply);

// Whether the rows a header describes lie inside a block of `blockSize` bytes, after the
// header, with row lengths that hold the width.
bool rowsFit(const Header& header, uint64_t blockSize);

}  // namespace lumo::exchange
