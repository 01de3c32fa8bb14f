/* Plug-ins that go wrong in one way each, chosen when built: MISBEHAVE is the name of
 * the way. None of them may harm the editor or the picture. */
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "lumora_filter.h"

#define CRASH_ON_RUN 1
#define CRASH_ON_LOAD 2
#define HANG 3
#define EXIT_ON_RUN 4
#define EXIT_ON_LOAD 5
#define OVERRUN 6
#define COUNT_GARBAGE 7
#define RANGE_GARBAGE 8
#define NAME_GARBAGE 9
#define OTHER_VERSION 10
#define FAILS 11
#define SHRINK 12

static const char longName[] =
    "A name far longer than the sixty-three bytes the header allows for the name of a plug-in";

static const LumoraFilterParam params[] = {
#if MISBEHAVE == RANGE_GARBAGE
    {"Amount", LUMORA_PARAM_INT, 10, 0, 5},
#else
    {"Amount", LUMORA_PARAM_INT, 0, 10, 5},
#endif
};

static int32_t apply(const LumoraFilterImage* image, const double* values, const LumoraFilterHost* host) {
  (void)values;
#if MISBEHAVE == CRASH_ON_RUN
  image->pixels[0] = 1;
  *(volatile int*)0 = 1;
#elif MISBEHAVE == HANG
  memset(image->pixels, 9, (size_t)image->rowBytes);
  for (;;) {
    host->progress(host->context, 50);
    usleep(1000);
  }
#elif MISBEHAVE == EXIT_ON_RUN
  memset(image->pixels, 9, (size_t)image->rowBytes);
  exit(0);
#elif MISBEHAVE == OVERRUN
  /* The first row past the last one. */
  memset(image->pixels, 9, (size_t)image->rowBytes);
  memset(image->pixels + image->rowBytes * image->height, 9, (size_t)image->rowBytes);
#elif MISBEHAVE == FAILS
  memset(image->pixels, 9, (size_t)image->rowBytes);
  return 42;
#elif MISBEHAVE == SHRINK
  /* Goes for the shared block itself: had it shrunk, the editor would fault reading it. */
  memset(image->pixels, 9, (size_t)image->rowBytes);
  if (ftruncate(3, 0) == 0) return 43;
#endif
  (void)image;
  (void)host;
  return LUMORA_OK;
}

#if MISBEHAVE == COUNT_GARBAGE
static const LumoraFilter filter = {LUMORA_FILTER_VERSION, "Garbage", 0x7fffffff, params, apply};
#elif MISBEHAVE == NAME_GARBAGE
static const LumoraFilter filter = {LUMORA_FILTER_VERSION, longName, 1, params, apply};
#elif MISBEHAVE == OTHER_VERSION
static const LumoraFilter filter = {LUMORA_FILTER_VERSION + 98, "Future", 1, params, apply};
#else
static const LumoraFilter filter = {LUMORA_FILTER_VERSION, "Misbehaving", 1, params, apply};
#endif

const LumoraFilter* lumora_filter_entry(void) {
#if MISBEHAVE == CRASH_ON_LOAD
  *(volatile int*)0 = 1;
#elif MISBEHAVE == EXIT_ON_LOAD
  _exit(3);
#endif
  (void)longName;
  return &filter;
}
