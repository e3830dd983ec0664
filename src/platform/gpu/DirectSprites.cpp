/*
 * Draws a list of textured quads with one indexed draw call on plain OpenGL ES 2. The constructor
 * builds the shader program, a fixed index buffer for the largest number of quads and an unfilled
 * vertex buffer. draw() then computes four vertices per sprite in a CPU array, uploads the part in
 * use and draws it. Because the engine's context shares the same GL state, draw() first flushes
 * what the engine has gathered, and code that changed GL state ends with forgetGlState().
 */
#include "platform/gpu/DirectSprites.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

namespace {

// The tinted sprite's arithmetic: (texel colour + tint) times texel alpha, clamped, then
// everything times the opacity.
const char* kVertex = "#version 100\n"
                      "precision highp float;\n"
                      "attribute vec4 place;\n" // clip x, y, texture u, v
                      "attribute vec2 look;\n"  // tint, opacity
                      "varying vec2 uv;\n"
                      "varying vec2 colour;\n"
                      "void main() {\n"
                      "    uv = place.zw;\n"
                      "    colour = look;\n"
                      "    gl_Position = vec4(place.xy, 0.0, 1.0);\n"
                      "}\n";
// The result is premultiplied by alpha, which the blend function in draw() expects. Colour 0.6,
// tint 0.2, alpha 0.5 and opacity 0.5 give 0.8 * 0.5 * 0.5 = 0.2, with alpha 0.25.
const char* kFragment = "#version 100\n"
                        "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n"
                        "precision mediump float;\n#endif\n"
                        "uniform sampler2D picture;\n"
                        "varying vec2 uv;\n"
                        "varying vec2 colour;\n"
                        "void main() {\n"
                        "    vec4 t = texture2D(picture, uv);\n"
                        "    t.xyz = clamp((t.xyz + colour.x) * t.w, 0.0, 1.0);\n"
                        "    gl_FragColor = t * colour.y;\n"
                        "}\n";

GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("direct sprite program does not compile: ") + log);
    }
    return s;
}

// Four floats for place and two for look, 24 bytes in all; the stride and the offset 16 in draw()
// depend on this layout.
constexpr int kFloatsPerVertex = 6;

} // namespace

struct DirectSprites::Gl {
    GLuint program = 0, vertices = 0, indices = 0;
    GLint sampler = -1;
    std::vector<float> fill; // the hand-filled vertices of one frame
};

DirectSprites::DirectSprites(Gles2Context& context, int maxSprites)
    : context_(context), maxSprites_(maxSprites), gl_(std::make_unique<Gl>()) {
    // The upper limit comes from the 16-bit indices: 16384 sprites of 4 corners use 65536
    // vertices, the last of them number 65535.
    if (maxSprites < 1 || maxSprites > 16384)
        throw std::invalid_argument("direct sprites: 1 to 16384 sprites, not " + std::to_string(maxSprites));
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragment);
    gl_->program = glCreateProgram();
    glAttachShader(gl_->program, vs);
    glAttachShader(gl_->program, fs);
    // Bindings count from the next link on, so they are made before it; draw() addresses the
    // attributes as 0 and 1.
    glBindAttribLocation(gl_->program, 0, "place");
    glBindAttribLocation(gl_->program, 1, "look");
    glLinkProgram(gl_->program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(gl_->program, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("direct sprite program does not link");
    gl_->sampler = glGetUniformLocation(gl_->program, "picture");

    // Quads: corners 0 1 2 3 as (-1,-1) (-1,1) (1,-1) (1,1), two triangles each, as the engine.
    std::vector<GLushort> quads(static_cast<std::size_t>(maxSprites) * 6);
    for (int q = 0; q < maxSprites; ++q) {
        // Sprite 1 starts at vertex 4 and gets the indices 6 5 4 and 5 6 7. draw() has to write
        // its corners in the matching order.
        const GLushort b = static_cast<GLushort>(4 * q);
        const GLushort k[6] = {
            static_cast<GLushort>(b + 2), static_cast<GLushort>(b + 1), b,
            static_cast<GLushort>(b + 1), static_cast<GLushort>(b + 2), static_cast<GLushort>(b + 3)};
        std::copy(k, k + 6, quads.begin() + 6 * q);
    }
    glGenBuffers(1, &gl_->indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * 2), quads.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gl_->vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vertices);
    // Reserves room for the largest draw without filling it; draw() overwrites the front part.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(maxSprites) * 4 * kFloatsPerVertex * 4, nullptr,
                 GL_STREAM_DRAW);
    gl_->fill.resize(static_cast<std::size_t>(maxSprites) * 4 * kFloatsPerVertex);
    context_.forgetGlState();
}

// The context is held by reference and asked here, so it has to outlive this object.
DirectSprites::~DirectSprites() {
    if (context_.disposed()) return; // the names went with the context
    glDeleteProgram(gl_->program);
    glDeleteBuffers(1, &gl_->vertices);
    glDeleteBuffers(1, &gl_->indices);
    context_.forgetGlState();
}

void DirectSprites::draw(const Texture& texture, std::span<const Sprite> sprites) {
    const unsigned name = context_.textureName(texture);
    if (!name) throw std::invalid_argument("direct sprites: not a live texture of this context");
    if (static_cast<int>(sprites.size()) > maxSprites_)
        throw std::invalid_argument("direct sprites: more sprites than made for");
    if (sprites.empty() || context_.disposed()) return;
    // What the engine gathered earlier has to reach the screen first, to lie beneath these
    // sprites.
    context_.flush();
    // Logical units to clip space, as the engine's projection: x 0..750 to -1..1, y 0..480 to 1..-1.
    const float sx = 2.0f / 750, sy = -2.0f / 480;
    float* v = gl_->fill.data();
    for (const Sprite& s : sprites) {
        // A sprite centred at 375, 240 with half sizes 75 and 48 spans -0.2 to 0.2 on both clip
        // axes, with its top edge at y 0.2.
        const float l = (s.x - s.halfW) * sx - 1, r = (s.x + s.halfW) * sx - 1;
        const float t = (s.y - s.halfH) * sy + 1, b = (s.y + s.halfH) * sy + 1;
        const float corners[4][4] = {{l, t, 0, 0}, {l, b, 0, 1}, {r, t, 1, 0}, {r, b, 1, 1}};
        for (const auto& c : corners) {
            v[0] = c[0], v[1] = c[1], v[2] = c[2], v[3] = c[3], v[4] = s.tint, v[5] = s.alpha;
            v += kFloatsPerVertex;
        }
    }
    // The program has to be current before glUniform1i(), which writes to the current program.
    glUseProgram(gl_->program);
    glUniform1i(gl_->sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vertices);
    // Four vertices of 24 bytes make 96 bytes per sprite, so 10 sprites upload 960 bytes.
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(sprites.size()) * 4 * kFloatsPerVertex * 4;
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, gl_->fill.data());
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kFloatsPerVertex * 4, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kFloatsPerVertex * 4, reinterpret_cast<const void*>(16));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->indices);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sprites.size() * 6), GL_UNSIGNED_SHORT, nullptr);
    context_.forgetGlState();
}

} // namespace platform
