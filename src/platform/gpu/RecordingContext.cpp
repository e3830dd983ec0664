// Sections: recorded resources · the log and its problems · resources · state · drawing.
#include "platform/gpu/RecordingContext.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace platform {
// ---------------------------------------------------------------- recorded resources

namespace {

// Turns a factor into the word used in the call log, as in "setBlendFactors One Zero". The switch
// has no default, so a compiler can warn when an enumerator has no case.
const char* blendName(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero:
        return "Zero";
    case BlendFactor::One:
        return "One";
    case BlendFactor::SourceAlpha:
        return "SourceAlpha";
    case BlendFactor::OneMinusSourceAlpha:
        return "OneMinusSourceAlpha";
    case BlendFactor::DestinationAlpha:
        return "DestinationAlpha";
    case BlendFactor::OneMinusDestinationAlpha:
        return "OneMinusDestinationAlpha";
    case BlendFactor::SourceColor:
        return "SourceColor";
    case BlendFactor::OneMinusSourceColor:
        return "OneMinusSourceColor";
    case BlendFactor::DestinationColor:
        return "DestinationColor";
    case BlendFactor::OneMinusDestinationColor:
        return "OneMinusDestinationColor";
    }
    // Reached when the value matches no enumerator, for instance after a cast from an integer.
    return "?";
}

// Works like blendName, for the setCulling line of the log.
const char* faceName(TriangleFace f) {
    switch (f) {
    case TriangleFace::None:
        return "None";
    case TriangleFace::Front:
        return "Front";
    case TriangleFace::Back:
        return "Back";
    case TriangleFace::FrontAndBack:
        return "FrontAndBack";
    }
    return "?";
}

// Every recorded resource keeps an id and what was uploaded into it.
struct Recorded {
    // Stays 0 until a create method numbers the resource. Numbering starts at 1, so 0 is free to
    // mean "none" in the records.
    int id = 0;
    // Set by the first upload that gets through, even one that covers part of a buffer. noteDraw
    // reads it to report index buffers, textures and programs that were never given content.
    bool filled = false;
    std::shared_ptr<int> frees; // the context's count of freed GPU objects
};

// Keeps the vertices in ordinary memory so that noteDraw can run the vertex program on them. The
// array gets its full size, filled with zeros, at construction, so reading a vertex that was not
// uploaded gives zeros.
class RecVertexBuffer final : public VertexBuffer, public Recorded {
  public:
    RecVertexBuffer(const void* o, std::shared_ptr<bool> a, int n, int per,
                    std::vector<std::string>* problems)
        : VertexBuffer(o, std::move(a), n, per), data(static_cast<std::size_t>(n) * per, 0.0f),
          problems_(problems) {}
    // Bad ranges throw before anything is stored. With 4 vertices, an upload of 2 starting at
    // vertex 3 fails because 3 + 2 > 4. The source may be longer than needed; the surplus is
    // ignored.
    void uploadFromVector(std::span<const float> src, int startVertex, int numVertices) override {
        if (startVertex < 0 || numVertices < 0 || startVertex + numVertices > this->numVertices() ||
            src.size() < static_cast<std::size_t>(numVertices) * data32PerVertex())
            throw std::invalid_argument("vertex upload of " + std::to_string(numVertices) + " vertices at " +
                                        std::to_string(startVertex) + " does not fit");
        // A dead buffer is a recorded problem and not an exception, so the caller runs on and the
        // test finds it in problems(). The range check comes first and throws for dead buffers
        // too.
        if (!alive()) {
            problems_->push_back("upload into dead vertex buffer " + std::to_string(id));
            return;
        }
        // Vertex counts become float counts here: 3 vertices of 5 floats starting at vertex 2 fill
        // data[10] to data[24].
        std::copy_n(src.begin(), static_cast<std::size_t>(numVertices) * data32PerVertex(),
                    data.begin() + static_cast<std::ptrdiff_t>(startVertex) * data32PerVertex());
        filled = true;
    }
    std::span<const float> contents() const override { return data; }
    std::vector<float> data;

