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
    explicit Object(Gles2Context* c) : ctx(c) { ctx->objects_.insert(this); }
    virtual ~Object() = default;
    virtual void freeGl() = 0;
    Gles2Context* ctx;
    GLuint name = 0;
};

// ---------------------------------------------------------------- GL resources

namespace {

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

class GlVertexBuffer final : public VertexBuffer, public Gles2Context::Object {
  public:
    GlVertexBuffer(Gles2Context* c, std::shared_ptr<bool> alive, int n, int per)
        : VertexBuffer(c, std::move(alive), n, per), Object(c) {
        glGenBuffers(1, &name);
        glBindBuffer(GL_ARRAY_BUFFER, name);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n) * per * 4, nullptr, GL_DYNAMIC_DRAW);
    }
    ~GlVertexBuffer() override {
        if (alive()) dispose();
    }
    void uploadFromVector(std::span<const float> src, int startVertex, int count) override {
        if (startVertex < 0 || count < 0 || startVertex + count > numVertices() ||
            src.size() < static_cast<std::size_t>(count) * data32PerVertex())
            throw std::invalid_argument("vertex upload of " + std::to_string(count) + " vertices at " +
                                        std::to_string(startVertex) + " does not fit");
        if (!alive() || count == 0) return;
        glBindBuffer(GL_ARRAY_BUFFER, name);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(startVertex) * data32PerVertex() * 4,
                        static_cast<GLsizeiptr>(count) * data32PerVertex() * 4, src.data());
    }
    void freeGl() override { glDeleteBuffers(1, &name); }

  protected:
    void release() override {
        freeGl();
        ctx->forget(this);
        ctx->forgetNames();
    }
};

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
        maxAll = *std::max_element(shadow.begin(), shadow.end());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(startOffset) * 2,
                        static_cast<GLsizeiptr>(count) * 2, src.data());
    }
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

class GlTexture final : public Texture, public Gles2Context::Object {
  public:
    GlTexture(Gles2Context* c, std::shared_ptr<bool> alive, int w, int h)
        : Texture(c, std::move(alive), w, h), Object(c) {
        glGenTextures(1, &name);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        applyParameters(SamplerFlags{});
    }
    ~GlTexture() override {
        if (alive()) dispose();
    }
    void uploadFromPixels(const std::uint32_t* px, int stride) override {
        if (!px) throw std::invalid_argument("texture upload without pixels");
        if (stride == 0) stride = width();
        if (stride < width()) throw std::invalid_argument("texture row stride is shorter than a row");
        if (!alive()) return;
        // 0xAARRGGBB words to R, G, B, A bytes (GL ES 2 has no BGRA upload everywhere).
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width()) * height() * 4);
        std::uint8_t* out = rgba.data();
        for (int y = 0; y < height(); ++y) {
            const std::uint32_t* row = px + static_cast<std::size_t>(y) * stride;
            for (int x = 0; x < width(); ++x) {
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
        ctx->forgetNames();
    }
    // Sets wrap and filter to what the sampling program asks (texture is bound to the active unit).
    void applyParameters(SamplerFlags f) {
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
    std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    return log.c_str();
}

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

class GlProgram final : public Program, public Gles2Context::Object {
  public:
    GlProgram(Gles2Context* c, std::shared_ptr<bool> alive) : Program(c, std::move(alive)), Object(c) {}
    ~GlProgram() override {
        if (alive()) dispose();
    }
    void upload(const AssembledShader& v, const AssembledShader& f) override {
        if (!alive()) return;
        if (auto why = ShaderAssembler::checkLink(v, f); !why.empty()) throw std::runtime_error(why);
        const unsigned varyings = v.varyingsWritten | f.varyingsRead;
        GLuint vs = compile(GL_VERTEX_SHADER, ShaderAssembler::glsl(v, varyings));
        GLuint fs = 0;
        try {
            fs = compile(GL_FRAGMENT_SHADER, ShaderAssembler::glsl(f, varyings));
        } catch (...) {
            glDeleteShader(vs);
            throw;
        }
        GLuint p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        for (int i = 0; i < kVertexAttributes; ++i)
            if (v.attributesRead & (1u << i))
                glBindAttribLocation(p, static_cast<GLuint>(i), ("va" + std::to_string(i)).c_str());
        glLinkProgram(p);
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
        if (name) glDeleteProgram(name);
        name = p;
        attributes = v.attributesRead;
        samplers = f.samplersUsed;
        samplerFlags = f.samplers;
        vcCount = v.constantRegistersUsed;
        fcCount = f.constantRegistersUsed;
        // Each element's own location: GL does not promise that array elements sit side by side.
        auto locations = [p](const char* array, int count) {
            std::vector<GLint> l(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                l[static_cast<std::size_t>(i)] =
                    glGetUniformLocation(p, (std::string(array) + "[" + std::to_string(i) + "]").c_str());
            return l;
        };
        vcLocations = locations("vc", vcCount);
        fcLocations = locations("fc", fcCount);
        vcVersion = fcVersion = 0;
        // Sampler i reads texture unit i.
        GLint previous = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
        glUseProgram(p);
        for (int i = 0; i < kSamplers; ++i)
            if (samplers & (1u << i))
                glUniform1i(glGetUniformLocation(p, ("fs" + std::to_string(i)).c_str()), i);
        glUseProgram(static_cast<GLuint>(previous));
    }
    void freeGl() override {
        if (name) glDeleteProgram(name);
    }

    unsigned attributes = 0, samplers = 0;
    std::array<SamplerFlags, kSamplers> samplerFlags{};
    int vcCount = 0, fcCount = 0;
    std::vector<GLint> vcLocations, fcLocations;
    unsigned long long vcVersion = 0, fcVersion = 0;

  protected:
    void release() override {
        freeGl();
        ctx->forget(this);
        ctx->forgetNames();
    }
};

} // namespace

Gles2Context::Gles2Context(Gles2Placement placement, std::function<void()> swap)
    : placement_(placement), swap_(std::move(swap)) {
    if (!glGetString(GL_VERSION)) throw std::runtime_error("no current OpenGL ES context");
    resetGlState();
}

Gles2Context::~Gles2Context() {
    if (!disposed()) dispose();
}

// ---------------------------------------------------------------- the context

void Gles2Context::resetGlState() {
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
    applyViewport();
}

std::string Gles2Context::doDriverInfo() const {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "OpenGL ES") + " (" + (renderer ? renderer : "unknown") + ")";
}

