// Bitmaps: premultiplied ARGB32 pixels, compositing through cairo, filters, PNG files.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <cairo.h>
#include <png.h>

#include "platform/Pictures.h"
#include "platform/pictures/CairoBits.h"

namespace platform {

// ---------------------------------------------------------------- Matrix

Matrix Matrix::rotation(double radians) {
    const double s = std::sin(radians), c = std::cos(radians);
    // A point maps to (x cos - y sin, x sin + y cos), so a quarter turn takes (1, 0) to (0, 1),
    // which is clockwise where y points down.
    return {c, s, -s, c, 0, 0};
}

// The product applies f first and then this matrix, so the order of the operands matters.
Matrix Matrix::operator*(const Matrix& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

// Puts the new step on the left, so it acts after what the matrix already does; scale and rotate
// work alike. Scaling by 2 and then translating by 10 takes x = 3 to 16, while the reverse order
// gives 26.
Matrix& Matrix::translate(double x, double y) {
    return *this = translation(x, y) * *this;
}
Matrix& Matrix::scale(double sx, double sy) {
    return *this = scaling(sx, sy) * *this;
}
Matrix& Matrix::rotate(double radians) {
    return *this = rotation(radians) * *this;
}

Matrix Matrix::inverted() const {
    const double det = a * d - b * c;
    // A zero determinant flattens the plane to a line or point, which has no way back; infinite or
    // NaN entries are refused too.
    if (det == 0 || !std::isfinite(det)) throw std::domain_error("matrix cannot be inverted");
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is undone through the inverted linear part. For scale 2 and offset 10 this gives
    // scale 0.5 and offset -5, taking 16 back to 3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// x and y are copies, so the caller may pass the same variables as input and output.
void Matrix::apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
}

bool Matrix::isIdentity() const {
    // Compares exactly, so a matrix turned forth and back may miss by a rounding error and not
    // count as identity.
    return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0;
}

ColorMatrix identityColorMatrix() {
    ColorMatrix m{};
    // Four rows of five, one row per output channel, with the constant offset in the fifth column;
    // these are the diagonal places.
    m[0] = m[6] = m[12] = m[18] = 1;
    return m;
}

// ---------------------------------------------------------------- helpers

namespace {

// Longest side allowed, for new bitmaps and for PNG files alike.
constexpr int kMaxSide = 16384;

inline uint8_t clamp255(double v) {
    if (!(v > 0)) return 0; // NaN too
    if (v >= 255) return 255;
    // Halves round up here: 127.5 becomes 128.
    return static_cast<uint8_t>(std::lround(v));
}

inline uint32_t pack(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// Straight colour of a premultiplied pixel, channels 0..255 as reals.
inline void unpremultiply(uint32_t p, double& r, double& g, double& b, double& a) {
    a = double(p >> 24);
    // A fully transparent pixel has no colour left to recover, and dividing by its alpha would
    // fail.
    if (a == 0) {
        r = g = b = 0;
        return;
    }
    // With alpha 128 and stored red 64 the straight red is 127.5. The fraction is kept, so callers
    // round only once, at the end.
    const double k = 255.0 / a;
    r = double((p >> 16) & 0xFF) * k;
    g = double((p >> 8) & 0xFF) * k;
    b = double(p & 0xFF) * k;
}

inline uint32_t premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Adding 127 before dividing rounds to the nearest value: 200 at alpha 128 gives 25727 / 255,
    // so 100.
    auto m = [a](uint8_t c) { return static_cast<uint8_t>((unsigned(c) * a + 127) / 255); };
    return pack(a, m(r), m(g), m(b));
}

// One box blur pass of (fractional) width `w` along rows (horizontal) or columns, in place.
void boxBlur(std::vector<double>& v, int width, int height, double w, bool horizontal) {
    // A width of 1 or less, or NaN, leaves the plane as it is.
    if (!(w > 1)) return;
    // The window is split into whole pixels and a fraction at both ends. Width 4 gives r = 1.5,
    // full 1 and edge 0.5, so the weights are 0.5, 1, 1, 1, 0.5, which add up to the 4 divided by
    // below.
    const double r = (w - 1) / 2;
    const int full = static_cast<int>(std::floor(r));
    const double edge = r - full;
    const int len = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    // Each line is read into a copy and written back when done, so blurred values do not feed into
    // their neighbours.
    std::vector<double> line(static_cast<size_t>(len)), out(static_cast<size_t>(len));
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < len; ++i)
            line[size_t(i)] = horizontal ? v[size_t(l) * size_t(width) + size_t(i)]
                                         : v[size_t(i) * size_t(width) + size_t(l)];
        // Outside the bitmap counts as zero. Coverage fades towards the border, and a glow that
        // needs more room is cut off there.
        auto at = [&](int i) { return (i < 0 || i >= len) ? 0.0 : line[size_t(i)]; };
        for (int i = 0; i < len; ++i) {
            double s = 0;
            for (int k = -full; k <= full; ++k)
                s += at(i + k);
            if (edge > 0) s += edge * (at(i - full - 1) + at(i + full + 1));
            out[size_t(i)] = s / w;
        }
        for (int i = 0; i < len; ++i) {
            if (horizontal)
                v[size_t(l) * size_t(width) + size_t(i)] = out[size_t(i)];
            else
                v[size_t(i) * size_t(width) + size_t(l)] = out[size_t(i)];
        }
    }
}

// Blurred and strengthened coverage (0..1) of an alpha plane.
std::vector<double> glowCoverage(std::vector<double> cov, int w, int h, double blurX, double blurY,
                                 int quality, double strength) {
    // Each pass widens the blur, and repeated box passes come close to a Gaussian. At least one
    // pass always runs.
    const int passes = std::clamp(quality, 1, 15);
    for (int p = 0; p < passes; ++p) {
        boxBlur(cov, w, h, blurX, true);
        boxBlur(cov, w, h, blurY, false);
    }
    // Strength is applied after the blur, then capped: at strength 2, coverage 0.3 becomes 0.6 and
    // anything from 0.5 up is solid.
    for (double& c : cov)
        c = std::clamp(c * strength, 0.0, 1.0);
    return cov;
}

// Composites `top` (premultiplied) over `bottom` (premultiplied).
inline uint32_t over(uint32_t top, uint32_t bottom) {
    const unsigned ta = top >> 24;
    if (ta == 255) return top;
    if (ta == 0) return bottom;
    // What the top leaves uncovered shows the bottom. Alpha 128 over an opaque pixel gives 128 +
    // (255 * 127 + 127) / 255 = 128 + 127 = 255. The cap keeps a channel from spilling into the
    // next one.
    const unsigned inv = 255 - ta;
    auto ch = [&](int s) {
        const unsigned t = (top >> s) & 0xFF, b = (bottom >> s) & 0xFF;
        return std::min(255u, t + (b * inv + 127) / 255);
    };
    return (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Only the low 24 bits of rgb count; alpha comes from the coverage alone, and the result is
// premultiplied.
inline uint32_t colourPixel(uint32_t rgb, double coverage) {
    const uint8_t a = clamp255(coverage * 255);
    return premultiply(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a);
}

// Scales alpha and colours by the same factor, which keeps the pixel premultiplied.
inline uint32_t scalePixel(uint32_t p, double k) {
    if (k >= 1) return p;
    if (k <= 0) return 0;
    auto ch = [&](int s) { return uint32_t(std::lround(double((p >> s) & 0xFF) * k)) << s; };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

} // namespace

// ---------------------------------------------------------------- Bitmap

Bitmap::Bitmap(int width, int height, uint32_t fillValue) {
    // Checked before anything is allocated. A side of 0 is allowed and gives an empty bitmap.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("bitmap size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " out of range");
    w_ = width;
    h_ = height;
    px_.assign(size_t(width) * size_t(height), fillValue);
}

// Reading outside gives transparent black instead of an error.
uint32_t Bitmap::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return px_[size_t(y) * size_t(w_) + size_t(x)];
}

// Writing outside is ignored. The value is stored as given, so it must already be premultiplied.
void Bitmap::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[size_t(y) * size_t(w_) + size_t(x)] = argb;
}

void Bitmap::fill(uint32_t argb) {
    std::fill(px_.begin(), px_.end(), argb);
}

// Replaces pixels, alpha included, without blending. Rectangles may lie partly or wholly outside
// either bitmap.
void Bitmap::copyPixels(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy) {
    // Clip the source rectangle to the source, then the destination to this bitmap.
    if (sx < 0) {
        // A cut on one side moves the other side by the same amount: sx = -3, w = 10, dx = 5
        // becomes sx = 0, w = 7, dx = 8.
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    // The left and top edges are settled by now, so only the right and bottom ones remain to be
    // cut. Nothing left means nothing to do.
    w = std::min({w, src.w_ - sx, w_ - dx});
    h = std::min({h, src.h_ - sy, h_ - dy});
    if (w <= 0 || h <= 0) return;
    // Source and target rows could overlap, which memcpy does not allow. The copy is a different
    // object, so this calls itself only once.
    if (&src == this) {
        const Bitmap copy = src;
        copyPixels(copy, sx, sy, w, h, dx, dy);
        return;
    }
    for (int row = 0; row < h; ++row)
        std::memcpy(&px_[size_t(dy + row) * size_t(w_) + size_t(dx)],
                    &src.px_[size_t(sy + row) * size_t(src.w_) + size_t(sx)], size_t(w) * 4);
}

void Bitmap::draw(const Bitmap& src, const Matrix& m, bool smoothing) {
    if (empty() || src.empty()) return;
    // Drawing a bitmap onto itself would read pixels while they are being written, so the source
    // is copied then. The copy is declared before target and therefore outlives it.
    const Bitmap copy = (&src == this) ? src : Bitmap();
    const Bitmap& s = (&src == this) ? copy : src;
    CairoTarget target(*this);
    cairo_surface_t* ss = wrapSurface(const_cast<Bitmap&>(s));
    cairo_t* cr = target.cr;
    cairo_matrix_t cm;
    // cairo takes the six values in the same order as Matrix holds them.
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
    // The source is placed under the matrix in force now, so the matrix must be set before it.
    cairo_set_source_surface(cr, ss, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    // Drops only this function's reference; the cairo context keeps its own for as long as the
    // surface is its source.
    cairo_surface_destroy(ss);
}

// The picture stays at the top left, so room is added on the right and at the bottom. A smaller
// size crops it.
Bitmap Bitmap::padded(int w, int h) const {
    Bitmap out(w, h);
    out.copyPixels(*this, 0, 0, w_, h_, 0, 0);
    return out;
}

// Works on straight colours from 0 to 255, so the offsets in the fifth column use that scale as
// well. Results are clamped before premultiplying, which keeps each colour at or below its alpha.
// A transparent pixel enters as black and can become visible through an alpha offset.
void Bitmap::applyColorMatrix(const ColorMatrix& m) {
    for (uint32_t& p : px_) {
        double r, g, b, a;
        unpremultiply(p, r, g, b, a);
        const uint8_t nr = clamp255(m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4]);
        const uint8_t ng = clamp255(m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9]);
        const uint8_t nb = clamp255(m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14]);
        const uint8_t na = clamp255(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19]);
        p = premultiply(nr, ng, nb, na);
    }
}

