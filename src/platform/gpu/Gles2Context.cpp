// Sections: GL resources · the context · state · drawing and reading back.
#include "platform/gpu/Gles2Context.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/ShaderAssembler.h"

namespace platform {

// A GL object owned by one Gles2Context. The context keeps a list of the live ones, so that
// dispose() can free all of them at once; afterwards the handles are dead and never touch GL
// again (GL hands the same names out anew).
struct Gles2Context::Object {
    // Joins the context's set of live objects, which doDispose() walks. release() has to take it
    // out again through forget(), or the set would keep a pointer to a destroyed object.
    explicit Object(Gles2Context* c) : ctx(c) { ctx->objects_.insert(this); }
    virtual ~Object() = default;
    // Deletes the GL names and leaves the context's set alone, because doDispose() calls it while
    // walking that set.
    virtual void freeGl() = 0;
    Gles2Context* ctx;
    GLuint name = 0;
};

// ---------------------------------------------------------------- GL resources

namespace {

// The return after the switch covers a value outside the enum.
GLenum blendEnum(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SourceAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestinationAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDestinationAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SourceColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusSourceColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DestinationColor:
        return GL_DST_COLOR;
    case BlendFactor::OneMinusDestinationColor:
        return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

// Keeps a copy of the contents in memory, since GL ES 2 itself offers no way to read a buffer
// back. uploadFromVector() writes both, and contents() hands out the copy.
class GlVertexBuffer final : public VertexBuffer, public Gles2Context::Object {
  public:
    GlVertexBuffer(Gles2Context* c, std::shared_ptr<bool> alive, int n, int per)
        : VertexBuffer(c, std::move(alive), n, per), Object(c),
          shadow(static_cast<std::size_t>(n) * per, 0.0f) {
        glGenBuffers(1, &name);
        glBindBuffer(GL_ARRAY_BUFFER, name);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n) * per * 4, nullptr, GL_DYNAMIC_DRAW);
    }
    // Disposal starts in this final class because release() is virtual: from a base destructor the
    // override here could no longer be reached. A handle that is no longer alive leaves GL alone.
    ~GlVertexBuffer() override {
        if (alive()) dispose();
    }
    void uploadFromVector(std::span<const float> src, int startVertex, int count) override {
        // The range is checked before alive(), so wrong arguments throw on a dead buffer too. src
        // may be longer than needed; the rest is ignored.
        if (startVertex < 0 || count < 0 || startVertex + count > numVertices() ||
            src.size() < static_cast<std::size_t>(count) * data32PerVertex())
            throw std::invalid_argument("vertex upload of " + std::to_string(count) + " vertices at " +
                                        std::to_string(startVertex) + " does not fit");
        if (!alive() || count == 0) return;
        const std::size_t floats = static_cast<std::size_t>(count) * data32PerVertex();
        std::copy_n(src.begin(), floats,
                    shadow.begin() + static_cast<std::ptrdiff_t>(startVertex) * data32PerVertex());
        glBindBuffer(GL_ARRAY_BUFFER, name);
        // Offsets count bytes: vertex 10 at 5 floats per vertex starts at 10 * 5 * 4 = 200.
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(startVertex) * data32PerVertex() * 4,
                        static_cast<GLsizeiptr>(floats * 4), src.data());
    }
    std::span<const float> contents() const override { return shadow; }
    void freeGl() override { glDeleteBuffers(1, &name); }

  protected:
    // After the name is freed the context must drop its cached names, because GL may give the same
    // number to a new object.
    void release() override {
        freeGl();
        ctx->forget(this);
        ctx->forgetNames();
    }

  private:
    std::vector<float> shadow;
};