void Gles2Context::setPlacement(Gles2Placement placement) {
    placement_ = placement;
    if (!disposed()) applyViewport();
}

void Gles2Context::applyViewport() {
    const int drawableH = placement_.drawableHeight > 0 ? placement_.drawableHeight : backBufferHeight_;
    glViewport(placement_.x, drawableH - placement_.y - backBufferHeight_, backBufferWidth_,
               backBufferHeight_);
}

void Gles2Context::configureBackBuffer(int width, int height, bool, bool) {
    if (disposed()) return;
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        throw std::invalid_argument("bad back buffer size " + std::to_string(width) + " x " +
                                    std::to_string(height));
    backBufferWidth_ = width;
    backBufferHeight_ = height;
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
    if (glGetError() == GL_OUT_OF_MEMORY) throw std::runtime_error("out of texture memory");
    forgetNames();
    return t;
}

std::shared_ptr<Program> Gles2Context::createProgram() {
    requireAlive();
    return std::make_shared<GlProgram>(this, aliveFlag());
}

void Gles2Context::forgetNames() {
    for (auto& t : glTextures_)
        t = ~0u;
    glProgram_ = 0;
    for (auto& a : attributes_)
        a.dirty = true;
}

// ---------------------------------------------------------------- state

void Gles2Context::doDispose() {
    // Free every GL object while the names are still ours; afterwards the handles are dead.
    for (Object* o : objects_)
        o->freeGl();
    objects_.clear();
    program_.reset();
    for (auto& a : attributes_)
        a = Attribute{};
    for (auto& t : textures_)
        t.reset();
    glUseProgram(0);
    forgetNames();
}

void Gles2Context::doSetProgram(const std::shared_ptr<Program>& program) {
    program_ = program && owns(program.get()) ? program : nullptr;
}

void Gles2Context::doSetProgramConstants(ProgramType type, int firstRegister, const float* data,
                                         int numRegisters) {
    if (type == ProgramType::Vertex) {
        std::memcpy(vc_ + 4 * firstRegister, data,
                    sizeof(float) * 4 * static_cast<std::size_t>(numRegisters));
        ++vcVersion_;
        for (int r = firstRegister; r < firstRegister + numRegisters; ++r)
            vcStamp_[r] = vcVersion_;
    } else {
        std::memcpy(fc_ + 4 * firstRegister, data,
                    sizeof(float) * 4 * static_cast<std::size_t>(numRegisters));
        ++fcVersion_;
        for (int r = firstRegister; r < firstRegister + numRegisters; ++r)
            fcStamp_[r] = fcVersion_;
    }
}

void Gles2Context::setVertexBufferAt(int index, const std::shared_ptr<VertexBuffer>& buffer, int bufferOffset,
                                     VertexFormat format) {
    if (disposed()) return;
    if (index < 0 || index >= kVertexAttributes)
        throw std::invalid_argument("vertex attribute " + std::to_string(index) + " is out of range");
    Attribute& a = attributes_[index];
    auto use = buffer && owns(buffer.get()) ? buffer : nullptr;
    if (use && (bufferOffset < 0 || bufferOffset + static_cast<int>(format) > use->data32PerVertex()))
        throw std::invalid_argument("attribute " + std::to_string(index) + " reads past the end of a vertex");
    if (a.buffer == use && a.offset == bufferOffset && a.format == format) return;
    a.buffer = use;
    a.offset = bufferOffset;
    a.format = format;
    a.dirty = true;
}

void Gles2Context::doSetTextureAt(int sampler, const std::shared_ptr<Texture>& texture) {
    textures_[sampler] = texture && owns(texture.get()) ? texture : nullptr;
}