  protected:
    // The counter is shared with the context, so it remains valid for a resource that outlives the
    // context.
    void release() override { ++*frees; }

  private:
    // Points at the context's own problems_ list; the buffer does not own it.
    std::vector<std::string>* problems_;
};

// The same scheme as RecVertexBuffer, with one 16-bit value per element, so offsets and counts
// need no scaling.
class RecIndexBuffer final : public IndexBuffer, public Recorded {
  public:
    RecIndexBuffer(const void* o, std::shared_ptr<bool> a, int n, std::vector<std::string>* problems)
        : IndexBuffer(o, std::move(a), n), data(static_cast<std::size_t>(n), 0), problems_(problems) {}
    void uploadFromVector(std::span<const std::uint16_t> src, int startOffset, int count) override {
        if (startOffset < 0 || count < 0 || startOffset + count > numIndices() ||
            src.size() < static_cast<std::size_t>(count))
            throw std::invalid_argument("index upload of " + std::to_string(count) + " indices at " +
                                        std::to_string(startOffset) + " does not fit");
        if (!alive()) {
            problems_->push_back("upload into dead index buffer " + std::to_string(id));
            return;
        }
        std::copy_n(src.begin(), count, data.begin() + startOffset);
        filled = true;
    }
    std::span<const std::uint16_t> contents() const override { return data; }
    std::vector<std::uint16_t> data;

  protected:
    void release() override { ++*frees; }

  private:
    std::vector<std::string>* problems_;
};

class RecTexture final : public Texture, public Recorded {
  public:
    RecTexture(const void* o, std::shared_ptr<bool> a, int w, int h, std::vector<std::string>* problems)
        : Texture(o, std::move(a), w, h), problems_(problems) {}
    // The stride counts pixels, not bytes, and 0 means the rows are packed tightly. A null pointer
    // or a stride shorter than the width throws before the alive check.
    void uploadFromPixels(const std::uint32_t* px, int stride) override {
        if (!px) throw std::invalid_argument("texture upload without pixels");
        if (stride == 0) stride = width();
        if (stride < width()) throw std::invalid_argument("texture row stride is shorter than a row");
        if (!alive()) {
            problems_->push_back("upload into dead texture " + std::to_string(id));
            return;
        }
        // Must come before the pixels change: draws already made but still waiting in a batch were
        // meant to see the old picture.
        flushOwner();
        // Rows are stored without padding. With width 3 and stride 5, row 1 is read from px + 5
        // and lands at pixels[3].
        pixels.resize(static_cast<std::size_t>(width()) * height());
        for (int y = 0; y < height(); ++y)
            std::copy_n(px + static_cast<std::size_t>(y) * stride, width(),
                        pixels.begin() + static_cast<std::ptrdiff_t>(y) * width());
        filled = true;
    }
    std::vector<std::uint32_t> pixels;

  protected:
    void release() override { ++*frees; }

  private:
    std::vector<std::string>* problems_;
};

class RecProgram final : public Program, public Recorded {
  public:
    RecProgram(const void* o, std::shared_ptr<bool> a) : Program(o, std::move(a)) {}
    // checkLink returns an empty string when the two shaders fit together. Otherwise its text is
    // thrown before anything is assigned, so a failed upload leaves the earlier shaders in place.
    void doUpload(const AssembledShader& v, const AssembledShader& f) override {
        if (auto why = ShaderAssembler::checkLink(v, f); !why.empty()) throw std::runtime_error(why);
        vertex = v;
        fragment = f;
        filled = true;
    }
    AssembledShader vertex, fragment;

  protected:
    void release() override { ++*frees; }
};