// Holds 16-bit indices with a copy in memory, which highest() searches before a draw.
class GlIndexBuffer final : public IndexBuffer, public Gles2Context::Object {
  public:
    GlIndexBuffer(Gles2Context* c, std::shared_ptr<bool> alive, int n)
        : IndexBuffer(c, std::move(alive), n), Object(c), shadow(static_cast<std::size_t>(n), 0) {
        glGenBuffers(1, &name);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(n) * 2, shadow.data(), GL_STATIC_DRAW);
    }
    // Highest index in [first, first + count): the GPU must never read past a vertex buffer.
    int highest(int first, int count) const {
        // A draw of the whole buffer uses the maximum kept by uploadFromVector(); a part is
        // searched on each call. The range has to lie inside the buffer and must not be empty.
        if (count >= numIndices() - first && first == 0) return maxAll;
        return *std::max_element(shadow.begin() + first, shadow.begin() + first + count);
    }
    ~GlIndexBuffer() override {
        if (alive()) dispose();
    }
    void uploadFromVector(std::span<const std::uint16_t> src, int startOffset, int count) override {
        if (startOffset < 0 || count < 0 || startOffset + count > numIndices() ||
            src.size() < static_cast<std::size_t>(count))
            throw std::invalid_argument("index upload of " + std::to_string(count) + " indices at " +
                                        std::to_string(startOffset) + " does not fit");
        if (!alive() || count == 0) return;
        std::copy_n(src.begin(), count, shadow.begin() + startOffset);
        // Taken over the whole copy, not just the new part, since the upload may have replaced the
        // former highest index.
        maxAll = *std::max_element(shadow.begin(), shadow.end());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(startOffset) * 2,
                        static_cast<GLsizeiptr>(count) * 2, src.data());
    }
    std::span<const std::uint16_t> contents() const override { return shadow; }
    void freeGl() override { glDeleteBuffers(1, &name); }

  protected:
    void release() override {
        freeGl();
        ctx->forget(this);
        ctx->forgetNames();
    }

  private:
    std::vector<std::uint16_t> shadow;
    int maxAll = 0;
};

// In GL wrap and filter belong to the texture, while here a program's samplers ask for them. So
// the texture remembers what it was last set to, and bindTextures() has it adjusted before a draw.
class GlTexture final : public Texture, public Gles2Context::Object {
  public:
    GlTexture(Gles2Context* c, std::shared_ptr<bool> alive, int w, int h)
        : Texture(c, std::move(alive), w, h), Object(c) {
        glGenTextures(1, &name);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // paramsSet is still false, so the parameters are really sent. GL's default minifying
        // filter expects mipmaps, which this texture does not have.
        applyParameters(SamplerFlags{});
    }
    ~GlTexture() override {
        if (alive()) dispose();
    }
    void uploadFromPixels(const std::uint32_t* px, int stride) override {
        if (!px) throw std::invalid_argument("texture upload without pixels");
        // The stride counts pixels, not bytes; 0 means that the rows follow one another without a
        // gap.
        if (stride == 0) stride = width();
        if (stride < width()) throw std::invalid_argument("texture row stride is shorter than a row");
        if (!alive()) return;
        flushOwner(); // draws gathered before the upload see the old pixels
        // 0xAARRGGBB words to R, G, B, A bytes (GL ES 2 has no BGRA upload everywhere).
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width()) * height() * 4);
        std::uint8_t* out = rgba.data();
        for (int y = 0; y < height(); ++y) {
            const std::uint32_t* row = px + static_cast<std::size_t>(y) * stride;
            for (int x = 0; x < width(); ++x) {
                // 0x80FF4020 becomes the bytes FF 40 20 80.
                const std::uint32_t p = row[x];
                *out++ = static_cast<std::uint8_t>(p >> 16);
                *out++ = static_cast<std::uint8_t>(p >> 8);
                *out++ = static_cast<std::uint8_t>(p);
                *out++ = static_cast<std::uint8_t>(p >> 24);
            }
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width(), height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // The binding above went past the context's glTextures_ cache, so the cache must not be
        // believed any longer.
        ctx->forgetNames();
    }
    // Sets wrap and filter to what the sampling program asks (texture is bound to the active unit).
    void applyParameters(SamplerFlags f) {
        // bindTextures() calls this for each sampler in use, so GL is left alone when nothing
        // changes.
        if (paramsSet && f.repeat == params.repeat && f.linear == params.linear) return;
        const GLint wrap = f.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        const GLint filter = f.linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        params = f;
        paramsSet = true;
    }
    void freeGl() override { glDeleteTextures(1, &name); }

  protected:
    void release() override {
        freeGl();
        ctx->forget(this);
        ctx->forgetNames();
    }

  private:
    SamplerFlags params;
    bool paramsSet = false;
};

std::string shaderLog(GLuint shader) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the closing zero and is 0 without a log, hence at least one
    // character. Returning c_str() cuts the text at that zero.
    std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    return log.c_str();
}