void Bitmap::applyGlow(const GlowFilter& f) {
    if (empty()) return;
    std::vector<double> cov(px_.size());
    for (size_t i = 0; i < px_.size(); ++i) {
        const double a = double(px_[i] >> 24) / 255.0;
        // An inner glow spreads inwards from the outside, so the blur starts from the part the
        // object does not cover.
        cov[i] = f.inner ? 1.0 - a : a;
    }
    cov = glowCoverage(std::move(cov), w_, h_, f.blurX, f.blurY, f.quality, f.strength);
    const double alpha = std::clamp(f.alpha, 0.0, 1.0);
    for (size_t i = 0; i < px_.size(); ++i) {
        const uint32_t src = px_[i];
        if (f.inner) {
            // The glow lies on the object, inside its edges.
            const double srcA = double(src >> 24) / 255.0;
            // Multiplying by the object's own alpha keeps the glow from leaving its shape.
            const uint32_t glow = colourPixel(f.color, cov[i] * alpha * srcA);
            px_[i] = f.knockout ? glow : over(glow, src);
        } else {
            const uint32_t glow = colourPixel(f.color, cov[i] * alpha);
            // Knockout keeps the glow only where the object is not: an opaque pixel scales it by
            // 0, a half covered one by about a half.
            if (f.knockout)
                px_[i] = scalePixel(glow, 1.0 - double(src >> 24) / 255.0);
            else
                px_[i] = over(src, glow);
        }
    }
}

