/* Writes the values it gets, as doubles, into the first 32 bytes of the first row of
 * pixels, and 77 into the first alpha value when there is an alpha plane. */
#include <string.h>

#include "lumora_filter.h"

static const LumoraFilterParam params[] = {
    {"Count", LUMORA_PARAM_INT, 0, 1000, 7},
    {"Ratio", LUMORA_PARAM_REAL, 0, 1, 0.25},
    {"Flag", LUMORA_PARAM_BOOL, 0, 1, 1},
    {"Tint", LUMORA_PARAM_COLOR, 0, 0xFFFFFF, 0x123456},
};

static int32_t apply(const LumoraFilterImage* image, const double* values, const LumoraFilterHost* host) {
  (void)host;
  memcpy(image->pixels, values, 4 * sizeof(double));
  if (image->alpha) image->alpha[0] = 77;
  return LUMORA_OK;
}

static const LumoraFilter filter = {LUMORA_FILTER_VERSION, "Parameter Echo", 4, params, apply};

const LumoraFilter* lumora_filter_entry(void) { return &filter; }
