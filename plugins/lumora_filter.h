/*
 * Lumora filter plug-ins: the one header a plug-in needs.
 *
 * A filter plug-in is a native shared library with the extension ".8bf" that exports
 * one C function, lumora_filter_entry. Lumora never loads a plug-in into the editor
 * itself: a small helper program loads it in a process of its own, hands it the image in
 * shared memory and copies the result back, so a plug-in that crashes or hangs cannot take
 * the editor or the user's picture down with it.
 *
 * The interface is versioned. A plug-in states the version it was written for in
 * LumoraFilter.version; the editor refuses a plug-in of another version instead of
 * guessing at its layout. Everything here is plain C so that any compiler can build a
 * plug-in; see README.md beside this header for a complete example.
 */
#ifndef LUMORA_FILTER_H
#define LUMORA_FILTER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this header. A plug-in puts it into LumoraFilter.version. */
#define LUMORA_FILTER_VERSION 1

/* The name of the one exported function, for hosts that look it up. */
#define LUMORA_FILTER_ENTRY_NAME "lumora_filter_entry"

/* Pixel layouts of LumoraFilterImage.type. */
#define LUMORA_IMAGE_RGB24 0 /* 3 bytes a pixel: blue, green, red */
#define LUMORA_IMAGE_GREY8 4 /* 1 byte a pixel: 0 black ... 255 white */

/* Kinds of parameter. Every value travels as a double. */
#define LUMORA_PARAM_INT 0   /* a whole number from minimum to maximum */
#define LUMORA_PARAM_REAL 1  /* a number from minimum to maximum */
#define LUMORA_PARAM_BOOL 2  /* 0 or 1; minimum 0, maximum 1 */
#define LUMORA_PARAM_COLOR 3 /* 0xRRGGBB as a whole number; minimum 0, maximum 0xFFFFFF */

/* Limits a plug-in's description must keep. */
#define LUMORA_MAX_PARAMS 16
#define LUMORA_MAX_NAME 64 /* bytes of a name in UTF-8, the terminating zero included */
#define LUMORA_MAX_VALUE 1.0e9 /* no minimum, maximum or default lies further from 0 */

/* What a filter returns when it worked; any other value is an error of the plug-in's
 * own, whose number the user is told. */
#define LUMORA_OK 0

/*
 * The picture to filter, changed in place. Rows run top-down: `pixels` addresses the
 * top row, and the next row starts `rowBytes` bytes further on (rowBytes may be larger
 * than width times the bytes of a pixel; leave the padding alone). `alpha`, when not
 * NULL, is the picture's transparency, one byte a pixel (255 opaque), laid out the same
 * way with `alphaRowBytes`; a filter may change it. Writing outside these rows ends the
 * plug-in's process and leaves the user's picture as it was.
 */
typedef struct LumoraFilterImage {
  int32_t type; /* LUMORA_IMAGE_RGB24 or LUMORA_IMAGE_GREY8 */
  int32_t width;
  int32_t height;
  uint8_t* pixels;
  int64_t rowBytes;
  uint8_t* alpha;
  int64_t alphaRowBytes;
} LumoraFilterImage;

/*
 * One setting the user chooses before the filter runs. The editor shows a control for
 * each (a slider with a number box, a check box or a colour button), with a live
 * preview, and passes the chosen values to apply() in the same order. `name` is English
 * UTF-8, shown as the control's label (the editor translates the names it knows).
 */
typedef struct LumoraFilterParam {
  const char* name;
  int32_t kind; /* LUMORA_PARAM_... */
  double minimum;
  double maximum;
  double defaultValue;
} LumoraFilterParam;

/*
 * What the host offers a running filter. Call progress() now and then with the part
 * done, 0 ... 100, so that the editor can show it. A filter that never calls it works as
 * well. The user can stop a filter at any moment: the host then ends the plug-in's
 * process, so a filter keeps nothing of value outside the picture.
 */
typedef struct LumoraFilterHost {
  void (*progress)(void* context, int percent);
  void* context;
} LumoraFilterHost;

/*
 * The plug-in's description, returned by lumora_filter_entry. It must stay valid while
 * the library is loaded (a static constant is the usual way).
 */
typedef struct LumoraFilter {
  uint32_t version;  /* LUMORA_FILTER_VERSION; always the first member */
  const char* name;  /* English UTF-8, the title of its dialog */
  uint32_t paramCount; /* 0 ... LUMORA_MAX_PARAMS; 0: the filter runs without a dialog */
  const LumoraFilterParam* params;
  /* Filters `image` in place with `values[0 ... paramCount - 1]`. Returns LUMORA_OK or
   * an error number. */
  int32_t (*apply)(const LumoraFilterImage* image, const double* values, const LumoraFilterHost* host);
} LumoraFilter;

#if defined(_WIN32)
#define LUMORA_FILTER_EXPORT __declspec(dllexport)
#else
#define LUMORA_FILTER_EXPORT __attribute__((visibility("default")))
#endif

/* The entry point every plug-in defines: returns its description, or NULL when it cannot
 * work (the user is then told that it did not run). */
LUMORA_FILTER_EXPORT const LumoraFilter* lumora_filter_entry(void);

#ifdef __cplusplus
}
#endif

#endif /* LUMORA_FILTER_H */