void Bitmap::applyDropShadow(const DropShadowFilter& f) {
    if (empty()) return;
    const double rad = f.angleDegrees * M_PI / 180.0;
    // The offset is rounded to whole pixels: 45 degrees at distance 4 gives 2.83 each way, so 3
    // and 3. Positive y points down the rows.
    const int ox = static_cast<int>(std::lround(f.distance * std::cos(rad)));
    const int oy = static_cast<int>(std::lround(f.distance * std::sin(rad)));
    std::vector<double> cov(px_.size(), 0.0);
    // Each pixel looks back by the offset, which moves the shadow forward by it.
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            cov[size_t(y) * size_t(w_) + size_t(x)] = double(alphaAt(x - ox, y - oy)) / 255.0;
    cov = glowCoverage(std::move(cov), w_, h_, f.blurX, f.blurY, f.quality, f.strength);
    const double alpha = std::clamp(f.alpha, 0.0, 1.0);
    for (size_t i = 0; i < px_.size(); ++i) {
        const uint32_t src = px_[i];
        const uint32_t shadow = colourPixel(f.color, cov[i] * alpha);
        // Knockout is tested first, so hideObject has no effect when both are set.
        if (f.knockout)
            px_[i] = scalePixel(shadow, 1.0 - double(src >> 24) / 255.0);
        else if (f.hideObject)
            px_[i] = shadow;
        else
            px_[i] = over(src, shadow);
    }
}

