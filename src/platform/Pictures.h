// The picture library: named multi-frame pictures from content/pictures, drawn into
// premultiplied ARGB32 bitmaps, and the bitmap operations the game's painters use.
//
// A picture class is a file content/pictures/NAME.svg (authored vector art) or
// NAME.png / NAME.0.png, NAME.1.png, ... (pre-rendered frames). docs/CONTENT.md,
// section "Pictures", gives the authoring convention for frames, labels, named
// children, nested child pictures and markers.
//
// Nothing here exposes the libraries that do the drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Affine transform, point (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(double radians);

    // The transform that applies `first`, then this one.
    Matrix operator*(const Matrix& first) const;
    // Appending operations (each applies after what the matrix already does).
    Matrix& translate(double x, double y);
    Matrix& scale(double sx, double sy);
    Matrix& rotate(double radians);

    Matrix inverted() const; // throws std::domain_error for a singular matrix
    void apply(double x, double y, double& ox, double& oy) const;
    bool isIdentity() const;
};

// Axis-aligned rectangle (x, y = left, top).
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return !(width > 0 && height > 0); }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

// 4x5 colour matrix m0..m19 applied to un-premultiplied channels 0..255:
// R' = m0 R + m1 G + m2 B + m3 A + m4, ..., A' = m15 R + ... + m19, each clamped.
using ColorMatrix = std::array<double, 20>;
ColorMatrix identityColorMatrix();

// Outer (or inner) glow around the opaque parts of a bitmap.
struct GlowFilter {
    uint32_t color = 0xFF0000;   // 0xRRGGBB
    double alpha = 1;            // 0..1
    double blurX = 6, blurY = 6; // box blur widths in pixels
    double strength = 2;         // multiplies the blurred coverage before clamping
    int quality = 1;             // blur passes
    bool inner = false;
    bool knockout = false; // keep only the glow
};

// Shadow of the bitmap's alpha offset by `distance` pixels towards `angleDegrees`.
struct DropShadowFilter {
    double distance = 4;
    double angleDegrees = 45;
    uint32_t color = 0x000000;
    double alpha = 1;
    double blurX = 4, blurY = 4;
    double strength = 1;
    int quality = 1;
    bool knockout = false;
    bool hideObject = false;
};

// A rectangle of pixels, each a 32-bit premultiplied ARGB value (0xAARRGGBB).
// Stored as little-endian words, so the bytes in memory are B, G, R, A.
class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height,
           uint32_t fill = 0); // throws std::invalid_argument on a negative or huge size

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }
    uint32_t* pixels() { return px_.data(); }
    const uint32_t* pixels() const { return px_.data(); }

    // Out-of-range reads give 0 (transparent); out-of-range writes are ignored.
    uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, uint32_t argb);
    uint8_t alphaAt(int x, int y) const { return static_cast<uint8_t>(getPixel32(x, y) >> 24); }

    void fill(uint32_t argb);
    // Copies (replaces) the pixels of `src` inside (sx, sy, w, h) to (dx, dy); both
    // rectangles are clipped to their bitmaps.
    void copyPixels(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy);
    // Composites `src` over this bitmap through `m` (pixel units), optionally smoothed.
    void draw(const Bitmap& src, const Matrix& m = {}, bool smoothing = true);
    // The bitmap copied into the top-left corner of a transparent w by h bitmap.
    Bitmap padded(int w, int h) const;

    void applyColorMatrix(const ColorMatrix& m);
    void applyGlow(const GlowFilter& f);
    void applyDropShadow(const DropShadowFilter& f);

    // Smallest pixel rectangle holding every pixel with a non-zero value; empty when none.
    Rect nonEmptyBounds() const;

    // The pixels as bytes B, G, R, A (premultiplied), rows top to bottom.
    std::vector<uint8_t> toBGRA() const;

    // PNG files hold straight (un-premultiplied) RGBA. Both throw std::runtime_error with
    // the file name on failure.
    void savePNG(const std::string& path) const;
    static Bitmap loadPNG(const std::string& path);

  private:
    int w_ = 0, h_ = 0;
    std::vector<uint32_t> px_;
};

class Picture;
using PictureRef = std::shared_ptr<Picture>;

