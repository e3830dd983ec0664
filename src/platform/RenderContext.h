// The hardware render context: the only way anything reaches the screen.
//
// The engine talks to this interface only. It is shaped like a small GPU: vertex buffers of
// n vertices x k floats, 16-bit index buffers, BGRA premultiplied power-of-two textures,
// programs made from assembled program texts, vertex and fragment constant registers of four
// floats, vertex attribute and texture binding, blending, culling, indexed triangles, clear and
// present. Two back ends exist: Gles2Context (OpenGL ES 2.0) and RecordingContext (no GPU; it
// records every call so tests can check exactly what was drawn).
//
// Batching. Every drawTriangles is one logical draw, and the counters and the recording back end
// see each of them. The context does not hand each one to the GPU: consecutive draws with the
// same program, textures, blending and culling (and the same values in the constant registers
// the program keeps for the whole batch) are gathered into one indexed draw. Their vertices are
// copied out of the bound buffers, and the registers a program declares as per draw
// (Program::setBatchRegisters) travel with each vertex as attributes, so the GPU computes
// exactly what the separate draws would have. Triangles stay in the order they were drawn, so
// the picture is the same. Anything that needs the drawing done first (clear, present, reading
// the back buffer, uploading into or freeing a texture or program, changing the back buffer)
// issues the gathered batch before it acts; so does a draw that cannot join it.
//
// Resources belong to the context that made them. When a context is disposed (lost, or lost on
// purpose with dispose()) all its resources are dead: calls on them do nothing, and a new context
// ignores them. Resource handles stay valid C++ objects for as long as someone holds them.
#pragma once

#include <array>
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
inline constexpr int kVaryings = 8;
inline constexpr int kSamplers = 8;
inline constexpr int kMaxTextureSize = 2048;
// Vertices one batch may hold (its indices are 16-bit).
inline constexpr int kMaxBatchVertices = 65535;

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
    int drawCalls = 0;      // logical draws (drawTriangles calls)
    int batches = 0;        // draws the GPU was given (each one or more logical draws)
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
    // Issues the owner's gathered batch (before changing or freeing what it may read).
    void flushOwner() const;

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
    // What the buffer holds (numVertices * data32PerVertex floats; zeros where nothing was
    // uploaded). Batching copies vertices from here.
    virtual std::span<const float> contents() const = 0;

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
    // What the buffer holds (numIndices indices; zeros where nothing was uploaded).
    virtual std::span<const std::uint16_t> contents() const = 0;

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

// The constant registers that a program's caller sets anew for every draw (an object's
// placement, its colour). Inside a batch each draw's values of these registers ride with its
// vertices; every other register the program reads must keep its value for the whole batch
// (changing one issues the batch first). Zero counts: none.
struct BatchRegisters {
    int vertexFirst = 0;
    int vertexCount = 0;
    int fragmentFirst = 0;
    int fragmentCount = 0;
};

// What a program reads, learnt when it is uploaded.
struct ProgramLayout {
    bool uploaded = false;
    unsigned attributes = 0;   // bit i: va<i> read
    unsigned varyings = 0;     // bit i: v<i> passed from the vertex to the fragment part
    unsigned samplers = 0;     // bit i: fs<i> sampled
    int vertexConstants = 0;   // registers vc0 .. vc<n-1> may be read
    int fragmentConstants = 0; // registers fc0 .. fc<n-1> may be read
};

class Program : public Resource {
  public:
    // Gives the program its two assembled parts. Throws std::runtime_error when the back end
    // rejects them (the message says why).
    void upload(const AssembledShader& vertex, const AssembledShader& fragment);
    // Declares the per-draw registers (see BatchRegisters). Registers past what the program
    // reads are ignored; when the per-draw values would need more vertex attributes or varyings
    // than a GPU is sure to have, they stay plain constants (batches then break at each change).
    void setBatchRegisters(BatchRegisters registers);
    const ProgramLayout& layout() const { return layout_; }
    // The per-draw registers in effect (clipped to what the program reads; zero counts when
    // none or when they do not fit).
    const BatchRegisters& batchRegisters() const { return batch_; }

  protected:
    Program(const void* owner, std::shared_ptr<bool> ownerAlive) : Resource(owner, std::move(ownerAlive)) {}
    virtual void doUpload(const AssembledShader& vertex, const AssembledShader& fragment) = 0;

  private:
    void fitBatchRegisters();
    ProgramLayout layout_;
    BatchRegisters wanted_;
    BatchRegisters batch_;
};

// The state of one bound vertex attribute.
struct AttributeState {
    std::shared_ptr<VertexBuffer> buffer;
    int offset = 0;
    VertexFormat format = VertexFormat::Float4;
};

// Draws gathered into one. The vertices are interleaved: per vertex, the floats of each
// attribute the program reads (in attribute order, as many as its format has), then four floats
// per per-draw vertex register, then four per per-draw fragment register.
struct Batch {
    std::shared_ptr<Program> program;
    std::array<std::shared_ptr<Texture>, kSamplers> textures{};
    BlendFactor blendSource = BlendFactor::One;
    BlendFactor blendDestination = BlendFactor::Zero;
    TriangleFace culling = TriangleFace::None;
    std::array<VertexFormat, kVertexAttributes> formats{};
    BatchRegisters registers;
    int floatsPerVertex = 0;
    int vertexCount = 0;
    std::vector<float> vertices;        // vertexCount * floatsPerVertex (the rest is spare room)
    std::vector<std::uint16_t> indices; // 3 per triangle
    int indexCount = 0;
    int draws = 0;           // logical draws merged
    long long firstDraw = 0; // ordinal of the first of them (RenderContext::drawsMade())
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
    void configureBackBuffer(int width, int height, bool antiAlias = false, bool depthAndStencil = false);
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
    // `bufferOffset`. An index out of range, or a read past the end of a vertex, throws
    // std::invalid_argument (the recording back end flags the latter instead).
    void setVertexBufferAt(int index, const std::shared_ptr<VertexBuffer>& buffer, int bufferOffset = 0,
                           VertexFormat format = VertexFormat::Float4);
    void setTextureAt(int sampler, const std::shared_ptr<Texture>& texture);
    void setBlendFactors(BlendFactor source, BlendFactor destination);
    void setCulling(TriangleFace face);