// Returns a compiled shader that the caller must delete, or deletes it and throws with GL's log.
GLuint compile(GLenum kind, const std::string& source) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string why = shaderLog(s);
        glDeleteShader(s);
        throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " program does not compile: " + why);
    }
    return s;
}

// A linked GL program and what drawing with it needs: where each constant register lives and
// which constants it has received.
struct Linked {
    GLuint name = 0;
    std::vector<GLint> vcLocations, fcLocations;
    // The constants version this program last received. At 0, as after linking, the first upload
    // sends the registers stamped above 0.
    unsigned long long vcVersion = 0, fcVersion = 0;
};

// Links the two sources; attribute `names[i]` goes to location i (empty names are skipped).
Linked link(const std::string& vertexSource, const std::string& fragmentSource,
            const std::array<std::string, kVertexAttributes>& names, int vcCount, int fcCount,
            unsigned samplers) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // If the fragment shader does not compile, the vertex shader is deleted here, since no program
    // holds it yet.
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Bindings count from the next link on, so they come before it. The drawing code relies on
    // them: it addresses va0 as location 0 and so on.
    for (int i = 0; i < kVertexAttributes; ++i)
        if (!names[static_cast<std::size_t>(i)].empty())
            glBindAttribLocation(p, static_cast<GLuint>(i), names[static_cast<std::size_t>(i)].c_str());
    glLinkProgram(p);
    // Attached shaders stay until the program goes, so this just gives up the hold on them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        glDeleteProgram(p);
        throw std::runtime_error("program does not link: " + std::string(log.c_str()));
    }
    Linked l;
    l.name = p;
    // Each element's own location: GL does not promise that array elements sit side by side.
    auto locations = [p](const char* array, int count) {
        std::vector<GLint> out(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            out[static_cast<std::size_t>(i)] =
                glGetUniformLocation(p, (std::string(array) + "[" + std::to_string(i) + "]").c_str());
        return out;
    };
    // A register that the compiled program does not use gets location -1, which uploadConstants()
    // passes over.
    l.vcLocations = locations("vc", vcCount);
    l.fcLocations = locations("fc", fcCount);
    // Sampler i reads texture unit i.
    GLint previous = 0;
    // glUniform1i() writes to the current program, so p is made current for a moment. Putting the
    // former one back keeps the context's glProgram_ true.
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(p);
    for (int i = 0; i < kSamplers; ++i)
        if (samplers & (1u << i)) glUniform1i(glGetUniformLocation(p, ("fs" + std::to_string(i)).c_str()), i);
    glUseProgram(static_cast<GLuint>(previous));
    return l;
}

// Uploads the registers set since the program last received them (skipping [skipFirst,
// skipFirst + skipCount), which the program reads from its vertices), in runs of neighbours.
void uploadConstants(const std::vector<GLint>& locations, const float* values,
                     const unsigned long long* stamps, unsigned long long& seen, unsigned long long now,
                     int skipFirst = 0, int skipCount = 0) {
    if (seen == now) return;
    const int count = static_cast<int>(locations.size());
    // A register is sent when it was set after the last upload, has a location and lies outside
    // the skipped range.
    auto wanted = [&](int r) {
        return stamps[r] > seen && locations[static_cast<std::size_t>(r)] >= 0 &&
               !(r >= skipFirst && r < skipFirst + skipCount);
    };
    // With registers 0, 1, 2 and 5 wanted this makes two calls: three registers from 0 and one
    // from 5.
    for (int r = 0; r < count;) {
        if (!wanted(r)) {
            ++r;
            continue;
        }
        int end = r + 1;
        while (end < count && wanted(end))
            ++end;
        glUniform4fv(locations[static_cast<std::size_t>(r)], end - r, values + 4 * r);
        r = end;
    }
    // Moves on although skipped registers were not sent. That loses nothing, because the skipped
    // range stays the same for as long as a linked program lives.
    seen = now;
}

