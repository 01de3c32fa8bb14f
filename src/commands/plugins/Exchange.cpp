/*
 * Computes and checks the layout of an exchange block: a header, then a pixel plane and an
 * optional alpha plane, each placed to end on a page boundary. layoutFor builds a layout from
 * type, size and page size. rowsFit checks that a received header's planes lie within a block.
 * writeDescription copies a filter's name and parameter records into a reply header.
 */
#include "commands/plugins/Exchange.h"

#include <algorithm>
#include <cstring>

namespace lumo::exchange {
namespace {

constexpr uint64_t kMaxSide = 1u << 20;

// Fails instead of wrapping when value + unit - 1 would overflow. For example, 10 with unit 4
// gives 12.
bool roundUp(uint64_t value, uint64_t unit, uint64_t& out) {
  if (value > UINT64_MAX - (unit - 1)) return false;
  out = (value + unit - 1) / unit * unit;
  return true;
}

// `rows` of `rowBytes` placed after `at` so that they end on a page end; `at` moves on.
bool placePlane(uint64_t rowBytes, uint64_t rows, uint64_t page, uint64_t& at, uint64_t& offset) {
  const uint64_t bytes = rowBytes * rows;
  uint64_t pages = 0;
  if (!roundUp(bytes, page, pages) || at > UINT64_MAX - pages) return false;
  // For example, 1000 bytes with 4096-byte pages takes one page, and the plane starts at at + 3096
  // so its last byte is the page's last.
  offset = at + (pages - bytes);
  at += pages;
  return true;
}

// `offset` + `rowBytes` x `height` inside [kHeaderBytes, blockSize), without overflow.
bool planeFits(uint64_t offset, uint64_t rowBytes, uint64_t minRowBytes, int32_t height, uint64_t blockSize) {
  // offset is checked against blockSize first, so blockSize - offset below cannot wrap.
  if (offset < kHeaderBytes || offset > blockSize || rowBytes < minRowBytes || height <= 0) return false;
  // Dividing instead of multiplying avoids overflow. With 100 bytes left and height 3, rowBytes up
  // to 33 fits.
  if (rowBytes > (blockSize - offset) / uint64_t(height)) return false;
  return true;
}

void copyName(const char* name, char (&out)[LUMORA_MAX_NAME]) {
  std::memset(out, 0, sizeof out);
  if (!name) return;
  // strnlen reads at most sizeof out bytes of name. Copying length + 1 takes the terminator along
  // when it fits.
  const size_t length = strnlen(name, sizeof out);
  std::memcpy(out, name, std::min(length + 1, sizeof out));
}

}  // namespace

int bytesPerPixel(int32_t type) {
  switch (type) {
    case LUMORA_IMAGE_RGB24: return 3;
    case LUMORA_IMAGE_GREY8: return 1;
    default: return 0;
  }
}

std::optional<Layout> layoutFor(int32_t type, int32_t width, int32_t height, bool alpha, uint64_t pageSize) {
  const int bpp = bytesPerPixel(type);
  if (bpp == 0 || width <= 0 || height <= 0 || uint64_t(width) > kMaxSide || uint64_t(height) > kMaxSide ||
      pageSize == 0)
    return std::nullopt;
  Layout layout{};
  uint64_t at = 0;
  // Rows padded to four bytes, as bitmaps of this program keep them.
  if (!roundUp(kHeaderBytes, pageSize, at) || !roundUp(uint64_t(width) * uint64_t(bpp), 4, layout.rowBytes) ||
      !placePlane(layout.rowBytes, uint64_t(height), pageSize, at, layout.pixelOffset))
    return std::nullopt;
  // The alpha plane has one byte per pixel, its rows are also padded to four bytes, and it is
  // placed after the pixel plane.
  if (alpha && (!roundUp(uint64_t(width), 4, layout.alphaRowBytes) ||
                !placePlane(layout.alphaRowBytes, uint64_t(height), pageSize, at, layout.alphaOffset)))
    return std::nullopt;
  layout.size = at;
  return layout;
}

bool rowsFit(const Header& h, uint64_t blockSize) {
  const int bpp = bytesPerPixel(h.type);
  if (bpp == 0 || h.width <= 0 || h.height <= 0 || uint64_t(h.width) > kMaxSide || uint64_t(h.height) > kMaxSide)
    return false;
  if (!planeFits(h.pixelOffset, h.rowBytes, uint64_t(h.width) * uint64_t(bpp), h.height, blockSize)) return false;
  // An alphaOffset of 0 means there is no alpha plane. Otherwise that plane must fit as well.
  return h.alphaOffset == 0 || planeFits(h.alphaOffset, h.alphaRowBytes, uint64_t(h.width), h.height, blockSize);
}

void writeDescription(const LumoraFilter& filter, Header& reply) {
  copyName(filter.name, reply.name);
  // The count is passed on as given, even when no records are copied.
  reply.paramCount = filter.paramCount;
  // A count past the limit says nothing about how many records there really are.
  const uint32_t copied = filter.params && filter.paramCount <= LUMORA_MAX_PARAMS ? filter.paramCount : 0;
  for (uint32_t i = 0; i < copied; ++i) {
    const LumoraFilterParam& p = filter.params[i];
    ParamRecord& r = reply.params[i];
    copyName(p.name, r.name);
    r.kind = p.kind;
    r.minimum = p.minimum;
    r.maximum = p.maximum;
    r.defaultValue = p.defaultValue;
  }
}

}  // namespace lumo::exchange
