// The hardware render context: the only way anything reaches the screen.
//
// The engine talks to this interface only. It is shaped like a small GPU: vertex buffers of
// n vertices x k floats, 16-bit index buffers, BGRA premultiplied power-of-two textures,
// programs made from assembled program texts, vertex and fragment constant registers of four
// floats, vertex attribute and texture binding, blending, culling, indexed triangles, clear and
// present. Two back ends exist: Gles2Context (OpenGL ES 2.0) and RecordingContext (no GPU; it
// records every call so tests can check exactly what was drawn).
//
// Resources belong to the context that made them. When a context is disposed (lost, or lost on
// purpose with dispose()) all its resources are dead: calls on them do nothing, and a new context
// ignores them. Resource handles stay valid C++ objects for as long as someone holds them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct AssembledShader; // platform/ShaderAssembler.h

enum class ProgramType { Vertex, Fragment };

// How a vertex attribute reads the floats of one vertex (starting at the bound offset).
enum class VertexFormat { Float1 = 1, Float2 = 2, Float3 = 3, Float4 = 4 };

enum class BlendFactor {
    Zero,
    One,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationAlpha,
    OneMinusDestinationAlpha,
    SourceColor,
    OneMinusSourceColor,
    DestinationColor,
    OneMinusDestinationColor,
};

// Which triangles are dropped. Front faces wind clockwise on screen (y downward).
enum class TriangleFace { None, Front, Back, FrontAndBack };

// Register file sizes (registers of four floats).
inline constexpr int kVertexConstantRegisters = 128;
inline constexpr int kFragmentConstantRegisters = 28;
inline constexpr int kVertexAttributes = 8;
inline constexpr int kSamplers = 8;
inline constexpr int kMaxTextureSize = 2048;

// A picture of pixels, 0xAARRGGBB per pixel with colour premultiplied by alpha (the byte order
// B, G, R, A in memory on little-endian machines), rows from the top.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // width * height
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Counters of one frame, from one present() to the next.
struct FrameStats {
    int drawCalls = 0;
    int textureBinds = 0;   // sampler bindings that changed the bound texture
    int programChanges = 0; // setProgram calls that changed the current program
    int triangles = 0;
};

class RenderContext;

// Common part of every resource: its owner and whether it is still alive.
class Resource {
  public:
    virtual ~Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // False once disposed, or once its context has been disposed.
    bool alive() const { return alive_ && ownerAlive_ && *ownerAlive_; }
    // Frees the GPU side. Harmless on a dead resource.
    void dispose();
    // The context that made it (use only to compare; it may be gone).
    const void* owner() const { return owner_; }

  protected:
    Resource(const void* owner, std::shared_ptr<bool> ownerAlive)
        : owner_(owner), ownerAlive_(std::move(ownerAlive)) {}
    virtual void release() = 0; // back end: free the GPU object (called once, only while alive)

  private:
    const void* owner_;
    std::shared_ptr<bool> ownerAlive_;
    bool alive_ = true;
};

class VertexBuffer : public Resource {
  public:
    int numVertices() const { return numVertices_; }
    int data32PerVertex() const { return data32PerVertex_; }
    // Writes numVertices vertices from data (numVertices * data32PerVertex floats) starting at
    // vertex startVertex. Throws std::invalid_argument when the range does not fit.
    virtual void uploadFromVector(std::span<const float> data, int startVertex, int numVertices) = 0;

  protected:
    VertexBuffer(const void* owner, std::shared_ptr<bool> ownerAlive, int numVertices, int per)
        : Resource(owner, std::move(ownerAlive)), numVertices_(numVertices), data32PerVertex_(per) {}

  private:
    int numVertices_;
    int data32PerVertex_;
};

class IndexBuffer : public Resource {
  public:
    int numIndices() const { return numIndices_; }
    // Writes count indices from data starting at index startOffset. Throws std::invalid_argument
    // when the range does not fit.
    virtual void uploadFromVector(std::span<const std::uint16_t> data, int startOffset, int count) = 0;

  protected:
    IndexBuffer(const void* owner, std::shared_ptr<bool> ownerAlive, int numIndices)
        : Resource(owner, std::move(ownerAlive)), numIndices_(numIndices) {}

  private:
    int numIndices_;
};

// A BGRA texture with power-of-two sides, holding premultiplied colour, one level.
class Texture : public Resource {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    // Fills the whole texture from width x height pixels (0xAARRGGBB premultiplied) whose rows
    // are strideInPixels apart (0 means width).
    virtual void uploadFromPixels(const std::uint32_t* pixels, int strideInPixels = 0) = 0;

  protected:
    Texture(const void* owner, std::shared_ptr<bool> ownerAlive, int width, int height)
        : Resource(owner, std::move(ownerAlive)), width_(width), height_(height) {}

  private:
    int width_;
    int height_;
};

class Program : public Resource {
  public:
    // Gives the program its two assembled parts. Throws std::runtime_error when the back end
    // rejects them (the message says why).
    virtual void upload(const AssembledShader& vertex, const AssembledShader& fragment) = 0;