void Gles2Context::setBlendFactors(BlendFactor source, BlendFactor destination) {
    if (disposed()) return;
    glBlendFunc(blendEnum(source), blendEnum(destination));
}

void Gles2Context::setCulling(TriangleFace face) {
    if (disposed()) return;
    if (face == TriangleFace::None) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(face == TriangleFace::Front  ? GL_FRONT
               : face == TriangleFace::Back ? GL_BACK
                                            : GL_FRONT_AND_BACK);
}

void Gles2Context::clear(double red, double green, double blue, double alpha) {
    if (disposed()) return;
    const int drawableW = placement_.drawableWidth > 0 ? placement_.drawableWidth : backBufferWidth_;
    const int drawableH = placement_.drawableHeight > 0 ? placement_.drawableHeight : backBufferHeight_;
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
    if (bars) glDisable(GL_SCISSOR_TEST);
}

// ---------------------------------------------------------------- drawing and reading back

void Gles2Context::doDrawTriangles(const std::shared_ptr<IndexBuffer>& indices, int firstIndex,
                                   int numTriangles) {
    auto* prog = dynamic_cast<GlProgram*>(program_.get());
    auto* ib = dynamic_cast<GlIndexBuffer*>(indices.get());
    if (!prog || !owns(prog) || !prog->name || !ib || !owns(ib) || numTriangles == 0) return;
    if (glProgram_ != prog->name) {
        glUseProgram(prog->name);
        glProgram_ = prog->name;
    }
    // Upload only the registers set since this program last received them.
    auto upload = [](const std::vector<GLint>& locations, const float* values,
                     const unsigned long long* stamps, unsigned long long& seen, unsigned long long now) {
        if (seen == now) return;
        const int count = static_cast<int>(locations.size());
        int lo = count, hi = -1;
        for (int r = 0; r < count; ++r)
            if (stamps[r] > seen) lo = std::min(lo, r), hi = r;
        // Registers the program never reads have no location; skip them at the ends.
        while (lo <= hi && locations[static_cast<std::size_t>(lo)] < 0)
            ++lo;
        if (hi >= lo) glUniform4fv(locations[static_cast<std::size_t>(lo)], hi - lo + 1, values + 4 * lo);
        seen = now;
    };
    upload(prog->vcLocations, vc_, vcStamp_, prog->vcVersion, vcVersion_);
    upload(prog->fcLocations, fc_, fcStamp_, prog->fcVersion, fcVersion_);
    int vertices = 65536;
    for (int i = 0; i < kVertexAttributes; ++i)
        if ((prog->attributes & (1u << i)) && attributes_[i].buffer)
            vertices = std::min(vertices, attributes_[i].buffer->numVertices());
    if (const int top = ib->highest(firstIndex, numTriangles * 3); top >= vertices)
        throw std::invalid_argument("index " + std::to_string(top) +
                                    " is past the end of a vertex buffer of " + std::to_string(vertices) +
                                    " vertices");
    for (int i = 0; i < kVertexAttributes; ++i) {
        Attribute& a = attributes_[i];
        const bool wanted = (prog->attributes & (1u << i)) != 0;
        if (!wanted || !a.buffer || !owns(a.buffer.get())) {
            if (wanted) return; // nothing sensible to draw
            if (a.enabled) glDisableVertexAttribArray(static_cast<GLuint>(i)), a.enabled = false;
            continue;
        }
        if (a.dirty) {
            auto* vb = static_cast<GlVertexBuffer*>(a.buffer.get());
            glBindBuffer(GL_ARRAY_BUFFER, vb->name);
            glVertexAttribPointer(static_cast<GLuint>(i), static_cast<GLint>(a.format), GL_FLOAT, GL_FALSE,
                                  vb->data32PerVertex() * 4,
                                  reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a.offset) * 4));
            a.dirty = false;
        }
        if (!a.enabled) glEnableVertexAttribArray(static_cast<GLuint>(i)), a.enabled = true;
    }
    for (int i = 0; i < kSamplers; ++i) {
        if (!(prog->samplers & (1u << i))) continue;
        auto* t = dynamic_cast<GlTexture*>(textures_[i].get());
        if (!t || !owns(t)) return;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        if (glTextures_[i] != t->name) {
            glBindTexture(GL_TEXTURE_2D, t->name);
            glTextures_[i] = t->name;
        }
        t->applyParameters(prog->samplerFlags[i]);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->name);
    glDrawElements(GL_TRIANGLES, numTriangles * 3, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(firstIndex) * 2));
}

void Gles2Context::doPresent() {
    if (swap_)
        swap_();
    else
        glFlush();
    if (finishAfterPresent_ && !disposed() && ++presentsSinceFinish_ >= 16) {
        presentsSinceFinish_ = 0;
        glFinish();
    }
}

void Gles2Context::finish() {
    if (!disposed()) glFinish();
}

PixelImage Gles2Context::readBackBuffer() {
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
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(img.height - 1 - y) * img.width * 4;
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = row + x * 4;
            img.pixels[static_cast<std::size_t>(y) * img.width + x] =
                static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                static_cast<std::uint32_t>(p[1]) << 8 | p[2];
        }
    }
    return img;
}

} // namespace platform