Rect Bitmap::nonEmptyBounds() const {
    // Start values that no pixel can have; maxX still at -1 after the scan means there was no
    // pixel other than 0.
    int minX = w_, minY = h_, maxX = -1, maxY = -1;
    for (int y = 0; y < h_; ++y) {
        const uint32_t* row = &px_[size_t(y) * size_t(w_)];
        for (int x = 0; x < w_; ++x) {
            if (row[x] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {};
    // Both ends are included, so columns 3 to 7 give a width of 5.
    return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

// Shifts fix the byte order whatever the machine's own is. The colours stay premultiplied.
std::vector<uint8_t> Bitmap::toBGRA() const {
    std::vector<uint8_t> out(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        const uint32_t p = px_[i];
        out[i * 4 + 0] = uint8_t(p);
        out[i * 4 + 1] = uint8_t(p >> 8);
        out[i * 4 + 2] = uint8_t(p >> 16);
        out[i * 4 + 3] = uint8_t(p >> 24);
    }
    return out;
}

void Bitmap::savePNG(const std::string& path) const {
    std::vector<uint8_t> rgba(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        double r, g, b, a;
        // PNG stores straight colours, so the premultiplication is undone before writing.
        unpremultiply(px_[i], r, g, b, a);
        rgba[i * 4 + 0] = clamp255(r);
        rgba[i * 4 + 1] = clamp255(g);
        rgba[i * 4 + 2] = clamp255(b);
        rgba[i * 4 + 3] = uint8_t(a);
    }
    png_image img;
    // libpng's simplified interface expects a zeroed structure with the version filled in.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(w_);
    img.height = png_uint_32(h_);
    img.format = PNG_FORMAT_RGBA;
    if (empty() || !png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        // The message lives inside img, so it is copied before the structure is freed.
        const std::string why = empty() ? "empty bitmap" : img.message;
        png_image_free(&img);
        throw std::runtime_error("cannot write PNG " + path + ": " + why);
    }
}

Bitmap Bitmap::loadPNG(const std::string& path) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str()))
        throw std::runtime_error("cannot read PNG " + path + ": " + img.message);
    // Set between the two read calls, this makes libpng convert whatever the file holds to 8-bit
    // RGBA.
    img.format = PNG_FORMAT_RGBA;
    // The first call has read only the header, so the size is refused before memory for the pixels
    // is taken.
    if (img.width > png_uint_32(kMaxSide) || img.height > png_uint_32(kMaxSide)) {
        png_image_free(&img);
        throw std::runtime_error("PNG " + path + " is too large");
    }
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) {
        const std::string why = img.message;
        png_image_free(&img);
        throw std::runtime_error("cannot read PNG " + path + ": " + why);
    }
    Bitmap out(int(img.width), int(img.height));
    // Colours under zero alpha are lost here, and those under low alpha are rounded, so loading
    // and saving a file again need not give the same values.
    for (size_t i = 0; i < out.px_.size(); ++i)
        out.px_[i] = premultiply(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]);
    return out;
}

} // namespace platform
