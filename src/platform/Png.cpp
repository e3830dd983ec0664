/*
 * Converts between premultiplied 0xAARRGGBB words and the straight-alpha RGBA bytes that PNG
 * stores, using libpng's simplified png_image calls. Writing divides colour by alpha before the
 * file is made; reading multiplies it back after decoding. Eight-bit rounding makes partly
 * transparent colours approximate.
 */
#include "platform/Png.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

} // namespace

void writePng(const std::string& file, const PixelImage& image) {
    // The size check also guards the loop below, which runs over pixels while rows is sized from
    // width and height.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        throw std::runtime_error("cannot write '" + file + "': the image is empty or malformed");
    std::vector<unsigned char> rows(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        std::uint32_t p = image.pixels[i];
        unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        // Alpha 0 would divide by zero, and 255 needs no change. Example: red 64 at alpha 128
        // gives (16320 + 64) / 128 = 128.
        if (a != 0 && a != 255) { // back to straight alpha, rounded
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
            // A channel above its alpha is not valid premultiplied colour and would overflow the
            // byte: 200 at alpha 100 gives 510, held to 255.
            if (r > 255) r = 255;
            if (g > 255) g = 255;
            if (b > 255) b = 255;
        }
        rows[i * 4 + 0] = static_cast<unsigned char>(r);
        rows[i * 4 + 1] = static_cast<unsigned char>(g);
        rows[i * 4 + 2] = static_cast<unsigned char>(b);
        rows[i * 4 + 3] = static_cast<unsigned char>(a);
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, file.c_str(), 0, rows.data(), 0, nullptr)) {
        std::string why = png.message;
        png_image_free(&png);
        throw std::runtime_error("cannot write '" + file + "': " + why);
    }
}

PixelImage readPng(const std::string& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str()))
        throw std::runtime_error("cannot read '" + file + "': " + png.message);
    // Set after the header is read and before PNG_IMAGE_SIZE, which computes the buffer size from
    // this format; libpng then converts the file's pixels to it.
    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rows(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rows.data(), 0, nullptr)) {
        std::string why = png.message;
        png_image_free(&png);
        throw std::runtime_error("cannot read '" + file + "': " + why);
    }
    PixelImage out;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        unsigned r = rows[i * 4], g = rows[i * 4 + 1], b = rows[i * 4 + 2], a = rows[i * 4 + 3];
        // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255 keeps
        // the channel, and alpha 0 makes it 0.
        r = (r * a + 127) / 255;
        g = (g * a + 127) / 255;
        b = (b * a + 127) / 255;
        out.pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return out;
}

} // namespace platform