// Holds up to two GL programs made from one pair of shaders. plain reads its constants as
// uniforms; batched takes some of them from the vertices, so that draws differing in those values
// can share one call. doUpload() builds the first, and forBatch() builds the second when a batch
// asks for it.
class GlProgram final : public Program, public Gles2Context::Object {
  public:
    GlProgram(Gles2Context* c, std::shared_ptr<bool> alive) : Program(c, std::move(alive)), Object(c) {}
    ~GlProgram() override {
        if (alive()) dispose();
    }
    void doUpload(const AssembledShader& v, const AssembledShader& f) override {
        if (!alive()) return;
        // Checking and linking come before freeGl(), so if either throws, the program uploaded
        // earlier stays in use.
        if (auto why = ShaderAssembler::checkLink(v, f); !why.empty()) throw std::runtime_error(why);
        // Both sources are generated from the same union of varyings, so that the two stages can
        // agree on them.
        const unsigned varyings = v.varyingsWritten | f.varyingsRead;
        std::array<std::string, kVertexAttributes> names;
        for (int i = 0; i < kVertexAttributes; ++i)
            if (v.attributesRead & (1u << i)) names[static_cast<std::size_t>(i)] = "va" + std::to_string(i);
        Linked l = link(ShaderAssembler::glsl(v, varyings), ShaderAssembler::glsl(f, varyings), names,
                        v.constantRegistersUsed, f.constantRegistersUsed, f.samplersUsed);
        freeGl();
        plain = std::move(l);
        name = plain.name;
        vertex = v;
        fragment = f;
        attributes = v.attributesRead;
        samplers = f.samplersUsed;
        samplerFlags = f.samplers;
        ctx->forgetNames();
    }
    // The program batches are drawn with, for these per-draw registers (made on first use), and
    // the location of each column of the batch's vertices.
    Linked& forBatch(const BatchRegisters& r, std::array<int, kVertexAttributes>& columns) {
        // columns lists locations in the order of a batch vertex: attributes, vertex registers,
        // then fragment registers; doDrawBatch() walks it in that order. Registers take the lowest
        // free locations: with va0 and va2 in use, pv4 goes to 1 and pf0 to 3, and columns begins
        // 0, 2, 1, 3.
        int n = 0;
        unsigned taken = attributes;
        for (int i = 0; i < kVertexAttributes; ++i)
            if (attributes & (1u << i)) columns[static_cast<std::size_t>(n++)] = i;
        std::array<std::string, kVertexAttributes> names;
        for (int i = 0; i < kVertexAttributes; ++i)
            if (attributes & (1u << i)) names[static_cast<std::size_t>(i)] = "va" + std::to_string(i);
        auto place = [&](const std::string& attribute) {
            int at = 0;
            while (taken & (1u << at))
                ++at;
            taken |= 1u << at;
            names[static_cast<std::size_t>(at)] = attribute;
            columns[static_cast<std::size_t>(n++)] = at;
        };
        for (int k = 0; k < r.vertexCount; ++k)
            place("pv" + std::to_string(r.vertexFirst + k));
        for (int k = 0; k < r.fragmentCount; ++k)
            place("pf" + std::to_string(r.fragmentFirst + k));
        // Without per-draw registers plain will do. columns has to be filled by now, since the
        // caller needs it in this case as well.
        if (r.vertexCount == 0 && r.fragmentCount == 0) return plain;
        // One batch program is kept, the one for the last register layout; a different layout
        // replaces it and links anew.
        if (batched.name && sameRegisters(batchedFor, r)) return batched;
        if (batched.name) glDeleteProgram(batched.name);
        const unsigned varyings = vertex.varyingsWritten | fragment.varyingsRead;
        batched = link(ShaderAssembler::batchGlsl(vertex, varyings, r),
                       ShaderAssembler::batchGlsl(fragment, varyings, r), names, vertex.constantRegistersUsed,
                       fragment.constantRegistersUsed, samplers);
        batchedFor = r;
        // The new program may have been given the name of a deleted one, so a matching glProgram_
        // would prove nothing.
        ctx->forgetNames();
        return batched;
    }
    void freeGl() override {
        if (plain.name) glDeleteProgram(plain.name);
        if (batched.name) glDeleteProgram(batched.name);
        // Cleared records let a second freeGl() do nothing, and they take the constant versions
        // back to 0 together with the programs.
        plain = Linked{};
        batched = Linked{};
        name = 0;
    }

    unsigned attributes = 0, samplers = 0;
    std::array<SamplerFlags, kSamplers> samplerFlags{};
    Linked plain;

  protected:
    void release() override {
        freeGl();
        ctx->forget(this);
        ctx->forgetNames();
    }

