// A render context without a GPU. It keeps what was uploaded, records every call in order and,
// at each draw, the whole state: program, constants, bound buffers and textures, blending and
// culling. It flags whatever a GPU would reject or draw wrongly (no program, unbound attribute,
// a sampler without a texture, dead or foreign resources, indices past the vertex buffer, ...).
// It also runs the vertex program on the drawn vertices, so tests can check where things land.
// Draws are recorded as the caller made them (draws()); the batches the context gathered them
// into, as a GPU would have been given them, are in batches().
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/RenderContext.h"
#include "platform/ShaderAssembler.h"

namespace platform {

struct AttributeBinding {
    int buffer = 0; // id of the bound vertex buffer, 0 = none
    int offset = 0;
    VertexFormat format = VertexFormat::Float4;
};

// One vertex as the vertex program left it.
struct RecordedVertex {
    std::array<float, 4> position{};                // clip space (op)
    std::array<std::array<float, 4>, 8> varyings{}; // v0..v7
};

struct DrawRecord {
    long long frame = 0; // presented frames before this draw
    int program = 0;     // id, 0 = none
    // Registers 0 up to the highest one set so far (vc()/fc() read zeros beyond).
    std::vector<float> vertexConstants;
    std::vector<float> fragmentConstants;
    std::array<int, kSamplers> textures{}; // ids, 0 = none
    std::array<AttributeBinding, kVertexAttributes> attributes{};
    BlendFactor blendSource = BlendFactor::One;
    BlendFactor blendDestination = BlendFactor::Zero;
    TriangleFace culling = TriangleFace::None;
    int indexBuffer = 0;
    int firstIndex = 0;
    int numTriangles = 0;
    std::vector<RecordedVertex> vertices; // 3 per triangle, in index order (empty when not runnable)
    std::vector<std::string> problems;    // empty when a GPU would draw it as meant
    long long ordinal = 0;                // RenderContext::drawsMade() before this draw

    std::array<float, 4> vc(int reg) const;
    std::array<float, 4> fc(int reg) const;
};

// One draw as the GPU would have been given it: `draws` logical draws from `firstDraw` (their
// DrawRecord::ordinal), or one draw that could not be batched (`batched` false).
struct BatchRecord {
    long long frame = 0;
    bool batched = true;
    int program = 0;
    long long firstDraw = 0;
    int draws = 0;
    int vertices = 0;
    int triangles = 0;
    int floatsPerVertex = 0;
    std::vector<float> vertexData;      // vertices * floatsPerVertex, as the GPU would read them
    std::vector<std::uint16_t> indices; // 3 per triangle
};

class RecordingContext final : public RenderContext {
  public:
    RecordingContext();
    ~RecordingContext() override;

    std::shared_ptr<VertexBuffer> createVertexBuffer(int numVertices, int data32PerVertex) override;
    std::shared_ptr<IndexBuffer> createIndexBuffer(int numIndices) override;
    std::shared_ptr<Texture> createTexture(int width, int height) override;
    std::shared_ptr<Program> createProgram() override;

    // Every call in order, one line each ("setProgram 3", "drawTriangles 2 0 2", "present", ...).
    const std::vector<std::string>& calls() const { return calls_; }
    const std::vector<DrawRecord>& draws() const { return draws_; }
    // The GPU's draws, in order (kept within the same limit as draws()).
    const std::vector<BatchRecord>& batches() const { return batches_; }
    // Problems outside draws (uploads to dead buffers, bad sizes, ...).
    const std::vector<std::string>& problems() const { return problems_; }
    // Problems of every draw and outside draws, each once, in order.
    std::vector<std::string> allProblems() const;
    void clearLog();
    // At most this many draws (and ten times as many call lines) are kept; past it the older half
    // is dropped, so long runs on the recording context do not eat the memory.
    void setRecordLimit(std::size_t draws) { recordLimit_ = draws < 2 ? 2 : draws; }
    // Turns off keeping the call list and the draws (for benchmarks); counters still run.
    void setRecording(bool on) { recording_ = on; }

    // The id a resource of this context has in the records (0 for none or a foreign one).
    static int idOf(const Resource* resource);
    int resourcesCreated() const { return nextId_ - 1; }
    int resourcesAlive() const;
    // GPU objects freed so far, one by one or all at once by dispose().
    int gpuFrees() const { return *frees_; }

    std::array<double, 4> clearColour() const { return clearColour_; }

  protected:
    std::string doDriverInfo() const override { return "Recording"; }
    void doDispose() override;
    void doConfigureBackBuffer(int width, int height, bool antiAlias, bool depthAndStencil) override;
    void doSetProgram(const std::shared_ptr<Program>& program) override;
    void doSetProgramConstants(ProgramType type, int firstRegister, int numRegisters) override;
    void doSetVertexBufferAt(int index) override;
    void doSetTextureAt(int sampler) override;
    void doSetBlendFactors() override;
    void doSetCulling() override;
    void doClear(double red, double green, double blue, double alpha) override;
    void noteDraw(const std::shared_ptr<IndexBuffer>& indices, int firstIndex, int numTriangles) override;
    void doDrawTriangles(const std::shared_ptr<IndexBuffer>& indices, int firstIndex,
                         int numTriangles) override;
    void doDrawBatch(const Batch& batch) override;
    void doPresent() override;
    // A picture of the back buffer filled with the last clear colour (nothing is rasterised).
    PixelImage doReadBackBuffer() override;

  private:
    void log(std::string line);
    void flag(std::string problem);
    void keep(const BatchRecord& batch);

    bool recording_ = true;
    std::size_t recordLimit_ = 20000;
    int vcHigh_ = 0, fcHigh_ = 0; // highest register set, plus one
    int nextId_ = 1;
    std::vector<std::string> calls_;
    std::vector<DrawRecord> draws_;
    std::vector<BatchRecord> batches_;
    std::vector<std::string> problems_;
    std::vector<std::weak_ptr<Resource>> made_;
    std::shared_ptr<int> frees_ = std::make_shared<int>(0);

    std::array<double, 4> clearColour_{0, 0, 0, 1};
    bool cleared_ = false;
};

} // namespace platform
