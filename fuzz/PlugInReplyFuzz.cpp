/*
 * Checks the helper-reply reader and the row-layout check on arbitrary header bytes, aborting
 * through check when a rule fails. A reply read as Done must carry a non-blank name, at most
 * LUMORA_MAX_PARAMS settings, and settings whose ranges and clamping hold. A reply with any other
 * status must carry no settings. The input is then copied into a zeroed Header, and for three
 * block sizes any layout that rowsFit accepts must keep both planes inside the block. The seed
 * maker builds Describe headers through writeDescription and Filter headers with a layoutFor
 * layout, one for each status.
 */
#include "PlugInReplyFuzz.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "commands/plugins/PlugInReply.h"

namespace lumo {
namespace {

using namespace exchange;

void check(bool holds) {
  if (!holds) std::abort();
}

void checkParam(const PlugInParam& p) {
  check(!p.name.trimmed().isEmpty() && p.kind >= LUMORA_PARAM_INT && p.kind <= LUMORA_PARAM_COLOR);
  check(std::isfinite(p.minimum) && std::isfinite(p.maximum) && p.minimum <= p.defaultValue &&
        p.defaultValue <= p.maximum);
  // These are values far outside any range, a negative, a fraction and NaN. clamp must bring each
  // one into [minimum, maximum], and to a whole number unless the kind is REAL.
  for (const double v : {-1e300, -1.0, 0.5, 1e300, std::nan("")}) {
    const double clamped = p.clamp(v);
    check(clamped >= p.minimum && clamped <= p.maximum);
    check(p.kind == LUMORA_PARAM_REAL || std::floor(clamped) == clamped);
  }
}

// Whether a plane ends inside the block, computed in 128 bits so nothing overflows.
bool planeInside(uint64_t offset, uint64_t rowBytes, int32_t height, uint64_t size) {
  // For example, offset 2^63, rowBytes 2^63 and height 2 end at 3·2^63, which would wrap in 64
  // bits but compares correctly here. A negative height converts to a huge count, so that plane is
  // judged outside.
  return (unsigned __int128)offset + (unsigned __int128)rowBytes * uint64_t(height) <= size;
}

std::vector<uint8_t> bytesOf(const Header& h) {
  // The seed is the struct's raw bytes, sizeof(Header) of them, padding included.
  const auto* p = reinterpret_cast<const uint8_t*>(&h);
  return {p, p + sizeof h};
}

void setName(char (&field)[LUMORA_MAX_NAME], const char* name) {
  // Zeroing first leaves every byte after the name zero; a name as long as the field, or longer,
  // fills the field with no zero byte.
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name, std::min(std::strlen(name), sizeof field));
}

}  // namespace

void fuzzPlugInReply(const uint8_t* data, size_t size) {
  const PlugInReply reply = readReply(data, size);
  check(reply.status >= NotDone && reply.status <= BadRequest);
  if (reply.status == Done) {
    check(!reply.description.name.trimmed().isEmpty() && reply.description.params.size() <= LUMORA_MAX_PARAMS);
    for (const PlugInParam& p : reply.description.params) checkParam(p);
  } else {
    check(reply.description.params.empty());
  }
  Header h{};
  // An input shorter than the header leaves the rest of h zero, because h was value-initialised.
  std::memcpy(&h, data, std::min(size, sizeof h));
  // The block as large as the bytes say, or as the bytes are.
  for (const uint64_t blockSize : {uint64_t(size), uint64_t(h.pixelOffset) + 4096, uint64_t(1) << 40}) {
    // The checks apply only to layouts that rowsFit accepts for this block size; the 2^40 block
    // lets offsets and row sizes far beyond the input reach them.
    if (!rowsFit(h, blockSize)) continue;
    check(h.pixelOffset >= kHeaderBytes && planeInside(h.pixelOffset, h.rowBytes, h.height, blockSize));
    check(h.rowBytes >= uint64_t(h.width) * uint64_t(bytesPerPixel(h.type)));
    // An alpha offset of zero means there is no alpha plane, so only a non-zero offset is checked.
    check(h.alphaOffset == 0 || planeInside(h.alphaOffset, h.alphaRowBytes, h.height, blockSize));
  }
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedPlugInReplies() {
  // One setting of each kind, each with its default inside its range.
  static const LumoraFilterParam everyKind[] = {{"Levels", LUMORA_PARAM_INT, 2, 64, 4},
                                                {"Ratio", LUMORA_PARAM_REAL, -1.5, 1.5, 0.25},
                                                {"Smooth", LUMORA_PARAM_BOOL, 0, 1, 1},
                                                {"Color", LUMORA_PARAM_COLOR, 0, 0xFFFFFF, 0xC08040}};
  // Settings that break the rules: a minimum above the maximum, and a null name.
  static const LumoraFilterParam broken[] = {{"Upside down", LUMORA_PARAM_INT, 10, 0, 5},
                                             {nullptr, LUMORA_PARAM_REAL, 0, 1, 0.5}};
  // "Too many" declares 0x7fffffff settings while pointing at the four of everyKind.
  const LumoraFilter filters[] = {
      {LUMORA_FILTER_VERSION, "Every kind", 4, everyKind, nullptr},
      {LUMORA_FILTER_VERSION, "No settings", 0, nullptr, nullptr},
      {LUMORA_FILTER_VERSION, "Broken", 2, broken, nullptr},
      {LUMORA_FILTER_VERSION, "Too many", 0x7fffffff, everyKind, nullptr},
      {LUMORA_FILTER_VERSION, "A name far longer than the sixty-three bytes the header allows for it", 0, nullptr,
       nullptr},
  };
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  int n = 0;
  for (const LumoraFilter& filter : filters) {
    Header h{};
    h.magic = kMagic;
    h.protocol = kProtocol;
    h.operation = Describe;
    h.status = Done;
    h.declaredVersion = filter.version;
    writeDescription(filter, h);
    // These seeds are named describe0 to describe4, in the order of filters.
    seeds.emplace_back("describe" + std::to_string(n++), bytesOf(h));
  }
  // A filter request with its rows laid out as the editor lays them, answered with each status.
  const std::optional<Layout> layout = layoutFor(LUMORA_IMAGE_RGB24, 33, 21, true, 4096);
  // One seed for each status from NotDone through BadRequest, named filter-status followed by the
  // status number.
  for (int32_t status = NotDone; status <= BadRequest; ++status) {
    Header h{};
    h.magic = kMagic;
    h.protocol = kProtocol;
    h.operation = Filter;
    h.type = LUMORA_IMAGE_RGB24;
    h.width = 33;
    h.height = 21;
    h.pixelOffset = layout->pixelOffset;
    h.rowBytes = layout->rowBytes;
    h.alphaOffset = layout->alphaOffset;
    h.alphaRowBytes = layout->alphaRowBytes;
    h.valueCount = 1;
    h.values[0] = 4;
    h.status = status;
    // Only the matching status gets an odd declared version (7) or a non-zero filter result (42),
    // so each seed differs from the others just where its status does.
    h.declaredVersion = status == OtherVersion ? 7 : LUMORA_FILTER_VERSION;
    h.filterResult = status == FilterFailed ? 42 : 0;
    h.progress = 100;
    writeDescription(filters[0], h);
    // Only the BadDescription seed has its second setting's name replaced.
    if (status == BadDescription) setName(h.params[1].name, "Bad \xC3(");
    seeds.emplace_back("filter-status" + std::to_string(status), bytesOf(h));
  }
  return seeds;
}

}  // namespace lumo
