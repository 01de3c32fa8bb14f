/* A filter that leaves the picture as it is: what is left is the cost of the round trip. */
#include "lumora_filter.h"

static int32_t apply(const LumoraFilterImage* image, const double* values, const LumoraFilterHost* host) {
  (void)image;
  (void)values;
  (void)host;
  return LUMORA_OK;
}

static const LumoraFilter filter = {LUMORA_FILTER_VERSION, "Identity", 0, 0, apply};

const LumoraFilter* lumora_filter_entry(void) { return &filter; }