// One instance of a picture class, or one part of such an instance. A picture has frames
// (at least one) and a current frame; at its current frame it holds an ordered list of
// children (back to front). Children are pictures too: named parts and nested pictures
// (clips, with their own frames), and unnamed shapes (drawn art, one frame, no children).
// Units are the picture's own (the SVG user units); y grows downward.
class Picture {
  public:
    enum class Kind { Clip, Shape };

    // A new instance of the class NAME, or nullptr when content holds no such picture.
    // Throws std::runtime_error naming the file when the file is present but unusable.
    static PictureRef create(const std::string& className);
    // Parses these classes ahead, on a few threads at once, so that create() finds them parsed.
    // A class that cannot be read is left for create() to report.
    static void preload(const std::vector<std::string>& classNames);
    static bool exists(const std::string& className);
    // Folders searched, in order, for NAME.svg / NAME.png / NAME.0.png. Initially the
    // content/pictures folders of the generated folder and the default assets (platform/Assets.h).
    static void setSearchDirs(std::vector<std::string> dirs);
    static const std::vector<std::string>& searchDirs();
    static void clearCache(); // forget parsed classes (after content changed on disk)

    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    // A deep copy with the same frames, state and children; its parent is none.
    PictureRef clone() const;

    Kind kind() const { return kind_; }
    bool isClip() const { return kind_ == Kind::Clip; }
    const std::string& className() const { return className_; } // "" for parts of a file
    std::string name;                                           // instance name ("" unnamed)

    // Placement inside the parent (ignored by draw(), which takes its own matrix).
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0; // degrees, clockwise on screen
    double alpha = 1;
    bool visible = true;
    Matrix localMatrix() const; // translate(x, y) * rotate(rotation) * scale(scaleX, scaleY)

    // Frames are numbered from 0 (a 1-based frame number n is gotoFrame(n - 1)). gotoFrame
    // clamps into range; nextFrame stays on the last.
    int totalFrames() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }
    void gotoFrame(int index);
    void nextFrame();
    void prevFrame();
    const std::string& frameLabel() const;            // label of the current frame, "" if none
    int frameOfLabel(const std::string& label) const; // -1 when no frame has it

    // Children at the current frame. A child instance that spans several frames is the
    // same object in each of them.
    int numChildren() const;
    Picture* childAt(int index) const;                           // nullptr out of range
    Picture* getChildByName(const std::string& childName) const; // first match, direct children
    int getChildIndex(const Picture* child) const;               // -1 when not a child
    Picture* parent() const { return parent_; }
    // Adds on top (or at `index`, clamped) of the current frame; takes the child away from
    // its previous parent first. Adding a picture to itself or to one of its own children
    // throws std::invalid_argument.
    void addChild(PictureRef child);
    void addChildAt(PictureRef child, int index);
    // Removes from the current frame (and from every other frame it spans). Returns the
    // removed child, or nullptr when it was not a child.
    PictureRef removeChild(const Picture* child);
    PictureRef removeChildByName(const std::string& childName);
    // Removes every descendant (at every frame, at any depth) whose name starts with prefix;
    // returns how many were removed.
    int removeChildrenWithPrefix(const std::string& prefix);
    void setChildIndex(const Picture* child, int index);

    // Bounding box of what the current frame draws, in this picture's own units
    // (children placed by their localMatrix), measured by drawing; empty when nothing shows.
    Rect getBounds() const;
    // The same, in the coordinates of `m` applied to this picture.
    Rect getBounds(const Matrix& m) const;
    // getBounds() measured at `pixelsPerUnit` (at most; 4 for getBounds) instead: cheaper and
    // rougher below 4, to about one pixel of that scale.
    Rect getBounds(const Matrix& m, double pixelsPerUnit) const;

    // Draws the current frame over `target` through `m` (picture units to pixels). Any
    // affine transform works, mirroring and rotation included. `smoothing` filters scaled
    // or rotated pixel art; vector art is always anti-aliased.
    void draw(Bitmap& target, const Matrix& m = {}, bool smoothing = true) const;

    struct Impl; // the drawing back end's data for shapes

  private:
    Picture();
    friend struct PictureBuilder;

    Kind kind_ = Kind::Clip;
    std::string className_;
    std::vector<std::vector<PictureRef>> frames_{1};
    std::vector<std::string> labels_{1};
    int current_ = 0;
    Picture* parent_ = nullptr;
    std::shared_ptr<const Impl> impl_; // art of a shape, shared by every instance
};

} // namespace platform
