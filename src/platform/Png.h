// PNG files of pixel images (screenshots, golden images of tests).
#pragma once

#include <string>

#include "platform/RenderContext.h"

namespace platform {

// Writes the image (premultiplied 0xAARRGGBB) as an 8-bit RGBA PNG with straight alpha.
// Throws std::runtime_error naming the file when it cannot be written.
void writePng(const std::string& file, const PixelImage& image);

// Reads a PNG of any colour type into a premultiplied 0xAARRGGBB image.
// Throws std::runtime_error naming the file when it cannot be read.
PixelImage readPng(const std::string& file);

} // namespace platform
