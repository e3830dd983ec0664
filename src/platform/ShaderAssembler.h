// The shader assembler: turns the engine's program texts into GLSL ES 1.00.
//
// A program text is one instruction a line: an opcode, a destination and up to two sources,
// separated by commas or blanks, and for `tex` a flag list in angle brackets:
//
//     tex ft0, v0.xy, fs0 <2d,clamp,linear>
//     mul vt1.xyz, vt0.xxy, vc25.yxx
//
// Register files: va (vertex attributes), vc (vertex constants), vt (vertex temporaries),
// v (values handed from the vertex to the fragment program), op (output position),
// fc (fragment constants), ft (fragment temporaries), fs (samplers), oc (output colour).
// A destination may carry a write mask (components in order, e.g. .xz); a source may carry a
// swizzle of one to four components (a short one repeats its last component). Component i of
// the destination takes component i of each swizzled source.
//
// Opcodes: mov add sub mul div min max neg abs sat rcp frc sqt rsq dp3 dp4 m44 tex.
// Anything else is an error that names the line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RenderContext.h"

namespace platform {

enum class RegisterFile : std::uint8_t {
    Attribute, // va
    Constant,  // vc / fc
    Temporary, // vt / ft
    Varying,   // v
    Output,    // op / oc
    Sampler,   // fs
};

enum class Opcode : std::uint8_t {
    Mov,
    Add,
    Sub,
    Mul,
    Div,
    Min,
    Max,
    Neg,
    Abs,
    Sat,
    Rcp,
    Frc,
    Sqt,
    Rsq,
    Dp3,
    Dp4,
    M44,
    Tex,
};

struct Operand {
    RegisterFile file = RegisterFile::Temporary;
    int index = 0;
    std::array<std::uint8_t, 4> swizzle = {0, 1, 2, 3}; // sources: component read for x, y, z, w
    std::uint8_t mask = 0xF;                            // destinations: bit c = component c written
};

struct SamplerFlags {
    bool repeat = false; // otherwise clamp at the edges
    bool linear = true;  // otherwise nearest
};

struct Instruction {
    Opcode opcode = Opcode::Mov;
    Operand dest;
    Operand source[2];
    int sourceCount = 0;
    SamplerFlags sampler; // tex only; source[1] is the sampler
    int line = 0;         // 1-based line of the program text
};

struct AssembledShader {
    ProgramType type = ProgramType::Vertex;
    std::vector<Instruction> code;
    unsigned varyingsWritten = 0; // vertex: bit i = v<i> written
    unsigned varyingsRead = 0;    // fragment: bit i = v<i> read
    unsigned attributesRead = 0;  // vertex: bit i = va<i> read
    unsigned samplersUsed = 0;    // fragment: bit i = fs<i> sampled
    std::array<SamplerFlags, kSamplers> samplers{};
    int constantRegistersUsed = 0; // highest constant register read, plus one
    int temporariesUsed = 0;       // highest temporary, plus one
};

struct AssembleResult {
    bool ok = false;
    std::string error; // "line N (TEXT): what is wrong" when !ok
    AssembledShader shader;
};

class ShaderAssembler {
  public:
    static AssembleResult assemble(ProgramType type, std::string_view text);

    // GLSL ES 1.00 source of one part. `varyings` is the set of v registers declared (the union of
    // what both parts of a program use, so that they link).
    static std::string glsl(const AssembledShader& shader, unsigned varyings);
    // The same for drawing batches: the constant registers in `perDraw` are read from vertex
    // attributes instead (vertex registers r as "pv<r>"; fragment registers r as "pf<r>", which
    // the vertex part hands on unchanged as the varying "qf<r>"). The vertex part must be given
    // the fragment part's per-draw registers too (both parts take the same `perDraw`).
    static std::string batchGlsl(const AssembledShader& shader, unsigned varyings,
                                 const BatchRegisters& perDraw);

    // Checks that a vertex and a fragment part make a program; empty when they do, else the
    // reason ("fragment program reads v1, which the vertex program never writes").
    static std::string checkLink(const AssembledShader& vertex, const AssembledShader& fragment);
};

} // namespace platform
