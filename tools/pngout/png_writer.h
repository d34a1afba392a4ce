// PNG files in the screen's colours, for the harness's shots and the build's icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pngout {

// A w x h part, from (x, y), of an image of colour numbers `stride` pixels wide, written as a
// PNG in the screen's colours: RGB, or RGBA with colour number `transparent` fully transparent
// when it is 0-15. False when the file cannot be written.
bool WritePng(const std::string& path, const uint8_t* pixels, int stride, int x, int y, int w,
              int h, int transparent = -1);

// The same PNG made in memory, into `out` (emptied first). False only when libpng fails.
bool EncodePng(std::vector<uint8_t>& out, const uint8_t* pixels, int stride, int x, int y, int w,
               int h, int transparent = -1);

// The whole composed screen (platform/frame.h) as an RGB PNG.
bool WriteScreenPng(const std::string& path, const uint8_t* frame);
bool EncodeScreenPng(std::vector<uint8_t>& out, const uint8_t* frame);

}  // namespace pngout