  private:
    static bool sameRegisters(const BatchRegisters& a, const BatchRegisters& b) {
        return a.vertexFirst == b.vertexFirst && a.vertexCount == b.vertexCount &&
               a.fragmentFirst == b.fragmentFirst && a.fragmentCount == b.fragmentCount;
    }
    AssembledShader vertex, fragment;
    Linked batched;
    BatchRegisters batchedFor;
};

} // namespace

Gles2Context::Gles2Context(Gles2Placement placement, std::function<void()> swap)
    : placement_(placement), swap_(std::move(swap)) {
    // GL answers null when no context is current, and the calls in resetGlState() need one.
    if (!glGetString(GL_VERSION)) throw std::runtime_error("no current OpenGL ES context");
    resetGlState();
}

Gles2Context::~Gles2Context() {
    // Disposal starts here because doDispose() is this class's own: from a base destructor it
    // could no longer be reached.
    if (!disposed()) dispose();
}

// ---------------------------------------------------------------- the context

void Gles2Context::resetGlState() {
    // Puts GL into a fixed state and notes the same values in the cache members, so a change to
    // one side needs the same change on the other. Blending stays enabled; One and Zero make it a
    // plain overwrite.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW); // clockwise on screen, since the projection turns y upward
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int i = 0; i < kVertexAttributes; ++i)
        glDisableVertexAttribArray(static_cast<GLuint>(i));
    glStateKnown_ = true;
    glBlendSource_ = BlendFactor::One;
    glBlendDestination_ = BlendFactor::Zero;
    glCulling_ = TriangleFace::None;
    applyViewport();
}

std::string Gles2Context::doDriverInfo() const {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "OpenGL ES") + " (" + (renderer ? renderer : "unknown") + ")";
}

void Gles2Context::setPlacement(Gles2Placement placement) {
    // Draws gathered so far belong to the old placement, so they are sent before the viewport
    // moves.
    flush();
    placement_ = placement;
    if (!disposed()) applyViewport();
}

void Gles2Context::applyViewport() {
    // GL counts y from the bottom, the placement from the top: a back buffer 480 high at y 20 in a
    // drawable 600 high starts at 600 - 20 - 480 = 100. Without a drawable height the back
    // buffer's own height is used.
    const int drawableH = placement_.drawableHeight > 0 ? placement_.drawableHeight : backBufferHeight_;
    glViewport(placement_.x, drawableH - placement_.y - backBufferHeight_, backBufferWidth_,
               backBufferHeight_);
}

void Gles2Context::doConfigureBackBuffer(int, int, bool, bool) {
    // Works from the stored back buffer size and not from the arguments, so the new size has to be
    // stored before this runs.
    applyViewport();
}

std::shared_ptr<VertexBuffer> Gles2Context::createVertexBuffer(int numVertices, int data32PerVertex) {
    requireAlive();
    checkVertexBufferSize(numVertices, data32PerVertex);
    return std::make_shared<GlVertexBuffer>(this, aliveFlag(), numVertices, data32PerVertex);
}

std::shared_ptr<IndexBuffer> Gles2Context::createIndexBuffer(int numIndices) {
    requireAlive();
    checkIndexBufferSize(numIndices);
    return std::make_shared<GlIndexBuffer>(this, aliveFlag(), numIndices);
}

std::shared_ptr<Texture> Gles2Context::createTexture(int width, int height) {
    requireAlive();
    checkTextureSize(width, height);
    auto t = std::make_shared<GlTexture>(this, aliveFlag(), width, height);
    // glTexImage2D() returns nothing, so a failed allocation shows in GL's error flag alone.
    if (glGetError() == GL_OUT_OF_MEMORY) throw std::runtime_error("out of texture memory");
    forgetNames();
    return t;
}

std::shared_ptr<Program> Gles2Context::createProgram() {
    requireAlive();
    return std::make_shared<GlProgram>(this, aliveFlag());
}

// Makes the next draw bind its program and textures and set its attribute pointers anew, whatever
// GL has bound now. It is needed after names were deleted or GL was used past the caches, or a
// reused name would pass for one already bound.
void Gles2Context::forgetNames() {
    for (auto& t : glTextures_)
        t = ~0u;
    glProgram_ = 0;
    for (auto& a : attributes_)
        a.dirty = true;
}