// Resource and Recorded are separate bases, so the way from one to the other goes through the
// concrete class. A new recorded resource type needs a line here, or its id will read as 0. This
// tests the type, not the owner; owns() is the check for that.
const Recorded* recorded(const Resource* r) {
    if (!r) return nullptr;
    if (auto p = dynamic_cast<const RecVertexBuffer*>(r)) return p;
    if (auto p = dynamic_cast<const RecIndexBuffer*>(r)) return p;
    if (auto p = dynamic_cast<const RecTexture*>(r)) return p;
    if (auto p = dynamic_cast<const RecProgram*>(r)) return p;
    return nullptr;
}

using Vec4 = std::array<float, 4>;

// Runs a vertex program on one vertex. Returns false for code it cannot run here.
bool runVertex(const AssembledShader& s, const std::array<Vec4, kVertexAttributes>& va, const float* vc,
               RecordedVertex& out) {
    // Temporaries start at zero for each vertex, so nothing carries over from the vertex before.
    std::array<Vec4, 8> vt{};
    Vec4 op{};
    // Fetches an operand as four floats, with the swizzle applied. The row parameter serves m44,
    // whose matrix spans four constant registers; rows 1 to 3 are returned as stored. Register
    // files without a case read as zeros.
    auto read = [&](const Operand& o, int row = 0) -> Vec4 {
        Vec4 raw{};
        switch (o.file) {
        case RegisterFile::Attribute:
            raw = va[o.index];
            break;
        case RegisterFile::Constant:
            // Constants are a flat array with 4 floats per register, so index 4 with row 2 reads
            // floats 24 to 27.
            std::copy_n(vc + 4 * (o.index + row), 4, raw.begin());
            break;
        case RegisterFile::Temporary:
            raw = vt[o.index];
            break;
        default:
            break;
        }
        if (row) return raw;
        // Each result component picks its source by number: swizzle 1,1,3,0 on (5, 6, 7, 8) gives
        // (6, 6, 8, 5).
        Vec4 r;
        for (int c = 0; c < 4; ++c)
            r[c] = raw[o.swizzle[c]];
        return r;
    };
    for (const auto& ins : s.code) {
        Vec4 a = read(ins.source[0]), b{}, r{};
        // For one-source instructions b stays zero and is ignored. The matrix of m44 is left out
        // here because its case reads it row by row.
        if (ins.sourceCount > 1 && ins.opcode != Opcode::M44) b = read(ins.source[1]);
        auto each = [&](auto fn) {
            for (int c = 0; c < 4; ++c)
                r[c] = fn(a[c], b[c]);
        };
        switch (ins.opcode) {
        case Opcode::Mov:
            r = a;
            break;
        case Opcode::Add:
            each([](float x, float y) { return x + y; });
            break;
        case Opcode::Sub:
            each([](float x, float y) { return x - y; });
            break;
        case Opcode::Mul:
            each([](float x, float y) { return x * y; });
            break;
        case Opcode::Div:
            each([](float x, float y) { return x / y; });
            break;
        case Opcode::Min:
            each([](float x, float y) { return std::min(x, y); });
            break;
        case Opcode::Max:
            each([](float x, float y) { return std::max(x, y); });
            break;
        case Opcode::Neg:
            each([](float x, float) { return -x; });
            break;
        case Opcode::Abs:
            each([](float x, float) { return std::fabs(x); });
            break;
        case Opcode::Sat:
            each([](float x, float) { return std::clamp(x, 0.0f, 1.0f); });
            break;
        case Opcode::Rcp:
            each([](float x, float) { return 1.0f / x; });
            break;
        case Opcode::Frc:
            each([](float x, float) { return x - std::floor(x); });
            break;
        case Opcode::Sqt:
            each([](float x, float) { return std::sqrt(x); });
            break;
        case Opcode::Rsq:
            each([](float x, float) { return 1.0f / std::sqrt(x); });
            break;
        // A dot product gives one number, copied into all four components so that the write mask
        // can place it in whichever is wanted.
        case Opcode::Dp3:
            r.fill(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
            break;
        case Opcode::Dp4:
            r.fill(a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]);
            break;
        case Opcode::M44:
            // Each result component is the dot product of the vector with one matrix row. For a =
            // (2, 3, 0, 1) and a first row of (1, 0, 0, 10), x becomes 2 + 10 = 12, so translation
            // sits in the fourth column.
            for (int row = 0; row < 4; ++row) {
                Vec4 m = read(ins.source[1], row);
                r[row] = a[0] * m[0] + a[1] * m[1] + a[2] * m[2] + a[3] * m[3];
            }
            break;
        // Texture sampling is not emulated. Returning false makes noteDraw leave the draw's
        // vertices empty without listing a problem.
        case Opcode::Tex:
            return false;
        }
        // Picks the register to write. The result is already complete in r, so an instruction may
        // read and write the same register.
        Vec4* d = nullptr;
        switch (ins.dest.file) {
        case RegisterFile::Temporary:
            d = &vt[ins.dest.index];
            break;
        case RegisterFile::Varying:
            d = &out.varyings[ins.dest.index];
            break;
        case RegisterFile::Output:
            d = &op;
            break;
        default:
            return false;
        }
        // Bit c of the mask enables component c: mask 5 writes x and z and leaves y and w as they
        // were.
        for (int c = 0; c < 4; ++c)
            if (ins.dest.mask & (1u << c)) (*d)[c] = r[c];
    }
    // Varyings were written straight into out, but the position is copied at the end. After a
    // false return out may be half filled and must be dropped. Components of op that the program
    // never writes are 0.
    out.position = op;
    return true;
}

} // namespace

