// Small cairo helpers shared by the picture library's sources (platform-internal).
#pragma once

#include <stdexcept>

#include <cairo.h>

#include "platform/Pictures.h"

namespace platform {

// A cairo surface over a bitmap's own pixels (no copy). The bitmap must outlive it.
inline cairo_surface_t* wrapSurface(Bitmap& bmp) {
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bmp.pixels()),
                                            CAIRO_FORMAT_ARGB32, bmp.width(), bmp.height(), bmp.width() * 4);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw std::runtime_error("cannot draw into a bitmap");
    }
    return s;
}

// A drawing context on a bitmap; flushes into the bitmap when it goes away.
struct CairoTarget {
    cairo_surface_t* surface;
    cairo_t* cr;
    explicit CairoTarget(Bitmap& bmp) : surface(wrapSurface(bmp)), cr(cairo_create(surface)) {}
    ~CairoTarget() {
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
    CairoTarget(const CairoTarget&) = delete;
    CairoTarget& operator=(const CairoTarget&) = delete;
};

} // namespace platform