// For code that used GL directly, as DirectSprites does. The attribute records start afresh
// because resetGlState() has just disabled the arrays.
void Gles2Context::forgetGlState() {
    if (disposed()) return;
    resetGlState();
    for (auto& a : attributes_)
        a = Attribute{};
    forgetNames();
}

unsigned Gles2Context::textureName(const Texture& texture) const {
    // Gives 0 when the texture is of another kind or owns() does not count it as this context's;
    // DirectSprites::draw() throws on that.
    auto* t = dynamic_cast<const GlTexture*>(&texture);
    return t && owns(t) ? t->name : 0;
}

// ---------------------------------------------------------------- state

void Gles2Context::doDispose() {
    // Free every GL object while the names are still ours; afterwards the handles are dead.
    for (Object* o : objects_)
        o->freeGl();
    objects_.clear();
    for (auto& a : attributes_)
        a = Attribute{};
    glUseProgram(0);
    forgetNames();
}

void Gles2Context::doSetVertexBufferAt(int index) {
    const AttributeState& a = attributeAt(index);
    // The value of a format is its number of floats: two floats at offset 3 need at least 5 floats
    // per vertex. A slot without a buffer passes.
    if (a.buffer && owns(a.buffer.get()) &&
        (a.offset < 0 || a.offset + static_cast<int>(a.format) > a.buffer->data32PerVertex()))
        throw std::invalid_argument("attribute " + std::to_string(index) + " reads past the end of a vertex");
    attributes_[index].dirty = true;
}

// Sends what differs from the cached values. While glStateKnown_ is false the cache counts for
// nothing and both parts are sent.
void Gles2Context::applyBlendAndCulling(BlendFactor source, BlendFactor destination, TriangleFace culling) {
    if (!glStateKnown_ || source != glBlendSource_ || destination != glBlendDestination_) {
        glBlendFunc(blendEnum(source), blendEnum(destination));
        glBlendSource_ = source;
        glBlendDestination_ = destination;
    }
    if (!glStateKnown_ || culling != glCulling_) {
        if (culling == TriangleFace::None) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(culling == TriangleFace::Front  ? GL_FRONT
                       : culling == TriangleFace::Back ? GL_BACK
                                                       : GL_FRONT_AND_BACK);
        }
        glCulling_ = culling;
    }
    glStateKnown_ = true;
}

void Gles2Context::doClear(double red, double green, double blue, double alpha) {
    const int drawableW = placement_.drawableWidth > 0 ? placement_.drawableWidth : backBufferWidth_;
    const int drawableH = placement_.drawableHeight > 0 ? placement_.drawableHeight : backBufferHeight_;
    // glClear() pays no heed to the viewport. So when the back buffer does not fill the drawable,
    // the whole is cleared to black first, and the scissor then keeps the wanted colour inside the
    // back buffer.
    const bool bars = placement_.x != 0 || placement_.y != 0 || drawableW != backBufferWidth_ ||
                      drawableH != backBufferHeight_;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (bars) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(placement_.x, drawableH - placement_.y - backBufferHeight_, backBufferWidth_,
                  backBufferHeight_);
    }
    glClearColor(static_cast<GLfloat>(red), static_cast<GLfloat>(green), static_cast<GLfloat>(blue),
                 static_cast<GLfloat>(alpha));
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor test is on just for this clear; the draws count on resetGlState() having left it
    // off.
    if (bars) glDisable(GL_SCISSOR_TEST);
}

void Gles2Context::useProgram(unsigned name) {
    if (glProgram_ == name) return;
    glUseProgram(name);
    glProgram_ = name;
}

// Arrays that are not wanted are switched off, since an enabled one would otherwise keep a pointer
// from an earlier draw, such as into the memory of a batch.
void Gles2Context::enableAttributes(unsigned mask) {
    for (int i = 0; i < kVertexAttributes; ++i) {
        Attribute& a = attributes_[i];
        const bool want = (mask & (1u << i)) != 0;
        if (want == a.enabled) continue;
        if (want)
            glEnableVertexAttribArray(static_cast<GLuint>(i));
        else
            glDisableVertexAttribArray(static_cast<GLuint>(i));
        a.enabled = want;
    }
}