namespace {

// Registers outside the file read as zeros. With 8 floats stored, register 1 fits (4 + 4 <= 8) but
// register 2 does not (8 + 4 > 8).
std::array<float, 4> registerOf(const std::vector<float>& file, int reg) {
    std::array<float, 4> r{};
    if (reg >= 0 && static_cast<std::size_t>(reg) * 4 + 4 <= file.size())
        std::copy_n(file.begin() + 4 * reg, 4, r.begin());
    return r;
}

} // namespace

// ---------------------------------------------------------------- the log and its problems

std::array<float, 4> DrawRecord::vc(int reg) const {
    // Reads the copy taken at the draw, so constants set afterwards do not show up here.
    return registerOf(vertexConstants, reg);
}
std::array<float, 4> DrawRecord::fc(int reg) const {
    return registerOf(fragmentConstants, reg);
}

RecordingContext::RecordingContext() = default;
RecordingContext::~RecordingContext() = default;

// Static, so it can name a resource without a context at hand. Null gives 0.
int RecordingContext::idOf(const Resource* resource) {
    const Recorded* r = recorded(resource);
    return r ? r->id : 0;
}

int RecordingContext::resourcesAlive() const {
    int n = 0;
    // The list holds weak pointers, so a destroyed resource fails to lock and is skipped. One that
    // still exists but was disposed fails alive().
    for (const auto& w : made_)
        if (auto r = w.lock(); r && r->alive()) ++n;
    return n;
}

void RecordingContext::log(std::string line) {
    if (!recording_) return;
    // Dropping half at once keeps the cost of shifting the vector rare. At the default limit of
    // 20000 draws, the 200000th stored line makes the next call drop the oldest 100000.
    if (calls_.size() >= recordLimit_ * 10)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(calls_.size() / 2));
    calls_.push_back(std::move(line));
}

// Does nothing while recording is off. Uploads into dead resources bypass this method and are
// noted even then.
void RecordingContext::flag(std::string problem) {
    if (recording_) problems_.push_back(std::move(problem));
}

// Problems from outside draws come first, then those of each kept draw in draw order. A draw's
// problem is added when the same text is not in the list yet, so a fault repeated over many frames
// shows once. Draws already dropped by the limit no longer contribute.
std::vector<std::string> RecordingContext::allProblems() const {
    std::vector<std::string> all = problems_;
    for (const auto& d : draws_)
        for (const auto& p : d.problems)
            if (std::find(all.begin(), all.end(), p) == all.end()) all.push_back(p);
    return all;
}

