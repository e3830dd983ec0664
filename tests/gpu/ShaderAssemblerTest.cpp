/*
 * Checks the way from program text to shader data without any graphics context: assemble parses
 * the text, glsl turns the result into source, and checkLink compares what one stage writes with
 * what the other reads. Errors come back as text in the result rather than as exceptions, so tests
 * look at ok first and then at the shader or the message. The engine's real programs are covered
 * first, then details of masks and swizzles, and a table of faulty texts pins down the messages.
 */
#include <gtest/gtest.h>

#include "ProgramTexts.h"
#include "platform/ShaderAssembler.h"

using platform::AssembleResult;
using platform::Opcode;
using platform::ProgramType;
using platform::RegisterFile;
using platform::ShaderAssembler;

namespace {

// The stage is part of the input, because the same register name can be legal in one stage and
// unknown in the other: fc0 is refused here and va0 in fragment.
AssembleResult vertex(const std::string& t) {
    return ShaderAssembler::assemble(ProgramType::Vertex, t);
}
AssembleResult fragment(const std::string& t) {
    return ShaderAssembler::assemble(ProgramType::Fragment, t);
}

TEST(ShaderAssembler, EngineProgramsAssembleAndLink) {
    for (const auto& p : gpu_test::kAllPrograms) {
        SCOPED_TRACE(p.name);
        auto v = vertex(*p.vertex);
        auto f = fragment(*p.fragment);
        ASSERT_TRUE(v.ok) << v.error;
        ASSERT_TRUE(f.ok) << f.error;
        // An empty string means the stages fit together; otherwise it holds the reason.
        EXPECT_EQ(ShaderAssembler::checkLink(v.shader, f.shader), "");
        // Every program reads x, y from va0 and u, v from va1, the projection from vc8..11 and
        // the placement from vc24/vc25, and samples fs0.
        EXPECT_EQ(v.shader.attributesRead, 0b11u);
        // The count is the highest register read plus one, so vc25 gives 26 even though lower
        // registers are skipped. It is a lower bound because the fill program reads vc26 and gives
        // 27.
        EXPECT_GE(v.shader.constantRegistersUsed, 26);
        // A bit set like attributesRead: bit 0 stands for fs0.
        EXPECT_EQ(f.shader.samplersUsed, 1u);
        EXPECT_NE(ShaderAssembler::glsl(v.shader, v.shader.varyingsWritten).find("gl_Position = op;"),
                  std::string::npos);
    }
    // The fill program also reads vc26 and samples with repeat; the others clamp.
    EXPECT_EQ(vertex(gpu_test::kFillVertex).shader.constantRegistersUsed, 27);
    EXPECT_TRUE(fragment(gpu_test::kFillFragment).shader.samplers[0].repeat);
    EXPECT_FALSE(fragment(gpu_test::kSpriteFragment).shader.samplers[0].repeat);
}

TEST(ShaderAssembler, MasksSwizzlesAndMissingCommas) {
    // "mul oc.xyzw ft0.xyzw, v1.zzzz" has no comma after its destination.
    auto f = fragment("tex ft0, v0.xy, fs0 <2d,clamp,nearest>\nmul oc.xyzw ft0.xyzw, v1.zzzz");
    ASSERT_TRUE(f.ok) << f.error;
    ASSERT_EQ(f.shader.code.size(), 2u);
    const auto& mul = f.shader.code[1];
    EXPECT_EQ(mul.opcode, Opcode::Mul);
    EXPECT_EQ(mul.dest.file, RegisterFile::Output);
    EXPECT_EQ(mul.source[0].file, RegisterFile::Temporary);
    EXPECT_EQ(mul.source[1].file, RegisterFile::Varying);
    // Components are stored as positions, x = 0 to w = 3, so zzzz becomes four times 2.
    EXPECT_EQ(mul.source[1].swizzle, (std::array<std::uint8_t, 4>{2, 2, 2, 2}));
    EXPECT_FALSE(f.shader.samplers[0].linear);

    // A short swizzle repeats its last component; the mask picks positions of both sources.
    auto v = vertex("mul vt1.xyz, vt0.xxy, vc25.yxx\nmul vt1.w, vt0.y, vc25.y\nm44 op, vt1, vc8");
    ASSERT_TRUE(v.ok) << v.error;
    // Bit 0 is x and bit 3 is w, so xyz gives 0111 and w alone gives 1000.
    EXPECT_EQ(v.shader.code[0].dest.mask, 0b0111);
    EXPECT_EQ(v.shader.code[0].source[0].swizzle, (std::array<std::uint8_t, 4>{0, 0, 1, 1}));
    EXPECT_EQ(v.shader.code[1].dest.mask, 0b1000);
    // This program writes no varyings, so the set passed is 0.
    const std::string glsl = ShaderAssembler::glsl(v.shader, 0);
    // Only the letters under the mask are printed. The source is stored as x, x, y, y, but with
    // xyz written the repeated fourth letter drops out.
    EXPECT_NE(glsl.find("vt1.xyz = vt0.xxy * vc[25].yxx;"), std::string::npos) << glsl;
    // The lone y was widened to yyyy, so the w position finds y as well.
    EXPECT_NE(glsl.find("vt1.w = vt0.y * vc[25].y;"), std::string::npos) << glsl;
    // m44 becomes one dot product per component, each with the next register: x uses vc8, so w
    // uses vc8 + 3 = vc11.
    EXPECT_NE(glsl.find("op.w = dot(vt1.xyzw, vc[11]);"), std::string::npos) << glsl;
}

struct Fault {
    // Free text with spaces, unlike a test name; the generator below the table converts it.
    const char* what;
    ProgramType type;
    const char* text;
    const char* expected; // part of the error
};

class ShaderAssemblerFaults : public ::testing::TestWithParam<Fault> {};

// Compares only part of the message, so a case can pin the full line prefix or just the words that
// matter.
TEST_P(ShaderAssemblerFaults, RejectsAndNamesTheLine) {
    const Fault& f = GetParam();
    auto r = ShaderAssembler::assemble(f.type, f.text);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(f.expected), std::string::npos) << r.error;
    // A failed result carries no instructions, so a half-read program cannot be passed on by
    // mistake.
    EXPECT_TRUE(r.shader.code.empty());
}