// Returns false when a sampler in use has no live GlTexture of this context, and the callers then
// skip the draw. Units bound before that stay bound, as glTextures_ records.
bool Gles2Context::bindTextures(const std::array<std::shared_ptr<Texture>, kSamplers>& textures,
                                unsigned samplers, const SamplerFlags* flags) {
    for (int i = 0; i < kSamplers; ++i) {
        if (!(samplers & (1u << i))) continue;
        auto* t = dynamic_cast<GlTexture*>(textures[static_cast<std::size_t>(i)].get());
        if (!t || !owns(t)) return false;
        // Needed even when the binding is cached, because applyParameters() changes the texture on
        // the active unit.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        if (glTextures_[i] != t->name) {
            glBindTexture(GL_TEXTURE_2D, t->name);
            glTextures_[i] = t->name;
        }
        t->applyParameters(flags[i]);
    }
    return true;
}

// ---------------------------------------------------------------- drawing and reading back

void Gles2Context::doDrawTriangles(const std::shared_ptr<IndexBuffer>& indices, int firstIndex,
                                   int numTriangles) {
    auto* prog = dynamic_cast<GlProgram*>(currentProgram().get());
    auto* ib = dynamic_cast<GlIndexBuffer*>(indices.get());
    if (!prog || !owns(prog) || !prog->name || !ib || !owns(ib) || numTriangles == 0) return;
    // 16-bit indices reach 65535, so 65536 vertices is the limit until a buffer sets a lower one.
    // The smallest buffer that the program reads decides.
    int vertices = 65536;
    for (int i = 0; i < kVertexAttributes; ++i)
        if ((prog->attributes & (1u << i)) && attributeAt(i).buffer)
            vertices = std::min(vertices, attributeAt(i).buffer->numVertices());
    if (const int top = ib->highest(firstIndex, numTriangles * 3); top >= vertices)
        throw std::invalid_argument("index " + std::to_string(top) +
                                    " is past the end of a vertex buffer of " + std::to_string(vertices) +
                                    " vertices");
    // doSetVertexBufferAt() checked the layout already, but a buffer may have been disposed since
    // then, and which slots matter depends on the program in use now.
    for (int i = 0; i < kVertexAttributes; ++i) {
        const AttributeState& a = attributeAt(i);
        if ((prog->attributes & (1u << i)) &&
            (!a.buffer || !owns(a.buffer.get()) || a.offset < 0 ||
             a.offset + static_cast<int>(a.format) > a.buffer->data32PerVertex()))
            return; // nothing sensible to draw
    }
    std::array<std::shared_ptr<Texture>, kSamplers> textures;
    for (int i = 0; i < kSamplers; ++i)
        textures[static_cast<std::size_t>(i)] = textureAt(i);
    // Comes before the constants, because glUniform4fv() writes to the current program.
    useProgram(prog->name);
    Linked& l = prog->plain;
    uploadConstants(l.vcLocations, vertexConstants(), constantStamps(ProgramType::Vertex), l.vcVersion,
                    constantsVersion(ProgramType::Vertex));
    uploadConstants(l.fcLocations, fragmentConstants(), constantStamps(ProgramType::Fragment), l.fcVersion,
                    constantsVersion(ProgramType::Fragment));
    for (int i = 0; i < kVertexAttributes; ++i) {
        Attribute& a = attributes_[i];
        // A slot that is not dirty still has its pointer in GL from an earlier draw. A dirty one
        // that this program does not read stays dirty for a later program.
        if (!(prog->attributes & (1u << i)) || !a.dirty) continue;
        const AttributeState& bound = attributeAt(i);
        auto* vb = static_cast<GlVertexBuffer*>(bound.buffer.get());
        // glVertexAttribPointer() remembers the buffer bound at that moment, so the binding comes
        // first.
        glBindBuffer(GL_ARRAY_BUFFER, vb->name);
        glVertexAttribPointer(static_cast<GLuint>(i), static_cast<GLint>(bound.format), GL_FLOAT, GL_FALSE,
                              vb->data32PerVertex() * 4,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bound.offset) * 4));
        a.dirty = false;
    }
    enableAttributes(prog->attributes);
    if (!bindTextures(textures, prog->samplers, prog->samplerFlags.data())) return;
    applyBlendAndCulling(blendSource(), blendDestination(), culling());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->name);
    // The start is a byte offset into the bound index buffer: firstIndex 6 gives 12.
    glDrawElements(GL_TRIANGLES, numTriangles * 3, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(firstIndex) * 2));
}