// Empties the records and nothing else. Ids, the count of frees, the constant high marks and the
// current clear state carry on, so a test can clear the log in the middle of a frame.
void RecordingContext::clearLog() {
    calls_.clear();
    draws_.clear();
    batches_.clear();
    problems_.clear();
}

// ---------------------------------------------------------------- resources

void RecordingContext::doConfigureBackBuffer(int width, int height, bool antiAlias, bool depthAndStencil) {
    log("configureBackBuffer " + std::to_string(width) + " " + std::to_string(height) + " " +
        (antiAlias ? "1" : "0") + " " + (depthAndStencil ? "1" : "0"));
}

std::shared_ptr<VertexBuffer> RecordingContext::createVertexBuffer(int numVertices, int data32PerVertex) {
    // Both checks throw before an id is taken, so a refused request leaves no gap and does not
    // count in resourcesCreated().
    requireAlive();
    checkVertexBufferSize(numVertices, data32PerVertex);
    auto b = std::make_shared<RecVertexBuffer>(self(), aliveFlag(), numVertices, data32PerVertex, &problems_);
    // One sequence serves all four resource types: a vertex buffer and then a texture get 1 and 2,
    // so an id in the log is unambiguous within a context.
    b->id = nextId_++;
    b->frees = frees_;
    // Held weakly, so the context can count its resources without keeping them alive.
    made_.push_back(b);
    log("createVertexBuffer " + std::to_string(numVertices) + " " + std::to_string(data32PerVertex) + " -> " +
        std::to_string(b->id));
    return b;
}

std::shared_ptr<IndexBuffer> RecordingContext::createIndexBuffer(int numIndices) {
    requireAlive();
    checkIndexBufferSize(numIndices);
    auto b = std::make_shared<RecIndexBuffer>(self(), aliveFlag(), numIndices, &problems_);
    b->id = nextId_++;
    b->frees = frees_;
    made_.push_back(b);
    log("createIndexBuffer " + std::to_string(numIndices) + " -> " + std::to_string(b->id));
    return b;
}

std::shared_ptr<Texture> RecordingContext::createTexture(int width, int height) {
    requireAlive();
    checkTextureSize(width, height);
    auto t = std::make_shared<RecTexture>(self(), aliveFlag(), width, height, &problems_);
    t->id = nextId_++;
    t->frees = frees_;
    made_.push_back(t);
    log("createTexture " + std::to_string(width) + " " + std::to_string(height) + " -> " +
        std::to_string(t->id));
    return t;
}

// A new program has no shaders yet; drawing with it before an upload is reported by noteDraw.
std::shared_ptr<Program> RecordingContext::createProgram() {
    requireAlive();
    auto p = std::make_shared<RecProgram>(self(), aliveFlag());
    p->id = nextId_++;
    p->frees = frees_;
    made_.push_back(p);
    log("createProgram -> " + std::to_string(p->id));
    return p;
}

// ---------------------------------------------------------------- state

void RecordingContext::doDispose() {
    log("dispose");
    // Counts one free for each resource still alive, as if the context released them together.
    // Their alive flag must still be true at this point, or none would be counted.
    for (const auto& w : made_)
        if (auto r = w.lock(); r && r->alive()) ++*frees_;
}

void RecordingContext::doSetProgram(const std::shared_ptr<Program>& program) {
    // recording_ is tested here as well as in log() so that benchmarks skip building the string.
    if (recording_) log("setProgram " + std::to_string(idOf(program.get())));
    // Null is accepted as unbinding the program. It becomes a problem when something is drawn in
    // that state.
    if (program && !owns(program.get())) flag("setProgram with a dead or foreign program");
}

void RecordingContext::doSetProgramConstants(ProgramType type, int firstRegister, int numRegisters) {
    if (recording_) {
        std::ostringstream line;
        line << "setProgramConstants " << (type == ProgramType::Vertex ? "vertex " : "fragment ")
             << firstRegister << " " << numRegisters;
        log(line.str());
    }
    // The high mark tells noteDraw how many registers to copy: setting 4 registers from register 4
    // raises it to 8, which is 32 floats. It moves even while recording is off, so draws recorded
    // later still include those constants.
    int& high = type == ProgramType::Vertex ? vcHigh_ : fcHigh_;
    high = std::max(high, firstRegister + numRegisters);
}

