/*
 * Prepares a new render context for 2D drawing and makes the programs and buffers used with it.
 * Drawing classes register callbacks through static hook objects; init stores the context first,
 * because the creation functions reach it through require, then runs the callbacks in ascending
 * order. After them it builds the shared quad and the projection, binds the 2D state and runs the
 * sprite hook last.
 */
#include "engine/Context.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/MEngine.h"
#include "platform/ShaderAssembler.h"

namespace engine {

namespace {

struct Hook {
    int order;
    void (*initContext)();
};

// Function-local so that registrations from other files' static objects always find it made.
std::vector<Hook>& hooks() {
    static std::vector<Hook> list;
    return list;
}

// Returns a reference to the stored pointer, so the same function serves for reading and for
// setting the hook. A later registration replaces an earlier one.
void (*&spriteProgramHook())() {
    static void (*hook)() = nullptr;
    return hook;
}

using Matrix = std::array<double, 16>; // row-major

// Computes a * b for row-major matrices; applied to a column vector, the product performs b first
// and then a.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = s;
        }
    return r;
}

platform::RenderContext& require() {
    if (!Context::context) throw std::runtime_error("context missing");
    return *Context::context;
}

} // namespace

Context::InitContextHook::InitContextHook(int order, void (*initContext)()) {
    auto& list = hooks();
    // upper_bound places a new hook behind those of equal order, so equal orders keep their
    // registration order.
    auto at =
        std::upper_bound(list.begin(), list.end(), order, [](int o, const Hook& h) { return o < h.order; });
    list.insert(at, Hook{order, initContext});
}

Context::SpriteProgramHook::SpriteProgramHook(void (*setSpriteProgramm)()) {
    spriteProgramHook() = setSpriteProgramm;
}

void Context::init(platform::RenderContext* renderContext) {
    if (!renderContext) throw std::invalid_argument("Context::init needs a render context");
    context = renderContext;
    // Whatever was current belonged to the old context.
    currentPROGRAMM = -1;
    currentVB = -1;
    // The hooks below therefore run without a quad; a callback must not rely on it.
    quad.reset();

    for (const Hook& h : hooks())
        h.initContext();

    quad = createVertexBuffer(4, 4);
    static const float unitQuad[16] = {-1, -1, 0, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1};
    quad->uploadFromVector(unitQuad, 0, 4);

    // Identity, then a translation by (-375, -240, 0), then a scaling by (2/750, -2/480, 0.01).
    Matrix m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Matrix translate = {1, 0, 0, -375, 0, 1, 0, -240, 0, 0, 1, 0, 0, 0, 0, 1};
    const Matrix scale = {2.0 / 750, 0, 0, 0, 0, -2.0 / 480, 0, 0, 0, 0, 0.01, 0, 0, 0, 0, 1};
    // Each new step is multiplied on the left so that it acts after the earlier ones. The point
    // (0, 0) moves to (-375, -240) and scales to (-1, 1).
    m = multiply(translate, m);
    m = multiply(scale, m);
    projection = m;

    // Needs the quad and projection made above, and comes before the sprite hook so that the hook
    // finds the 2D state bound.
    set2dBuffers();
    if (auto setSprite = spriteProgramHook()) setSprite();
}

std::shared_ptr<platform::VertexBuffer> Context::createVertexBuffer(int numVertices, int data32PerVertex) {
    return require().createVertexBuffer(numVertices, data32PerVertex);
}

std::shared_ptr<platform::IndexBuffer> Context::createIndexBuffer(int numIndices) {
    return require().createIndexBuffer(numIndices);
}

std::string Context::withFiltering(std::string_view programText) {
    const std::string& mode = MEngine::filtring;
    if (mode == "linear") return std::string(programText);
    std::string out;
    std::size_t pos = 0;
    while (pos < programText.size()) {
        const std::size_t open = programText.find('<', pos);
        const std::size_t close = open == std::string_view::npos ? open : programText.find('>', open);
        // Covers a missing "<" as well as an unclosed one; the untouched tail is appended after
        // the loop.
        if (close == std::string_view::npos) break;
        out.append(programText.substr(pos, open + 1 - pos));
        // The flags between the brackets, comma separated: only the filter word changes.
        std::string_view flags = programText.substr(open + 1, close - open - 1);
        // The <= lets an empty last flag through, so "<2d,>" keeps its comma. Whole flags are
        // compared: with the mode "nearest", "<2d,linear>" becomes "<2d,nearest>", while a longer
        // word containing "linear" stays.
        for (std::size_t start = 0; start <= flags.size();) {
            std::size_t comma = flags.find(',', start);
            if (comma == std::string_view::npos) comma = flags.size();
            const std::string_view flag = flags.substr(start, comma - start);
            out.append(flag == "linear" ? std::string_view(mode) : flag);
            if (comma < flags.size()) out.push_back(',');
            start = comma + 1;
        }
        out.push_back('>');
        pos = close + 1;
    }
    out.append(programText.substr(std::min(pos, programText.size())));
    return out;
}

std::shared_ptr<platform::Program> Context::createProgramm(std::string_view vertexText,
                                                           std::string_view fragmentText) {
    // Both texts are assembled before the program is created, so a rejected text leaves nothing
    // behind in the render context.
    auto vertex = platform::ShaderAssembler::assemble(platform::ProgramType::Vertex, vertexText);
    if (!vertex.ok) throw std::runtime_error(vertex.error);
    auto fragment =
        platform::ShaderAssembler::assemble(platform::ProgramType::Fragment, withFiltering(fragmentText));
    if (!fragment.ok) throw std::runtime_error(fragment.error);
    auto program = require().createProgram();
    program->upload(vertex.shader, fragment.shader);
    program->setBatchRegisters(
        {OBJECT_REGISTERS_FIRST, OBJECT_REGISTERS_COUNT, 0, platform::kFragmentConstantRegisters});
    return program;
}

void Context::set2dBuffers() {
    auto& c = require();
    currentVB = D_SPRITE_BUFFER;
    // Registers 8..11 take the rows of the projection, so each output component is one dot product.
    float rows[16];
    for (int i = 0; i < 16; ++i)
        rows[i] = static_cast<float>(projection[static_cast<std::size_t>(i)]);
    c.setProgramConstants(platform::ProgramType::Vertex, 8, rows, 4);
    c.setBlendFactors(platform::BlendFactor::One, platform::BlendFactor::OneMinusSourceAlpha);
    c.setCulling(platform::TriangleFace::None);
    // Offsets count 32-bit values within a vertex of four: x, y at 0 and u, v at 2.
    c.setVertexBufferAt(0, quad, 0, platform::VertexFormat::Float2);
    c.setVertexBufferAt(1, quad, 2, platform::VertexFormat::Float2);
}

} // namespace engine