void Gles2Context::doDrawBatch(const Batch& batch) {
    auto* prog = dynamic_cast<GlProgram*>(batch.program.get());
    if (!prog || !owns(prog) || !prog->name || batch.indexCount == 0) return;
    std::array<int, kVertexAttributes> columns{};
    // May link a program and drop the cached names, so it comes before textures and program are
    // bound.
    Linked& l = prog->forBatch(batch.registers, columns);
    if (!bindTextures(batch.textures, prog->samplers, prog->samplerFlags.data())) return;
    useProgram(l.name);
    uploadConstants(l.vcLocations, vertexConstants(), constantStamps(ProgramType::Vertex), l.vcVersion,
                    constantsVersion(ProgramType::Vertex), batch.registers.vertexFirst,
                    batch.registers.vertexCount);
    uploadConstants(l.fcLocations, fragmentConstants(), constantStamps(ProgramType::Fragment), l.fcVersion,
                    constantsVersion(ProgramType::Fragment), batch.registers.fragmentFirst,
                    batch.registers.fragmentCount);
    applyBlendAndCulling(batch.blendSource, batch.blendDestination, batch.culling);

    // The batch's own memory is read straight from where the context gathered it (client
    // arrays): a driver copies it as it would copy an upload, and a software one reads it in
    // place, with no allocation of its own for an upload.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const int per = batch.floatsPerVertex;
    unsigned enabled = 0;
    int column = 0, n = 0;
    // Points the next location at the next column of the interleaved vertices. With two attributes
    // of 2 floats and one register the columns start at floats 0, 2 and 4, and a vertex has 8
    // floats.
    auto point = [&](int floats) {
        const int location = columns[static_cast<std::size_t>(n++)];
        glVertexAttribPointer(static_cast<GLuint>(location), floats, GL_FLOAT, GL_FALSE, per * 4,
                              batch.vertices.data() + column);
        enabled |= 1u << location;
        column += floats;
    };
    for (int i = 0; i < kVertexAttributes; ++i)
        if (prog->attributes & (1u << i)) point(static_cast<int>(batch.formats[static_cast<std::size_t>(i)]));
    // A register is a vec4 and so takes four floats of each vertex. The order, vertex registers
    // before fragment registers, is the one forBatch() used for columns.
    for (int k = 0; k < batch.registers.vertexCount + batch.registers.fragmentCount; ++k)
        point(4);
    for (auto& a : attributes_)
        a.dirty = true; // the pointers now read the batch
    enableAttributes(enabled);
    // With no index buffer bound, glDrawElements() takes its last argument as a pointer to memory.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_SHORT, batch.indices.data());
}

void Gles2Context::doPresent() {
    if (swap_)
        swap_();
    else
        glFlush();
    // With finishAfterPresent_ set, one present in 16 waits for the GPU. disposed() is asked after
    // swap_(), which is outside code.
    if (finishAfterPresent_ && !disposed() && ++presentsSinceFinish_ >= 16) {
        presentsSinceFinish_ = 0;
        glFinish();
    }
}

void Gles2Context::finish() {
    // Sends the gathered draws first, so that the wait covers them too.
    flush();
    if (!disposed()) glFinish();
}

// Gives the pixels as uploadFromPixels() takes them, 0xAARRGGBB words with the top row first. A
// disposed context gives an image of zeros.
PixelImage Gles2Context::doReadBackBuffer() {
    PixelImage img;
    img.width = backBufferWidth_;
    img.height = backBufferHeight_;
    img.pixels.assign(static_cast<std::size_t>(img.width) * img.height, 0);
    if (disposed()) return img;
    const int drawableH = placement_.drawableHeight > 0 ? placement_.drawableHeight : backBufferHeight_;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(img.width) * img.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(placement_.x, drawableH - placement_.y - backBufferHeight_, img.width, img.height, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    for (int y = 0; y < img.height; ++y) {
        // glReadPixels() delivers the bottom row first: in an image 480 high, y 0 comes from row
        // 479.
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(img.height - 1 - y) * img.width * 4;
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = row + x * 4;
            // The bytes 10 20 30 FF become 0xFF102030.
            img.pixels[static_cast<std::size_t>(y) * img.width + x] =
                static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                static_cast<std::uint32_t>(p[1]) << 8 | p[2];
        }
    }
    return img;
}

} // namespace platform