void RecordingContext::doSetVertexBufferAt(int index) {
    // The binding is read back from the base class, so it must already be stored when this hook
    // runs.
    const AttributeState& a = attributeAt(index);
    if (recording_)
        log("setVertexBufferAt " + std::to_string(index) + " " + std::to_string(idOf(a.buffer.get())) + " " +
            std::to_string(a.offset) + " " + std::to_string(static_cast<int>(a.format)));
    if (a.buffer && !owns(a.buffer.get())) flag("setVertexBufferAt with a dead or foreign vertex buffer");
    // The numeric value of a format is used as its count of floats. In a vertex of 5 floats, 3
    // floats from offset 3 would need 6 and are flagged. noteDraw checks the upper end again for
    // attributes the program reads.
    if (a.buffer && (a.offset < 0 || a.offset + static_cast<int>(a.format) > a.buffer->data32PerVertex()))
        flag("attribute " + std::to_string(index) + " reads past the end of a vertex");
}

void RecordingContext::doSetTextureAt(int sampler) {
    const std::shared_ptr<Texture>& texture = textureAt(sampler);
    if (recording_)
        log("setTextureAt " + std::to_string(sampler) + " " + std::to_string(idOf(texture.get())));
    if (texture && !owns(texture.get())) flag("setTextureAt with a dead or foreign texture");
}

void RecordingContext::doSetBlendFactors() {
    log(std::string("setBlendFactors ") + blendName(blendSource()) + " " + blendName(blendDestination()));
}

void RecordingContext::doSetCulling() {
    log(std::string("setCulling ") + faceName(culling()));
}

void RecordingContext::doClear(double red, double green, double blue, double alpha) {
    // A stream prints short numbers such as "clear 0 0 0 1", where std::to_string would write six
    // decimals.
    std::ostringstream line;
    line << "clear " << red << " " << green << " " << blue << " " << alpha;
    log(line.str());
    // Kept even while recording is off, since doReadBackBuffer and the check for a missing clear
    // depend on it.
    clearColour_ = {red, green, blue, alpha};
    cleared_ = true;
}

// ---------------------------------------------------------------- drawing

void RecordingContext::doDrawTriangles(const std::shared_ptr<IndexBuffer>&, int, int numTriangles) {
    // Records a draw that was not batched as a batch of one. Its vertex and index copies stay
    // empty; the matching DrawRecord holds the details.
    if (!recording_) return;
    BatchRecord b;
    b.frame = presentedFrames();
    b.batched = false;
    b.program = idOf(currentProgram().get());
    b.firstDraw = drawsMade();
    b.draws = 1;
    b.triangles = numTriangles;
    keep(b);
}

// Copies the gathered geometry, so the record stays valid after the batch storage is reused. Just
// the first vertexCount vertices and indexCount indices are taken; 12 indices make 4 triangles.
void RecordingContext::doDrawBatch(const Batch& batch) {
    if (!recording_) return;
    BatchRecord b;
    b.frame = presentedFrames();
    b.program = idOf(batch.program.get());
    b.firstDraw = batch.firstDraw;
    b.draws = batch.draws;
    b.vertices = batch.vertexCount;
    b.triangles = batch.indexCount / 3;
    b.floatsPerVertex = batch.floatsPerVertex;
    b.vertexData.assign(batch.vertices.begin(),
                        batch.vertices.begin() +
                            static_cast<std::ptrdiff_t>(batch.vertexCount) * batch.floatsPerVertex);
    b.indices.assign(batch.indices.begin(), batch.indices.begin() + batch.indexCount);
    keep(b);
}

