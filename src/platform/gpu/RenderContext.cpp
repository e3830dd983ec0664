// The parts of the render context every back end shares: the argument checks, the state as set,
// the counters, and the batching of consecutive draws (see RenderContext.h).
//
// ---- sections
//   resources      Resource, Program (layout and per-draw registers)
//   context        life, checks, state setters
//   batching       which draws join, gathering their vertices, issuing the batch
//   frames         clear, present, reading back
#include "platform/RenderContext.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/ShaderAssembler.h"

namespace platform {

// ---- resources

void Resource::dispose() {
    // Once the resource is dead, by an earlier call or because its context has gone, release() is
    // not run; only the flag is settled.
    if (!alive()) {
        alive_ = false;
        return;
    }
    // Waiting draws may still use this resource, so they are issued first. It has to happen while
    // alive_ is true, because flushOwner does nothing for a dead resource.
    flushOwner();
    alive_ = false;
    release();
}

void Resource::flushOwner() const {
    // A live resource's owner exists (it kills the flag when it goes), and made it as itself.
    if (alive()) const_cast<RenderContext*>(static_cast<const RenderContext*>(owner_))->flush();
}

// The waiting batch was gathered with the old layout, so it is issued before the shaders change.
// The layout is then taken from the new pair and the per-draw registers are fitted to it again.
void Program::upload(const AssembledShader& vertex, const AssembledShader& fragment) {
    flushOwner();
    doUpload(vertex, fragment);
    // A dead program keeps its old layout, so it is never marked as uploaded here.
    if (!alive()) return;
    layout_.uploaded = true;
    layout_.attributes = vertex.attributesRead;
    // A varying takes a slot as soon as either stage touches it, hence the union.
    layout_.varyings = vertex.varyingsWritten | fragment.varyingsRead;
    layout_.samplers = fragment.samplersUsed;
    layout_.vertexConstants = vertex.constantRegistersUsed;
    layout_.fragmentConstants = fragment.constantRegistersUsed;
    fitBatchRegisters();
}

void Program::setBatchRegisters(BatchRegisters registers) {
    // The wish is kept apart from what fits, so that a later upload can fit it again to another
    // layout. A batch already started has its own copy of the registers and does not notice the
    // change.
    wanted_ = registers;
    fitBatchRegisters();
}

// Turns the wanted registers into those that can really travel with each vertex. It is all or
// nothing: if the clipped ranges do not fit, the program gets default BatchRegisters.
void Program::fitBatchRegisters() {
    // Only registers the program reads travel with the vertices.
    auto clip = [](int& first, int& count, int used) {
        first = std::max(first, 0);
        // With first 4, count 6 and 7 registers used, the end min(10, 7) leaves count 3. With only
        // 3 used the difference is -1, which becomes 0, and the empty range is moved to 0.
        count = std::max(0, std::min(first + count, used) - first);
        if (count == 0) first = 0;
    };
    BatchRegisters b = wanted_;
    clip(b.vertexFirst, b.vertexCount, layout_.vertexConstants);
    clip(b.fragmentFirst, b.fragmentCount, layout_.fragmentConstants);
    // Counts set bits by clearing the lowest one each round, so 1011 in binary takes three rounds.
    // A fragment register costs an attribute and also a varying, as it must pass through the
    // vertex stage; a vertex register costs only an attribute. Three attributes with four vertex
    // registers and one fragment register thus take 8 attribute slots.
    auto bits = [](unsigned m) {
        int n = 0;
        for (; m; m &= m - 1)
            ++n;
        return n;
    };
    // Every GPU has at least eight attributes and eight varyings; beyond that, keep constants.
    const bool fits = bits(layout_.attributes) + b.vertexCount + b.fragmentCount <= kVertexAttributes &&
                      bits(layout_.varyings) + b.fragmentCount <= kVaryings;
    batch_ = fits ? b : BatchRegisters{};
}

// ---- context

RenderContext::RenderContext() : alive_(std::make_shared<bool>(true)) {}

// Draws still waiting in the batch are not issued here.
RenderContext::~RenderContext() {
    // Back ends free their objects in their own destructors; this only kills the handles.
    *alive_ = false;
}

std::string RenderContext::driverInfo() const {
    return disposed() ? "Disposed" : doDriverInfo();
}

void RenderContext::dispose() {
    if (disposed()) return;
    // Waiting draws are dropped, not issued. Emptying the batch first also means that nothing
    // released further down can find draws to flush.
    batch_ = Batch{};
    doDispose();
    *alive_ = false;
    // The bound objects are let go only after the flag is down, so a resource freed by this finds
    // its owner dead and does not call back into flush.
    program_.reset();
    for (auto& t : textures_)
        t.reset();
    for (auto& a : attributes_)
        a = AttributeState{};
}

// The setters below return quietly on a disposed context; this check is for callers that need an
// exception instead.
void RenderContext::requireAlive() const {
    if (disposed()) throw std::runtime_error("context disposed");
}

void RenderContext::checkVertexBufferSize(int numVertices, int data32PerVertex) {
    // Indices are 16 bits wide, so the last vertex of the largest buffer, number 65534, can still
    // be named by one.
    if (numVertices < 1 || numVertices > 65535 || data32PerVertex < 1 || data32PerVertex > 64)
        throw std::invalid_argument("bad vertex buffer size: " + std::to_string(numVertices) +
                                    " vertices of " + std::to_string(data32PerVertex) + " values");
}

void RenderContext::checkIndexBufferSize(int numIndices) {
    if (numIndices < 1 || numIndices > 524287)
        throw std::invalid_argument("bad index buffer size: " + std::to_string(numIndices));
}

void RenderContext::checkTextureSize(int width, int height) {
    // A power of two has a single bit set: 64 & 63 is 0, while 96 & 95 is 64. Zero would pass the
    // bit test, which is why v >= 1 is asked first.
    auto pot = [](int v) { return v >= 1 && v <= kMaxTextureSize && (v & (v - 1)) == 0; };
    if (!pot(width) || !pot(height))
        throw std::invalid_argument("texture sides must be powers of two up to " +
                                    std::to_string(kMaxTextureSize) + ", not " + std::to_string(width) +
                                    " x " + std::to_string(height));
}

void RenderContext::configureBackBuffer(int width, int height, bool antiAlias, bool depthAndStencil) {
    if (disposed()) return;
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        throw std::invalid_argument("bad back buffer size " + std::to_string(width) + " x " +
                                    std::to_string(height));
    // Waiting draws belong to the old back buffer and must reach it before it is replaced. The
    // size check stands before this, so a refused size leaves batch and fields as they were.
    flush();
    backBufferWidth_ = width;
    backBufferHeight_ = height;
    doConfigureBackBuffer(width, height, antiAlias, depthAndStencil);
}

// A null program is accepted and simply makes batchable refuse. No flush is needed: the batch
// holds its own reference, and joinsBatch compares programs at the next draw. The back end is told
// even when the program is the same; only the counter looks for a change.
void RenderContext::setProgram(const std::shared_ptr<Program>& program) {
    if (disposed()) return;
    if (program != program_) {
        ++frame_.programChanges;
        program_ = program;
    }
    doSetProgram(program);
}

unsigned long long RenderContext::constantsVersion(ProgramType type) const {
    return type == ProgramType::Vertex ? vcVersion_ : fcVersion_;
}

// One stamp per register: the file's version at its last write. A register whose stamp is above a
// version noted earlier has been written since then.
const unsigned long long* RenderContext::constantStamps(ProgramType type) const {
    return type == ProgramType::Vertex ? vcStamp_.data() : fcStamp_.data();
}

void RenderContext::setProgramConstants(ProgramType type, int firstRegister, std::span<const float> data,
                                        int numRegisters) {
    if (disposed()) return;
    const bool vertex = type == ProgramType::Vertex;
    const int limit = vertex ? kVertexConstantRegisters : kFragmentConstantRegisters;
    // A negative count means as many whole registers as the data holds: 10 floats give 2, and the
    // last two floats are ignored.
    if (numRegisters < 0) numRegisters = static_cast<int>(data.size() / 4);
    if (firstRegister < 0 || numRegisters < 0 || firstRegister + numRegisters > limit)
        throw std::invalid_argument("constant registers " + std::to_string(firstRegister) + " to " +
                                    std::to_string(firstRegister + numRegisters - 1) + " are out of range");
    if (static_cast<std::size_t>(numRegisters) * 4 > data.size())
        throw std::invalid_argument("constant data holds fewer than " + std::to_string(numRegisters) +
                                    " registers");
    if (numRegisters == 0) return;
    // This has to come before the copy, because the comparison needs the old values still in the
    // register file, and the waiting draws were made under those values.
    if (batch_.draws > 0 && changesBatchConstants(type, firstRegister, data.data(), numRegisters)) flush();
    float* file = vertex ? vc_.data() : fc_.data();
    std::memcpy(file + 4 * firstRegister, data.data(),
                sizeof(float) * 4 * static_cast<std::size_t>(numRegisters));
    unsigned long long& version = vertex ? vcVersion_ : fcVersion_;
    unsigned long long* stamps = vertex ? vcStamp_.data() : fcStamp_.data();
    // The version rises on each write, even if the values are equal. If a write to registers 4 to
    // 6 brings it to 9, stamps 4, 5 and 6 become 9 and the others keep their older numbers.
    ++version;
    for (int r = firstRegister; r < firstRegister + numRegisters; ++r)
        stamps[r] = version;
    doSetProgramConstants(type, firstRegister, numRegisters);
}

// Offset and format are not checked against the buffer here; batchable does that before vertices
// are read. Waiting draws are not disturbed, since their vertices were copied when they were
// drawn.
void RenderContext::setVertexBufferAt(int index, const std::shared_ptr<VertexBuffer>& buffer,
                                      int bufferOffset, VertexFormat format) {
    if (disposed()) return;
    if (index < 0 || index >= kVertexAttributes)
        throw std::invalid_argument("vertex attribute " + std::to_string(index) + " is out of range");
    AttributeState& a = attributes_[index];
    if (a.buffer != buffer) a.buffer = buffer;
    a.offset = bufferOffset;
    a.format = format;
    doSetVertexBufferAt(index);
}

void RenderContext::setTextureAt(int sampler, const std::shared_ptr<Texture>& texture) {
    if (disposed()) return;
    if (sampler < 0 || sampler >= kSamplers)
        throw std::invalid_argument("sampler " + std::to_string(sampler) + " is out of range");
    if (texture != textures_[sampler]) {
        // Unbinding with null is not counted as a bind. The batch keeps its own texture
        // references, so a change only matters when the next draw is compared in joinsBatch.
        if (texture) ++frame_.textureBinds;
        textures_[sampler] = texture;
    }
    doSetTextureAt(sampler);
}

void RenderContext::setBlendFactors(BlendFactor source, BlendFactor destination) {
    if (disposed()) return;
    // Blend factors and culling are recorded without a flush: the batch remembers those it was
    // started with, and a later draw with others starts a new one.
    blendSource_ = source;
    blendDestination_ = destination;
    doSetBlendFactors();
}

void RenderContext::setCulling(TriangleFace face) {
    if (disposed()) return;
    culling_ = face;
    doSetCulling();
}

void RenderContext::setBatching(bool on) {
    if (on == batching_) return;
    // Draws gathered under the old setting are issued before it changes. With batching_ false,
    // batchable refuses every draw.
    flush();
    batching_ = on;
}

// ---- batching

bool RenderContext::batchable(const IndexBuffer& indices, int firstIndex, int numTriangles, int& lowest,
                              int& highest) const {
    // Checks what appendToBatch will read, so that the copying there needs no checks of its own. A
    // false result is not an error; the draw goes straight to the back end. lowest and highest are
    // written only on success.
    const Program* p = program_.get();
    if (!batching_ || !p || !owns(p) || !p->layout().uploaded || !owns(&indices) || numTriangles <= 0)
        return false;
    const ProgramLayout& layout = p->layout();
    // Becomes the smallest vertex count among the buffers the program reads, capped by the batch
    // limit. An index at or above it would read past some buffer.
    int vertices = kMaxBatchVertices;
    for (int i = 0; i < kVertexAttributes; ++i) {
        if (!(layout.attributes & (1u << i))) continue;
        const AttributeState& a = attributes_[i];
        // The format's value is its number of floats: offset 3 with a two-float format needs at
        // least 5 values per vertex.
        if (!owns(a.buffer.get()) || a.offset < 0 ||
            a.offset + static_cast<int>(a.format) > a.buffer->data32PerVertex())
            return false;
        vertices = std::min(vertices, a.buffer->numVertices());
    }
    for (int s = 0; s < kSamplers; ++s)
        if ((layout.samplers & (1u << s)) && !owns(textures_[s].get())) return false;
    // drawTriangles has already made sure that these indices lie inside the buffer.
    const std::uint16_t* idx = indices.contents().data() + firstIndex;
    // Only the span from the lowest to the highest index is copied later, so a small draw from a
    // large shared buffer stays cheap. Indices 12 to 19 cost 8 vertices.
    int lo = 65535, hi = 0;
    for (int k = 0; k < numTriangles * 3; ++k) {
        lo = std::min(lo, static_cast<int>(idx[k]));
        hi = std::max(hi, static_cast<int>(idx[k]));
    }
    if (hi >= vertices) return false;
    lowest = lo;
    highest = hi;
    return true;
}

// Compares only what cannot differ within one issued batch. Buffers and offsets may differ, since
// vertices are copied, and constants need no test because setProgramConstants has already flushed
// when one that matters changed.
bool RenderContext::joinsBatch(int vertices) const {
    if (batch_.draws == 0 || batch_.program != program_) return false;
    if (batch_.vertexCount + vertices > kMaxBatchVertices) return false;
    if (batch_.blendSource != blendSource_ || batch_.blendDestination != blendDestination_ ||
        batch_.culling != culling_)
        return false;
    const ProgramLayout& layout = program_->layout();
    for (int s = 0; s < kSamplers; ++s)
        if ((layout.samplers & (1u << s)) && batch_.textures[s] != textures_[s]) return false;
    // Formats fix the columns of the gathered vertices, so they must match for each attribute the
    // program reads.
    for (int i = 0; i < kVertexAttributes; ++i)
        if ((layout.attributes & (1u << i)) && batch_.formats[i] != attributes_[i].format) return false;
    return true;
}

// Call only after a flush and after batchable has accepted the draw: the program is used without a
// null check, and the old batch's contents are overwritten.
void RenderContext::startBatch() {
    const ProgramLayout& layout = program_->layout();
    batch_.program = program_;
    // Only textures the program samples are held and later compared; the other slots stay null.
    for (int s = 0; s < kSamplers; ++s)
        batch_.textures[s] = (layout.samplers & (1u << s)) ? textures_[s] : nullptr;
    batch_.blendSource = blendSource_;
    batch_.blendDestination = blendDestination_;
    batch_.culling = culling_;
    batch_.registers = program_->batchRegisters();
    int floats = 0;
    for (int i = 0; i < kVertexAttributes; ++i) {
        batch_.formats[i] = attributes_[i].format;
        if (layout.attributes & (1u << i)) floats += static_cast<int>(attributes_[i].format);
    }
    // Formats of 3 and 2 floats with one vertex and one fragment register give 5 + 4 * 2 = 13
    // floats per vertex.
    batch_.floatsPerVertex = floats + 4 * (batch_.registers.vertexCount + batch_.registers.fragmentCount);
    batch_.vertexCount = 0;
    batch_.indexCount = 0;
    batch_.draws = 0;
    // drawTriangles raises drawsMade_ only at its end, so this is the number of the draw about to
    // be appended.
    batch_.firstDraw = drawsMade_;
}

// Copies the used vertex span into the batch and rewrites the indices to match. It relies on
// batchable for valid ranges and on joinsBatch or startBatch for room and a matching layout.
void RenderContext::appendToBatch(const IndexBuffer& indices, int firstIndex, int numTriangles, int lowest,
                                  int highest) {
    const ProgramLayout& layout = program_->layout();
    const int count = highest - lowest + 1;
    const int per = batch_.floatsPerVertex;
    const std::size_t needVertices = static_cast<std::size_t>(batch_.vertexCount + count) * per;
    // The vectors grow but are not shrunk between batches; vertexCount and indexCount say how much
    // is in use. Growing to at least double keeps repeated small draws from reallocating each
    // time.
    if (batch_.vertices.size() < needVertices)
        batch_.vertices.resize(std::max(needVertices, batch_.vertices.size() * 2));
    const std::size_t needIndices = static_cast<std::size_t>(batch_.indexCount) + 3 * numTriangles;
    if (batch_.indices.size() < needIndices)
        batch_.indices.resize(std::max(needIndices, batch_.indices.size() * 2));

    // Attributes first, each in its format, then the per-draw registers of this draw.
    float* out = batch_.vertices.data() + static_cast<std::size_t>(batch_.vertexCount) * per;
    // Float offset of the current part within a vertex. Attributes of 3 and 2 floats fill columns
    // 0 to 2 and 3 to 4, each in its own pass over the vertices.
    int column = 0;
    for (int i = 0; i < kVertexAttributes; ++i) {
        if (!(layout.attributes & (1u << i))) continue;
        const AttributeState& a = attributes_[i];
        const int n = static_cast<int>(a.format);
        const int stride = a.buffer->data32PerVertex();
        const float* src = a.buffer->contents().data() + static_cast<std::size_t>(lowest) * stride + a.offset;
        float* dst = out + column;
        for (int v = 0; v < count; ++v, src += stride, dst += per)
            std::memcpy(dst, src, sizeof(float) * static_cast<std::size_t>(n));
        column += n;
    }
    const BatchRegisters& r = batch_.registers;
    // Repeats one range of registers in each vertex of the draw. This is what lets draws with
    // different values of these constants share a batch.
    auto perDraw = [&](const float* file, int first, int registers) {
        if (registers == 0) return;
        const float* src = file + 4 * first;
        const std::size_t bytes = sizeof(float) * 4 * static_cast<std::size_t>(registers);
        float* dst = out + column;
        for (int v = 0; v < count; ++v, dst += per)
            std::memcpy(dst, src, bytes);
        column += 4 * registers;
    };
    perDraw(vc_.data(), r.vertexFirst, r.vertexCount);
    perDraw(fc_.data(), r.fragmentFirst, r.fragmentCount);

    const std::uint16_t* idx = indices.contents().data() + firstIndex;
    std::uint16_t* dst = batch_.indices.data() + batch_.indexCount;
    // With 100 vertices gathered and a draw using 40 to 49, the shift is 60, so index 40 becomes
    // 100 and 49 becomes 109. The shift can be negative; the results still start at vertexCount.
    const int shift = batch_.vertexCount - lowest;
    for (int k = 0; k < numTriangles * 3; ++k)
        dst[k] = static_cast<std::uint16_t>(idx[k] + shift);
    batch_.indexCount += 3 * numTriangles;
    batch_.vertexCount += count;
    ++batch_.draws;
}

// Tells whether a write would alter a constant that the waiting draws share. Needs a batch with a
// program, so the caller tests draws first.
bool RenderContext::changesBatchConstants(ProgramType type, int firstRegister, const float* data,
                                          int numRegisters) const {
    const ProgramLayout& layout = batch_.program->layout();
    const bool vertex = type == ProgramType::Vertex;
    const int used = vertex ? layout.vertexConstants : layout.fragmentConstants;
    const int perFirst = vertex ? batch_.registers.vertexFirst : batch_.registers.fragmentFirst;
    const int perEnd = perFirst + (vertex ? batch_.registers.vertexCount : batch_.registers.fragmentCount);
    const float* file = vertex ? vc_.data() : fc_.data();
    // Registers past those the program reads cannot matter, and the per-draw ones already travel
    // with the vertices. With 8 used and 4 to 6 per draw, a write to 4 to 7 compares only register
    // 7.
    for (int r = firstRegister; r < firstRegister + numRegisters && r < used; ++r) {
        if (r >= perFirst && r < perEnd) continue;
        const float* now = file + 4 * r;
        const float* next = data + 4 * (r - firstRegister);
        // Compares bits, not numbers: 0.0 against -0.0 counts as a change, which costs at most an
        // extra flush.
        if (std::memcmp(now, next, sizeof(float) * 4) != 0) return true;
    }
    return false;
}

void RenderContext::drawTriangles(const std::shared_ptr<IndexBuffer>& indices, int firstIndex,
                                  int numTriangles) {
    if (disposed()) return;
    if (!indices) throw std::invalid_argument("drawTriangles needs an index buffer");
    // Negative means all whole triangles from firstIndex on: 20 indices from 6 leave 14, so 4
    // triangles. A start past the end may round to 0 triangles here, but the check below still
    // refuses it.
    if (numTriangles < 0) numTriangles = (indices->numIndices() - firstIndex) / 3;
    if (firstIndex < 0 || numTriangles < 0 ||
        static_cast<long long>(firstIndex) + 3LL * numTriangles > indices->numIndices())
        throw std::invalid_argument("drawTriangles reads past the end of the index buffer");
    ++frame_.drawCalls;
    frame_.triangles += numTriangles;
    noteDraw(indices, firstIndex, numTriangles);
    int lowest = 0, highest = 0;
    if (batchable(*indices, firstIndex, numTriangles, lowest, highest)) {
        const int vertices = highest - lowest + 1;
        if (!joinsBatch(vertices)) {
            // The old batch must go out before startBatch overwrites it.
            flush();
            startBatch();
        }
        appendToBatch(*indices, firstIndex, numTriangles, lowest, highest);
    } else {
        // A draw that cannot be gathered must still come after those waiting, or the drawing order
        // would change. It counts as a batch of its own unless it is empty.
        flush();
        if (numTriangles > 0) ++frame_.batches;
        doDrawTriangles(indices, firstIndex, numTriangles);
    }
    ++drawsMade_;
}

void RenderContext::flush() {
    // The number of draws alone decides whether a batch is waiting.
    if (batch_.draws == 0) return;
    ++frame_.batches;
    // Emptied whatever happens; the references go last, so that a resource freed by dropping
    // them finds no batch to issue.
    struct Empty {
        Batch& b;
        ~Empty() {
            // Set to zero before any reference is dropped, so a nested flush returns at once. As a
            // destructor this also runs when doDrawBatch throws.
            b.draws = 0;
            b.program.reset();
            for (auto& t : b.textures)
                t.reset();
        }
    } empty{batch_};
    doDrawBatch(batch_);
}

// ---- frames

void RenderContext::clear(double red, double green, double blue, double alpha) {
    if (disposed()) return;
    // Without this, draws made before the clear would be issued after it and stay visible.
    flush();
    doClear(red, green, blue, alpha);
}

void RenderContext::present() {
    if (disposed()) return;
    flush();
    if (captureSink_) {
        // Taken out before the call, so that it runs once and may itself ask for a capture of the
        // following present.
        auto sink = std::move(captureSink_);
        captureSink_ = nullptr;
        sink(readBackBuffer());
    }
    doPresent();
    // The flush above comes first so that the last batch still counts in this frame's numbers.
    lastFrame_ = frame_;
    frame_ = FrameStats{};
    ++presentedFrames_;
}

PixelImage RenderContext::readBackBuffer() {
    if (!disposed()) flush();
    return doReadBackBuffer();
}

void RenderContext::captureNextPresent(std::function<void(PixelImage&&)> sink) {
    // Replaces a sink that is still waiting; only the latest one is called.
    captureSink_ = std::move(sink);
}

} // namespace platform
