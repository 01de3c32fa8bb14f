#pragma once
// What a retouching stroke does under its dabs, and with what strength. The dab itself
// (shape, size, soft edge) is a brush's; these are the mode and its numbers, already
// scaled as the tool takes them (a blur of 1.0 pixels, an amount of 1.5).
#include <cstdint>

namespace lumo {

enum class RetouchMode : uint8_t {
  Smudge,      // drags the colours along the stroke
  Blur,        // a Gaussian blur, again at every dab
  MotionBlur,  // a blur along a direction
  AutoSharpen, // sharpens edges, leaves noise alone
  Sharpen,     // against the mean of a neighbourhood
  Unsharpen,   // unsharp masking
  Smooth,      // evens colours out, keeping edges
  Pixelize,    // blocks of one colour each
  Brightness,  // lighter or darker
  Saturation,  // more or less colourful
  Wave,        // rows shifted along a sine
  Inpaint,     // the heal: fills the dab from around it
};

struct RetouchOptions {
  RetouchMode mode = RetouchMode::Smudge;
  int smudgePressure = 5;         // 0 ... 20: how much colour a dab drags along
  double smudgeBlur = 1.0;        // pixels of blur on the dragged colour
  double blurRadius = 1.0;        // the blur's sigma in pixels
  int motionAngle = 0;            // degrees, counter-clockwise from the right
  int motionSigma = 7;            // how quickly the trail fades, pixels
  int motionRadius = 8;           // the trail's length, pixels
  double autoSharpenRate = 0.03;  // differences under this share of the range are noise
  int autoSharpenIntensity = 68;  // percent of the difference added
  int sharpenNeighbourhood = 4;   // pixels around that make the mean
  int sharpenIntensity = 10;      // tenths of the difference added
  int unsharpenRadius = 4;        // the blur's reach, pixels
  double unsharpenThreshold = 0.04;  // share of the range below which nothing changes
  double unsharpenAmount = 1.0;   // times the difference added
  int smoothRadius = 6;           // strength of the smoothing
  int pixelizeBlockSize = 10;     // pixels of a block's side
  int brightness = 10;            // levels added (negative: darker)
  int saturation = 30;            // percent more colour (negative: less)
  int waveLength = 10;            // pixels of one wave
  int wavePhase = 0;              // degrees
  int waveAmplitude = 3;          // pixels
  int inpaintMethod = 1;          // 0 Navier-Stokes, 1 Telea
  int inpaintRange = 4;           // pixels around a point that fill it
};

}  // namespace lumo