  protected:
    Program(const void* owner, std::shared_ptr<bool> ownerAlive) : Resource(owner, std::move(ownerAlive)) {}
};

class RenderContext {
  public:
    virtual ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // "Disposed" once the context is lost or disposed; otherwise the back end's description.
    std::string driverInfo() const;
    bool disposed() const { return !*alive_; }
    // Loses the context on purpose: every resource made by it becomes dead, and every later call
    // does nothing. The owner then makes a new context.
    void dispose();

    // Back buffer in pixels. Drawing before the first configuration uses 750 x 480.
    virtual void configureBackBuffer(int width, int height, bool antiAlias = false,
                                     bool depthAndStencil = false) = 0;
    int backBufferWidth() const { return backBufferWidth_; }
    int backBufferHeight() const { return backBufferHeight_; }

    // Resources. Sizes that no GPU accepts throw std::invalid_argument: vertex counts 1..65535
    // with 1..64 floats each, index counts 1..524287, texture sides powers of two up to
    // kMaxTextureSize. A disposed context throws std::runtime_error("context disposed").
    virtual std::shared_ptr<VertexBuffer> createVertexBuffer(int numVertices, int data32PerVertex) = 0;
    virtual std::shared_ptr<IndexBuffer> createIndexBuffer(int numIndices) = 0;
    virtual std::shared_ptr<Texture> createTexture(int width, int height) = 0;
    virtual std::shared_ptr<Program> createProgram() = 0;

    // State. Passing nullptr unbinds. A resource of another context, or a dead one, is ignored
    // (and flagged by the recording back end).
    void setProgram(const std::shared_ptr<Program>& program);
    // Sets numRegisters registers of four floats from firstRegister (data holds 4 * numRegisters
    // floats; -1 takes all of data, rounded down to whole registers). Out of range throws
    // std::invalid_argument.
    void setProgramConstants(ProgramType type, int firstRegister, std::span<const float> data,
                             int numRegisters = -1);
    // Attribute `index` reads `format` floats of each vertex of `buffer` starting at float
    // `bufferOffset`.
    virtual void setVertexBufferAt(int index, const std::shared_ptr<VertexBuffer>& buffer,
                                   int bufferOffset = 0, VertexFormat format = VertexFormat::Float4) = 0;
    void setTextureAt(int sampler, const std::shared_ptr<Texture>& texture);
    virtual void setBlendFactors(BlendFactor source, BlendFactor destination) = 0;
    virtual void setCulling(TriangleFace face) = 0;

    // Clears the back buffer (colour components 0..1).
    virtual void clear(double red = 0, double green = 0, double blue = 0, double alpha = 1) = 0;
    // Draws numTriangles triangles (-1: all remaining) from index firstIndex of `indices`.
    void drawTriangles(const std::shared_ptr<IndexBuffer>& indices, int firstIndex = 0,
                       int numTriangles = -1);
    // Shows the back buffer and starts a new frame of counters.
    void present();

    // The back buffer as drawn so far (use between drawing and present()).
    virtual PixelImage readBackBuffer() = 0;
    // The next present() reads the back buffer just before showing it and hands it to `sink`.
    void captureNextPresent(std::function<void(PixelImage&&)> sink);

    // Counters of the frame being drawn, and of the last presented frame.
    const FrameStats& frameStats() const { return frame_; }
    const FrameStats& lastFrameStats() const { return lastFrame_; }
    long long presentedFrames() const { return presentedFrames_; }

  protected:
    RenderContext();

    // Identity shared with resources: resources compare owner() against this and read the flag.
    const void* self() const { return this; }
    const std::shared_ptr<bool>& aliveFlag() const { return alive_; }
    // True when `r` is a live resource of this context.
    bool owns(const Resource* r) const { return r != nullptr && r->owner() == this && r->alive(); }
    // The checks every back end makes before creating something (they throw as described above).
    void requireAlive() const;
    static void checkVertexBufferSize(int numVertices, int data32PerVertex);
    static void checkIndexBufferSize(int numIndices);
    static void checkTextureSize(int width, int height);

    // Back-end hooks, called by the public members above after the counters are kept.
    virtual std::string doDriverInfo() const = 0;
    virtual void doDispose() = 0; // free everything; called once
    virtual void doSetProgram(const std::shared_ptr<Program>& program) = 0;
    virtual void doSetProgramConstants(ProgramType type, int firstRegister, const float* data,
                                       int numRegisters) = 0;
    virtual void doSetTextureAt(int sampler, const std::shared_ptr<Texture>& texture) = 0;
    virtual void doDrawTriangles(const std::shared_ptr<IndexBuffer>& indices, int firstIndex,
                                 int numTriangles) = 0;
    virtual void doPresent() = 0;

    int backBufferWidth_ = 750;
    int backBufferHeight_ = 480;

  private:
    std::shared_ptr<bool> alive_;
    const Program* currentProgram_ = nullptr;
    const Texture* boundTextures_[kSamplers] = {};
    FrameStats frame_;
    FrameStats lastFrame_;
    long long presentedFrames_ = 0;
    std::function<void(PixelImage&&)> captureSink_;
};

} // namespace platform