    // Clears the back buffer (colour components 0..1).
    void clear(double red = 0, double green = 0, double blue = 0, double alpha = 1);
    // Draws numTriangles triangles (-1: all remaining) from index firstIndex of `indices`.
    void drawTriangles(const std::shared_ptr<IndexBuffer>& indices, int firstIndex = 0,
                       int numTriangles = -1);
    // Hands the gathered batch to the GPU now (every call that needs it does this itself).
    void flush();
    // Shows the back buffer and starts a new frame of counters.
    void present();

    // Batching on (the default) or off: off, every draw goes to the GPU by itself (to compare).
    void setBatching(bool on);
    bool batching() const { return batching_; }

    // The back buffer as drawn so far (use between drawing and present()).
    PixelImage readBackBuffer();
    // The next present() reads the back buffer just before showing it and hands it to `sink`.
    void captureNextPresent(std::function<void(PixelImage&&)> sink);

    // Counters of the frame being drawn, and of the last presented frame.
    const FrameStats& frameStats() const { return frame_; }
    const FrameStats& lastFrameStats() const { return lastFrame_; }
    long long presentedFrames() const { return presentedFrames_; }
    // Logical draws made so far by this context.
    long long drawsMade() const { return drawsMade_; }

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

    // The state as set (back ends read it when they draw).
    const std::shared_ptr<Program>& currentProgram() const { return program_; }
    const std::shared_ptr<Texture>& textureAt(int sampler) const { return textures_[sampler]; }
    const AttributeState& attributeAt(int index) const { return attributes_[index]; }
    BlendFactor blendSource() const { return blendSource_; }
    BlendFactor blendDestination() const { return blendDestination_; }
    TriangleFace culling() const { return culling_; }
    const float* vertexConstants() const { return vc_.data(); }
    const float* fragmentConstants() const { return fc_.data(); }
    // A counter that grows with every change of the constants of one file, and the value it had
    // when each register was last set (0 for registers never set).
    unsigned long long constantsVersion(ProgramType type) const;
    const unsigned long long* constantStamps(ProgramType type) const;

    // Back-end hooks, called by the public members above after the checks and counters. The
    // state hooks see every call; drawing goes through doDrawTriangles (a draw on its own, with
    // the state as set) or doDrawBatch.
    virtual std::string doDriverInfo() const = 0;
    virtual void doDispose() = 0; // free everything; called once
    virtual void doConfigureBackBuffer(int width, int height, bool antiAlias, bool depthAndStencil) = 0;
    virtual void doSetProgram(const std::shared_ptr<Program>&) {}
    virtual void doSetProgramConstants(ProgramType, int /*firstRegister*/, int /*numRegisters*/) {}
    virtual void doSetVertexBufferAt(int /*index*/) {}
    virtual void doSetTextureAt(int /*sampler*/) {}
    virtual void doSetBlendFactors() {}
    virtual void doSetCulling() {}
    virtual void doClear(double red, double green, double blue, double alpha) = 0;
    // Every logical draw, batched or not, as the caller made it (the recording back end keeps it).
    virtual void noteDraw(const std::shared_ptr<IndexBuffer>&, int /*firstIndex*/, int /*numTriangles*/) {}
    virtual void doDrawTriangles(const std::shared_ptr<IndexBuffer>& indices, int firstIndex,
                                 int numTriangles) = 0;
    virtual void doDrawBatch(const Batch& batch) = 0;
    virtual void doPresent() = 0;
    virtual PixelImage doReadBackBuffer() = 0;

    int backBufferWidth_ = 750;
    int backBufferHeight_ = 480;

  private:
    // True when the draw can join a batch (everything it reads is bound, alive and in range).
    bool batchable(const IndexBuffer& indices, int firstIndex, int numTriangles, int& lowest,
                   int& highest) const;
    bool joinsBatch(int vertices) const;
    void startBatch();
    void appendToBatch(const IndexBuffer& indices, int firstIndex, int numTriangles, int lowest, int highest);
    // Whether writing these registers would change a value the open batch keeps as a constant.
    bool changesBatchConstants(ProgramType type, int firstRegister, const float* data,
                               int numRegisters) const;

    std::shared_ptr<bool> alive_;
    FrameStats frame_;
    FrameStats lastFrame_;
    long long presentedFrames_ = 0;
    long long drawsMade_ = 0;
    std::function<void(PixelImage&&)> captureSink_;

    std::shared_ptr<Program> program_;
    std::array<std::shared_ptr<Texture>, kSamplers> textures_{};
    std::array<AttributeState, kVertexAttributes> attributes_{};
    BlendFactor blendSource_ = BlendFactor::One;
    BlendFactor blendDestination_ = BlendFactor::Zero;
    TriangleFace culling_ = TriangleFace::None;
    std::array<float, 4 * kVertexConstantRegisters> vc_{};
    std::array<float, 4 * kFragmentConstantRegisters> fc_{};
    unsigned long long vcVersion_ = 0, fcVersion_ = 0;
    std::array<unsigned long long, kVertexConstantRegisters> vcStamp_{};
    std::array<unsigned long long, kFragmentConstantRegisters> fcStamp_{};

    bool batching_ = true;
    Batch batch_;
};

} // namespace platform