void RecordingContext::keep(const BatchRecord& b) {
    // Dropping half requires a limit of at least 2, which setRecordLimit ensures: at 2, one record
    // goes, while at 1 the half would round down to 0 and the list would keep growing.
    if (batches_.size() >= recordLimit_)
        batches_.erase(batches_.begin(), batches_.begin() + static_cast<std::ptrdiff_t>(batches_.size() / 2));
    batches_.push_back(b);
}

// Copies the full state into a DrawRecord, lists what is wrong with it, then runs the vertex
// program if its inputs are usable. Problems are collected and not thrown, so one draw can report
// several and is stored either way.
void RecordingContext::noteDraw(const std::shared_ptr<IndexBuffer>& indices, int firstIndex,
                                int numTriangles) {
    if (!recording_) return;
    log("drawTriangles " + std::to_string(idOf(indices.get())) + " " + std::to_string(firstIndex) + " " +
        std::to_string(numTriangles));
    DrawRecord d;
    d.frame = presentedFrames();
    d.ordinal = drawsMade();
    d.program = idOf(currentProgram().get());
    d.vertexConstants.assign(vertexConstants(), vertexConstants() + 4 * vcHigh_);
    d.fragmentConstants.assign(fragmentConstants(), fragmentConstants() + 4 * fcHigh_);
    for (int i = 0; i < kSamplers; ++i)
        d.textures[i] = idOf(textureAt(i).get());
    for (int i = 0; i < kVertexAttributes; ++i) {
        const AttributeState& a = attributeAt(i);
        d.attributes[i] = AttributeBinding{idOf(a.buffer.get()), a.offset, a.format};
    }
    d.blendSource = blendSource();
    d.blendDestination = blendDestination();
    d.culling = culling();
    d.indexBuffer = idOf(indices.get());
    d.firstIndex = firstIndex;
    d.numTriangles = numTriangles;

    auto& problems = d.problems;
    // The cast gives null both for a missing buffer and for one of another context type, so the
    // two share a message.
    auto* ib = dynamic_cast<RecIndexBuffer*>(indices.get());
    if (!ib || !owns(ib))
        problems.push_back("draw with a dead or foreign index buffer");
    else if (!ib->filled)
        problems.push_back("draw with an index buffer that was never filled");
    // doPresent resets the flag, so each frame needs its own clear before the first draw.
    if (!cleared_) problems.push_back("draw before the back buffer was cleared this frame");

    // After a problem here prog is null, which skips the attribute and sampler checks: without
    // usable shaders there is no telling what they read.
    auto* prog = dynamic_cast<RecProgram*>(currentProgram().get());
    if (!prog) {
        problems.push_back("draw without a program");
    } else if (!owns(prog)) {
        problems.push_back("draw with a dead or foreign program");
        prog = nullptr;
    } else if (!prog->filled) {
        problems.push_back("draw with a program that was never uploaded");
        prog = nullptr;
    }

    // An entry ends up non-null when the program reads that attribute and its buffer is bound,
    // owned and long enough per vertex. The loops below rely on this.
    std::array<RecVertexBuffer*, kVertexAttributes> vb{};
    if (prog) {
        for (int i = 0; i < kVertexAttributes; ++i) {
            // Bit i stands for attribute i: a value of 5 means va0 and va2 are read. Bindings the
            // program does not read are ignored.
            if (!(prog->vertex.attributesRead & (1u << i))) continue;
            vb[i] = dynamic_cast<RecVertexBuffer*>(attributeAt(i).buffer.get());
            if (!vb[i])
                problems.push_back("program reads va" + std::to_string(i) + ", which has no vertex buffer");
            else if (!owns(vb[i]))
                problems.push_back("va" + std::to_string(i) + " is bound to a dead vertex buffer"),
                    vb[i] = nullptr;
            else if (attributeAt(i).offset + static_cast<int>(attributeAt(i).format) >
                     vb[i]->data32PerVertex())
                problems.push_back("va" + std::to_string(i) + " reads past the end of a vertex"),
                    vb[i] = nullptr;
        }
        // Sampler problems are listed but do not stop the vertex program, which needs no textures.
        for (int i = 0; i < kSamplers; ++i) {
            if (!(prog->fragment.samplersUsed & (1u << i))) continue;
            auto* t = dynamic_cast<RecTexture*>(textureAt(i).get());
            if (!t)
                problems.push_back("program samples fs" + std::to_string(i) + ", which has no texture");
            else if (!owns(t))
                problems.push_back("fs" + std::to_string(i) + " is bound to a dead texture");
            else if (!t->filled)
                problems.push_back("fs" + std::to_string(i) + " is bound to a texture that was never filled");
        }
    }

    // Run the vertex program over the drawn vertices.
    bool runnable = prog && ib && owns(ib);
    // One attribute that is read but unusable is enough to skip the run, leaving vertices empty.
    // An index buffer that was never filled does not stop it; its indices read as 0.
    for (int i = 0; i < kVertexAttributes && runnable; ++i)
        if (prog->vertex.attributesRead & (1u << i) && !vb[i]) runnable = false;
    if (runnable) {
        d.vertices.reserve(static_cast<std::size_t>(numTriangles) * 3);
        for (int k = 0; k < numTriangles * 3; ++k) {
            // With firstIndex 6 and 2 triangles this walks indices 6 to 11. The range is not
            // tested here, so firstIndex + 3 * numTriangles must fit the index buffer on entry.
            const int index = ib->data[static_cast<std::size_t>(firstIndex + k)];
            std::array<Vec4, kVertexAttributes> va{};
            bool inside = true;
            for (int i = 0; i < kVertexAttributes; ++i) {
                if (!vb[i]) continue;
                // Indices are unsigned 16-bit values, so the upper bound is the one to test.
                // Buffers may differ in length, hence the check for each attribute.
                if (index >= vb[i]->numVertices()) {
                    inside = false;
                    break;
                }
                // Components the format does not supply keep these defaults: a two-float position
                // (3, 4) becomes (3, 4, 0, 1), and the 1 in w lets a matrix translate it.
                Vec4 a{0, 0, 0, 1};
                // Index 2 with 5 floats per vertex and offset 3 starts at float 2 * 5 + 3 = 13.
                const float* src = vb[i]->data.data() +
                                   static_cast<std::size_t>(index) * vb[i]->data32PerVertex() +
                                   attributeAt(i).offset;
                std::copy_n(src, static_cast<int>(attributeAt(i).format), a.begin());
                va[i] = a;
            }
            // The first bad index ends the run and discards the vertices computed so far, so the
            // list is either complete or empty.
            if (!inside) {
                problems.push_back("index " + std::to_string(index) + " is past the end of a vertex buffer");
                d.vertices.clear();
                break;
            }
            RecordedVertex out;
            if (!runVertex(prog->vertex, va, vertexConstants(), out)) {
                d.vertices.clear();
                break;
            }
            d.vertices.push_back(out);
        }
    }
    // Trimming moves the remaining records, so references into draws() must not be held across a
    // draw.
    if (draws_.size() >= recordLimit_)
        draws_.erase(draws_.begin(), draws_.begin() + static_cast<std::ptrdiff_t>(draws_.size() / 2));
    draws_.push_back(std::move(d));
}

void RecordingContext::doPresent() {
    log("present");
    cleared_ = false;
}

PixelImage RecordingContext::doReadBackBuffer() {
    PixelImage img;
    img.width = backBufferWidth_;
    img.height = backBufferHeight_;
    auto channel = [](double v) {
        // Clamped before scaling, so a clear value outside 0 to 1 cannot spill into the
        // neighbouring channel.
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    const double a = clearColour_[3];
    const std::uint32_t px = channel(a) << 24 | channel(clearColour_[0] * a) << 16 |
                             channel(clearColour_[1] * a) << 8 | channel(clearColour_[2] * a);
    img.pixels.assign(static_cast<std::size_t>(img.width) * img.height, px);
    return img;
}

} // namespace platform