// Also serves as a whole program in the table: it parses, but since nothing writes op it is
// refused at the end.
const char* kV = "mov v0, va1\n"; // a good first line, so faults sit on line 2

// The m44 line after a bad line supplies the required position, so a missing op cannot be what
// makes the text fail. Vertex constants run from vc0 to vc127: vc128 is out of range by itself,
// and m44 from vc125 fails because it reads four registers and would need vc128.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShaderAssemblerFaults,
    ::testing::Values(
        Fault{"unknown opcode", ProgramType::Vertex, "mov v0, va1\nmad vt0, va0, vc0\nm44 op, vt0, vc8",
              "line 2 (mad vt0, va0, vc0): unknown opcode \"mad\""},
        Fault{"unknown register", ProgramType::Vertex, "mov v0, va1\nmov vt0, vx0\nm44 op, vt0, vc8",
              "line 2 (mov vt0, vx0): unknown register \"vx0\""},
        Fault{"fragment file in a vertex program", ProgramType::Vertex, "mov vt0, fc0\nm44 op, vt0, vc8",
              "line 1 (mov vt0, fc0): unknown register \"fc0\""},
        Fault{"vertex file in a fragment program", ProgramType::Fragment, "mov oc, va0",
              "line 1 (mov oc, va0): unknown register"},
        Fault{"register out of range", ProgramType::Vertex, "mov v0, va1\nmov vt0, vc128\nm44 op, vt0, vc8",
              "line 2 (mov vt0, vc128): register \"vc128\" is out of range"},
        Fault{"fragment constant out of range", ProgramType::Fragment, "mov oc, fc28", "out of range"},
        Fault{"mask out of order", ProgramType::Vertex, "mov vt0.yx, va0\nm44 op, vt0, vc8",
              "line 1 (mov vt0.yx, va0): bad write mask \".yx\""},
        Fault{"mask repeats", ProgramType::Vertex, "mov vt0.xx, va0\nm44 op, vt0, vc8", "bad write mask"},
        Fault{"mask letter", ProgramType::Vertex, "mov vt0.xq, va0\nm44 op, vt0, vc8", "bad write mask"},
        Fault{"swizzle letter", ProgramType::Vertex, "mov vt0, va0.xk\nm44 op, vt0, vc8", "bad swizzle"},
        Fault{"swizzle too long", ProgramType::Vertex, "mov vt0, va0.xyzwx\nm44 op, vt0, vc8", "bad swizzle"},
        Fault{"missing operand", ProgramType::Vertex, "mov v0, va1\nadd vt0, va0\nm44 op, vt0, vc8",
              "line 2 (add vt0, va0): \"add\" takes 3 operands, not 2"},
        Fault{"writing a constant", ProgramType::Vertex, "mov vc0, va0\nm44 op, va0, vc8",
              "\"vc0\" cannot be written"},
        Fault{"reading the output", ProgramType::Fragment, "mov ft0, oc\nmov oc, ft0",
              "\"oc\" cannot be read"},
        Fault{"tex without flags", ProgramType::Fragment, "tex ft0, v0.xy, fs0\nmov oc, ft0",
              "needs sampler flags"},
        Fault{"tex with an unknown flag", ProgramType::Fragment,
              "tex ft0, v0.xy, fs0 <2d,clamp,cubic>\nmov oc, ft0", "unknown sampler flag \"cubic\""},
        Fault{"tex from a non-sampler", ProgramType::Fragment,
              "tex ft0, v0.xy, fc0 <2d,clamp,linear>\nmov oc, ft0", "tex samples from an fs register"},
        Fault{"tex in a vertex program", ProgramType::Vertex,
              "tex vt0, va0, vc0 <2d,clamp,linear>\nm44 op, vt0, vc8", "only works in a fragment program"},
        Fault{"m44 past the last constant", ProgramType::Vertex, "m44 op, va0, vc125",
              "m44 matrix runs past"},
        Fault{"no position written", ProgramType::Vertex, kV, "never writes op"},
        Fault{"no colour written", ProgramType::Fragment, "tex ft0, v0.xy, fs0 <2d,clamp,linear>",
              "never writes oc"}),
    [](const ::testing::TestParamInfo<Fault>& info) {
        // The test framework takes only letters, digits and underscores, so "unknown opcode"
        // becomes "unknown_opcode". Two descriptions must not become equal this way, since test
        // names have to be unique.
        std::string n = info.param.what;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(ShaderAssembler, LinkNeedsEveryVaryingTheFragmentReads) {
    auto v = vertex("mov v0, va1\nm44 op, va0, vc8");
    // Each stage is valid by itself. The gap shows only when they are compared: this one reads v0
    // and v1, but the vertex program writes v0 alone.
    auto f = fragment("mul oc, v0, v1");
    ASSERT_TRUE(v.ok && f.ok);
    EXPECT_EQ(ShaderAssembler::checkLink(v.shader, f.shader),
              "fragment program reads v1, which the vertex program never writes");
    // Passing the stages in the wrong order must also give an error, not an empty string.
    EXPECT_NE(ShaderAssembler::checkLink(f.shader, v.shader), "");
}

TEST(ShaderAssembler, BlankLinesAndCommentsKeepLineNumbers) {
    auto r = vertex("// placement\n\nmov v0, va1\n  \nfoo vt0, va0\n");
    EXPECT_FALSE(r.ok);
    // rfind with start 0 can match only at the beginning, so the message has to open with the line
    // number.
    EXPECT_EQ(r.error.rfind("line 5 (foo vt0, va0):", 0), 0u) << r.error;
}

} // namespace
