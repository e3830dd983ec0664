// Sections: opcodes and registers · reading a program text · writing GLSL · the assembler.
#include "platform/ShaderAssembler.h"

#include <cctype>
#include <optional>
#include <sstream>

namespace platform {
// ---------------------------------------------------------------- opcodes and registers

namespace {

// One row of the instruction table. The count leaves out the destination, so parseLine expects
// sources + 1 operand words: two for mov, three for m44.
struct OpInfo {
    const char* name;
    Opcode opcode;
    int sources;
};

constexpr OpInfo kOps[] = {
    {"mov", Opcode::Mov, 1}, {"add", Opcode::Add, 2}, {"sub", Opcode::Sub, 2}, {"mul", Opcode::Mul, 2},
    {"div", Opcode::Div, 2}, {"min", Opcode::Min, 2}, {"max", Opcode::Max, 2}, {"neg", Opcode::Neg, 1},
    {"abs", Opcode::Abs, 1}, {"sat", Opcode::Sat, 1}, {"rcp", Opcode::Rcp, 1}, {"frc", Opcode::Frc, 1},
    {"sqt", Opcode::Sqt, 1}, {"rsq", Opcode::Rsq, 1}, {"dp3", Opcode::Dp3, 2}, {"dp4", Opcode::Dp4, 2},
    {"m44", Opcode::M44, 2}, {"tex", Opcode::Tex, 2},
};

// Compares whole names and is case sensitive. The pointer leads into the static table, so it stays
// valid; null means an unknown opcode, which parseLine turns into a Failure.
const OpInfo* findOp(std::string_view name) {
    for (const auto& op : kOps)
        if (name == op.name) return &op;
    return nullptr;
}

// Sizes of the register files (op and oc have one register).
int fileSize(RegisterFile f, ProgramType t) {
    switch (f) {
    case RegisterFile::Attribute:
        return kVertexAttributes;
    case RegisterFile::Constant:
        return t == ProgramType::Vertex ? kVertexConstantRegisters : kFragmentConstantRegisters;
    case RegisterFile::Temporary:
        return 8;
    case RegisterFile::Varying:
        return 8;
    case RegisterFile::Output:
        return 1;
    case RegisterFile::Sampler:
        return kSamplers;
    }
    return 0;
}

// Thrown by the parsing helpers with only the reason in it. ShaderAssembler::assemble catches it
// and puts the line number and the source line in front, so the helpers need not know where they
// are. It does not derive from std::exception and needs its own catch clause.
struct Failure {
    std::string what;
};

// Both spellings map to the same four positions, so everything after parsing works with 0 to 3
// alone. The -1 is how the mask and swizzle loops notice a stray character, including a second
// dot.
int componentIndex(char c) {
    switch (c) {
    case 'x':
    case 'r':
        return 0;
    case 'y':
    case 'g':
        return 1;
    case 'z':
    case 'b':
        return 2;
    case 'w':
    case 'a':
        return 3;
    default:
        return -1;
    }
}

// Used to keep the two spellings apart within one suffix: the first letter sets the family and
// each letter must match it, so ".xg" is refused although both letters have an index.
bool isPositional(char c) {
    return c == 'x' || c == 'y' || c == 'z' || c == 'w';
}

// ---------------------------------------------------------------- reading a program text

// Parses "vt0.xy" etc. for the given program type.
Operand parseOperand(std::string_view token, ProgramType type, bool destination) {
    Operand o;
    std::string_view reg = token, comps;
    if (auto dot = token.find('.'); dot != std::string_view::npos) {
        reg = token.substr(0, dot);
        comps = token.substr(dot + 1);
        if (comps.empty()) throw Failure{"missing components after \".\" in \"" + std::string(token) + "\""};
    }
    // The register name is the whole leading run of letters, which is what tells "v0" (name "v")
    // from "va0" (name "va"). Whatever follows must be digits only.
    std::size_t letters = 0;
    while (letters < reg.size() && std::isalpha(static_cast<unsigned char>(reg[letters])))
        ++letters;
    std::string_view name = reg.substr(0, letters), number = reg.substr(letters);
    for (char c : number)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            throw Failure{"unknown register \"" + std::string(reg) + "\""};

    const bool vertex = type == ProgramType::Vertex;
    std::optional<RegisterFile> file;
    // The names accepted depend on the program type, so a vertex register in a fragment program
    // fails here as unknown. Only "v" is shared, since it carries values from one part to the
    // other.
    if (vertex) {
        if (name == "va")
            file = RegisterFile::Attribute;
        else if (name == "vc")
            file = RegisterFile::Constant;
        else if (name == "vt")
            file = RegisterFile::Temporary;
        else if (name == "v")
            file = RegisterFile::Varying;
        else if (name == "op")
            file = RegisterFile::Output;
    } else {
        if (name == "fc")
            file = RegisterFile::Constant;
        else if (name == "ft")
            file = RegisterFile::Temporary;
        else if (name == "v")
            file = RegisterFile::Varying;
        else if (name == "fs")
            file = RegisterFile::Sampler;
        else if (name == "oc")
            file = RegisterFile::Output;
    }
    if (!file)
        throw Failure{"unknown register \"" + std::string(reg) + "\" in a " +
                      (vertex ? "vertex" : "fragment") + " program"};
    o.file = *file;
    if (o.file == RegisterFile::Output) {
        if (!number.empty()) throw Failure{"unknown register \"" + std::string(reg) + "\""};
        o.index = 0;
    } else {
        // At most three digits reach std::stoi, so the value is 999 at most and the conversion
        // cannot overflow. The range check against the register file follows.
        if (number.empty() || number.size() > 3)
            throw Failure{"register \"" + std::string(reg) + "\" needs a number"};
        o.index = std::stoi(std::string(number));
        if (o.index >= fileSize(o.file, type))
            throw Failure{"register \"" + std::string(reg) + "\" is out of range (" + std::string(name) +
                          "0 to " + std::string(name) + std::to_string(fileSize(o.file, type) - 1) + ")"};
    }

    // Access runs one way for some files: attributes, constants and samplers are read only,
    // outputs are write only, and a varying is written by the vertex part and read by the fragment
    // part.
    if (destination) {
        if (o.file == RegisterFile::Attribute || o.file == RegisterFile::Constant ||
            o.file == RegisterFile::Sampler || (o.file == RegisterFile::Varying && !vertex))
            throw Failure{"\"" + std::string(reg) + "\" cannot be written"};
        if (!comps.empty()) {
            if (comps.size() > 4) throw Failure{"bad write mask \"." + std::string(comps) + "\""};
            const bool positional = isPositional(comps[0]);
            std::uint8_t mask = 0;
            int last = -1;
            // Components must climb strictly, which rules out repeats and reordering: ".xz" gives
            // 1 | 4 = 5, while ".zx" and ".xx" are refused. Without a suffix the operand keeps its
            // default mask.
            for (char c : comps) {
                int i = componentIndex(c);
                if (i < 0 || i <= last || isPositional(c) != positional)
                    throw Failure{"bad write mask \"." + std::string(comps) + "\""};
                last = i;
                mask = static_cast<std::uint8_t>(mask | (1u << i));
            }
            o.mask = mask;
        }
    } else {
        if (o.file == RegisterFile::Output || (o.file == RegisterFile::Varying && vertex))
            throw Failure{"\"" + std::string(reg) + "\" cannot be read"};
        if (!comps.empty()) {
            if (comps.size() > 4) throw Failure{"bad swizzle \"." + std::string(comps) + "\""};
            const bool positional = isPositional(comps[0]);
            // All four positions are filled, a short suffix repeating its last letter: ".xy"
            // becomes 0,1,1,1 and ".w" becomes 3,3,3,3. Order and repeats are free here, unlike in
            // a write mask.
            for (std::size_t k = 0; k < 4; ++k) {
                char c = comps[k < comps.size() ? k : comps.size() - 1];
                int i = componentIndex(c);
                if (i < 0 || isPositional(c) != positional)
                    throw Failure{"bad swizzle \"." + std::string(comps) + "\""};
                o.swizzle[k] = static_cast<std::uint8_t>(i);
            }
        }
    }
    return o;
}

// Starts from the defaults of SamplerFlags and applies the words from left to right, so the later
// of two opposing words wins: "repeat,clamp" ends as clamp.
SamplerFlags parseFlags(std::string_view flags) {
    SamplerFlags f;
    std::string word;
    std::istringstream in{std::string(flags)};
    while (std::getline(in, word, ',')) {
        std::size_t a = word.find_first_not_of(" \t"), b = word.find_last_not_of(" \t");
        if (a == std::string::npos) throw Failure{"empty sampler flag"};
        word = word.substr(a, b - a + 1);
        // These words are accepted but leave the flags unchanged.
        if (word == "2d" || word == "mipnone" || word == "nomip") continue;
        if (word == "clamp")
            f.repeat = false;
        else if (word == "repeat" || word == "wrap")
            f.repeat = true;
        else if (word == "linear")
            f.linear = true;
        else if (word == "nearest")
            f.linear = false;
        else
            throw Failure{"unknown sampler flag \"" + word + "\""};
    }
    return f;
}

// Commas, spaces and tabs all separate, and a run of them counts as one, so "vt0, va0" and "vt0
// va0" give the same two words and no empty word comes out.
std::vector<std::string> splitOperands(std::string_view rest) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : rest) {
        if (c == ',' || c == ' ' || c == '\t') {
            // The clear() matters after the move: a moved-from string has an unspecified value,
            // and the next word must start empty.
            if (!cur.empty()) out.push_back(std::move(cur)), cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

// Expects a line already trimmed and free of comments, as assemble passes it, since the opcode is
// taken from the very first character. Works from the outside in: opcode, sampler flags, operand
// count, single operands, then the rules that tie operands to the opcode.
Instruction parseLine(std::string_view line, ProgramType type) {
    Instruction ins;
    std::size_t p = 0;
    while (p < line.size() && !std::isspace(static_cast<unsigned char>(line[p])))
        ++p;
    std::string_view name = line.substr(0, p);
    const OpInfo* op = findOp(name);
    if (!op) throw Failure{"unknown opcode \"" + std::string(name) + "\""};
    ins.opcode = op->opcode;
    std::string_view rest = line.substr(p);

    bool hasFlags = false;
    // The flags are cut off before the operands are split, because they contain commas themselves
    // and would otherwise be counted as operands.
    if (auto lt = rest.find('<'); lt != std::string_view::npos) {
        auto gt = rest.find('>', lt);
        if (gt == std::string_view::npos) throw Failure{"unclosed \"<\""};
        if (rest.find_first_not_of(" \t", gt + 1) != std::string_view::npos)
            throw Failure{"text after the sampler flags"};
        if (op->opcode != Opcode::Tex) throw Failure{"sampler flags on \"" + std::string(name) + "\""};
        ins.sampler = parseFlags(rest.substr(lt + 1, gt - lt - 1));
        hasFlags = true;
        rest = rest.substr(0, lt);
    }
    if (op->opcode == Opcode::Tex && !hasFlags)
        throw Failure{"tex needs sampler flags such as <2d,clamp,linear>"};

    auto words = splitOperands(rest);
    if (static_cast<int>(words.size()) != op->sources + 1)
        throw Failure{"\"" + std::string(name) + "\" takes " + std::to_string(op->sources + 1) +
                      " operands, not " + std::to_string(words.size())};
    ins.dest = parseOperand(words[0], type, true);
    ins.sourceCount = op->sources;
    for (int i = 0; i < op->sources; ++i)
        ins.source[i] = parseOperand(words[i + 1], type, false);

    // parseOperand judges each register alone; these checks judge the combination. For tex, source
    // 0 is the coordinate and source 1 the sampler, and a sampler is refused in every other
    // position and opcode.
    if (op->opcode == Opcode::Tex) {
        if (type != ProgramType::Fragment) throw Failure{"tex only works in a fragment program"};
        if (ins.source[1].file != RegisterFile::Sampler) throw Failure{"tex samples from an fs register"};
        if (ins.source[0].file == RegisterFile::Sampler) throw Failure{"tex coordinates cannot be a sampler"};
    } else {
        for (int i = 0; i < ins.sourceCount; ++i)
            if (ins.source[i].file == RegisterFile::Sampler)
                throw Failure{"samplers can only be used by tex"};
    }
    if (op->opcode == Opcode::M44) {
        const Operand& m = ins.source[1];
        if (m.file != RegisterFile::Constant) throw Failure{"m44 takes its matrix from constant registers"};
        // The matrix takes four registers in a row, from its index to index + 3, but parseOperand
        // checked only the first. The highest start allowed is therefore the file size minus 4.
        if (m.index + 4 > fileSize(m.file, type))
            throw Failure{"m44 matrix runs past the last constant register"};
        // The rows are written out by register name alone, so a swizzle would have no effect on
        // them. An explicit ".xyzw" passes, being the identity.
        if (m.swizzle != std::array<std::uint8_t, 4>{0, 1, 2, 3})
            throw Failure{"m44 matrix cannot be swizzled"};
    }
    return ins;
}

// ---------------------------------------------------------------- writing GLSL

void noteUse(AssembledShader& s, const Instruction& ins) {
    // Gathers what makeGlsl has to declare. Constants and temporaries are kept as one past the
    // highest index, because they are declared from 0 up; attributes, varyings and samplers are
    // kept as one bit per register.
    auto useSource = [&](const Operand& o, int rows) {
        switch (o.file) {
        case RegisterFile::Attribute:
            s.attributesRead |= 1u << o.index;
            break;
        case RegisterFile::Constant:
            // For example, vc5 read alone raises the count to 6, while an m44 matrix starting at
            // vc4 raises it to 4 + 4 = 8.
            if (o.index + rows > s.constantRegistersUsed) s.constantRegistersUsed = o.index + rows;
            break;
        case RegisterFile::Temporary:
            if (o.index + 1 > s.temporariesUsed) s.temporariesUsed = o.index + 1;
            break;
        case RegisterFile::Varying:
            s.varyingsRead |= 1u << o.index;
            break;
        case RegisterFile::Sampler:
            s.samplersUsed |= 1u << o.index;
            // The flags belong to the sampler rather than to the single tex, so when several tex
            // lines use one sampler the last line decides.
            s.samplers[o.index] = ins.sampler;
            break;
        case RegisterFile::Output:
            break;
        }
    };
    for (int i = 0; i < ins.sourceCount; ++i)
        useSource(ins.source[i], ins.opcode == Opcode::M44 && i == 1 ? 4 : 1);
    // Destinations count too, since a temporary that is written but never read still needs a
    // declaration.
    if (ins.dest.file == RegisterFile::Temporary && ins.dest.index + 1 > s.temporariesUsed)
        s.temporariesUsed = ins.dest.index + 1;
    if (ins.dest.file == RegisterFile::Varying) s.varyingsWritten |= 1u << ins.dest.index;
}

// Names are always written back with these letters, so a program using rgba comes out as xyzw.
const char kComp[] = "xyzw";

// Constant registers read from attributes (batched programs); none for plain programs.
struct PerDraw {
    // A run of registers, first included and first + count excluded. The default count of 0
    // contains no register, which is how unbatched text goes through the same code.
    int first = 0, count = 0;
    bool has(int r) const { return r >= first && r < first + count; }
};

// rowOffset steps through the rows of an m44 matrix. The per-draw test uses the register after
// that step, so each row is named on its own: with first 4 and count 4, the matrix at vc4 becomes
// pv4 to pv7.
std::string regName(const Operand& o, ProgramType t, int rowOffset = 0, PerDraw perDraw = {}) {
    const bool v = t == ProgramType::Vertex;
    if (o.file == RegisterFile::Constant && perDraw.has(o.index + rowOffset))
        return (v ? "pv" : "qf") + std::to_string(o.index + rowOffset);
    const char* prefix = "";
    switch (o.file) {
    case RegisterFile::Attribute:
        prefix = "va";
        break;
    case RegisterFile::Constant:
        prefix = v ? "vc" : "fc";
        break;
    case RegisterFile::Temporary:
        prefix = v ? "vt" : "ft";
        break;
    case RegisterFile::Varying:
        prefix = "v";
        break;
    case RegisterFile::Output:
        return std::string(v ? "op" : "oc");
    case RegisterFile::Sampler:
        prefix = "fs";
        break;
    }
    std::string s(prefix);
    // Constants are elements of one uniform array, "vc[5]", whereas the other numbered registers
    // are separate variables, "vt5".
    if (o.file == RegisterFile::Constant)
        s.append("[").append(std::to_string(o.index + rowOffset)).append("]");
    else
        s.append(std::to_string(o.index));
    return s;
}

std::string maskText(std::uint8_t mask) {
    std::string m;
    for (int c = 0; c < 4; ++c)
        if (mask & (1u << c)) m.push_back(kComp[c]);
    return m;
}

// The source read at the destination's masked positions.
std::string sourceAt(const Operand& o, std::uint8_t mask, ProgramType t, PerDraw pd) {
    // Picks the swizzle by destination position, not from its start. With mask ".yw" and source
    // ".xy" (0,1,1,1), positions 1 and 3 are read and the result is ".yy". The operand thus has as
    // many components as the target, as GLSL assignment requires.
    std::string s = regName(o, t, 0, pd) + ".";
    for (int c = 0; c < 4; ++c)
        if (mask & (1u << c)) s.push_back(kComp[o.swizzle[c]]);
    return s;
}

// For operations whose input width is fixed by the opcode and not by the write mask: two
// components for tex coordinates, three for dp3, four for dp4 and the m44 vector.
std::string sourceFull(const Operand& o, int n, ProgramType t, PerDraw pd) {
    std::string s = regName(o, t, 0, pd) + ".";
    for (int c = 0; c < n; ++c)
        s.push_back(kComp[o.swizzle[c]]);
    return s;
}

// Each step clears the lowest set bit: 10 becomes 8, then 0, giving 2.
int bits(unsigned m) {
    int n = 0;
    for (; m; m &= m - 1)
        ++n;
    return n;
}

// GLSL has no vec1, so a single component needs the scalar type.
std::string vecType(int n) {
    return n == 1 ? "float" : "vec" + std::to_string(n);
}

std::string statement(const Instruction& ins, ProgramType t, PerDraw pd) {
    const std::uint8_t m = ins.dest.mask;
    const int n = bits(m);
    // The destination carries its mask as a suffix, so components outside it keep their earlier
    // values.
    const std::string d = regName(ins.dest, t) + "." + maskText(m);
    auto a = [&] { return sourceAt(ins.source[0], m, t, pd); };
    auto b = [&] { return sourceAt(ins.source[1], m, t, pd); };
    switch (ins.opcode) {
    case Opcode::Mov:
        return d + " = " + a() + ";";
    case Opcode::Add:
        return d + " = " + a() + " + " + b() + ";";
    case Opcode::Sub:
        return d + " = " + a() + " - " + b() + ";";
    case Opcode::Mul:
        return d + " = " + a() + " * " + b() + ";";
    case Opcode::Div:
        return d + " = " + a() + " / " + b() + ";";
    case Opcode::Min:
        return d + " = min(" + a() + ", " + b() + ");";
    case Opcode::Max:
        return d + " = max(" + a() + ", " + b() + ");";
    case Opcode::Neg:
        return d + " = -" + a() + ";";
    case Opcode::Abs:
        return d + " = abs(" + a() + ");";
    case Opcode::Sat:
        return d + " = clamp(" + a() + ", 0.0, 1.0);";
    case Opcode::Rcp:
        return d + " = 1.0 / " + a() + ";";
    case Opcode::Frc:
        return d + " = fract(" + a() + ");";
    case Opcode::Sqt:
        return d + " = sqrt(" + a() + ");";
    case Opcode::Rsq:
        return d + " = inversesqrt(" + a() + ");";
    case Opcode::Dp3:
    case Opcode::Dp4: {
        // A dot product is one number. The constructor spreads it over the masked components: mask
        // ".xyz" gives "vec3(dot(...))", and a single component gives "float(dot(...))".
        int k = ins.opcode == Opcode::Dp3 ? 3 : 4;
        return d + " = " + vecType(n) + "(dot(" + sourceFull(ins.source[0], k, t, pd) + ", " +
               sourceFull(ins.source[1], k, t, pd) + "));";
    }
    case Opcode::M44: {
        std::string s;
        const std::string v = sourceFull(ins.source[0], 4, t, pd);
        // One assignment per masked component, component c taking the dot product with matrix row
        // c. A mask of ".xyz" therefore leaves the fourth row unused.
        for (int c = 0; c < 4; ++c)
            if (m & (1u << c))
                s += regName(ins.dest, t) + "." + kComp[c] + " = dot(" + v + ", " +
                     regName(ins.source[1], t, c, pd) + ");\n    ";
        // Drops the line break and four spaces after the last row, five characters, because
        // makeGlsl ends the statement itself. This relies on at least one masked component,
        // otherwise the string would be empty.
        s.resize(s.size() - 5);
        return s;
    }
    case Opcode::Tex:
        // The lookup yields four components, and the mask after it cuts them to the width of the
        // destination.
        return d + " = texture2D(" + regName(ins.source[1], t) + ", " + sourceFull(ins.source[0], 2, t, pd) +
               ")." + maskText(m) + ";";
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------- the assembler

AssembleResult ShaderAssembler::assemble(ProgramType type, std::string_view text) {
    AssembleResult r;
    r.shader.type = type;
    bool wroteOutput = false;
    int lineNo = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so messages match the line numbers
        // of the source text.
        ++lineNo;
        std::string_view line = raw;
        if (auto c = line.find("//"); c != std::string_view::npos) line = line.substr(0, c);
        // Trimming "\r" lets text with Windows line ends through; otherwise it would stick to the
        // last operand.
        std::size_t a = line.find_first_not_of(" \t\r"), b = line.find_last_not_of(" \t\r");
        if (a == std::string_view::npos) {
            if (end == text.size()) break;
            continue;
        }
        line = line.substr(a, b - a + 1);
        try {
            Instruction ins = parseLine(line, type);
            ins.line = lineNo;
            // Any write counts, even a partial one such as "op.x", because the generated main()
            // starts the output at zero.
            if (ins.dest.file == RegisterFile::Output) wroteOutput = true;
            noteUse(r.shader, ins);
            r.shader.code.push_back(ins);
        } catch (const Failure& f) {
            r.error = "line " + std::to_string(lineNo) + " (" + std::string(line) + "): " + f.what;
            // A failed result carries no instructions, so checkLink turns it away as empty. The
            // use counts gathered from earlier lines stay in it.
            r.shader.code.clear();
            return r;
        } catch (const std::exception& e) { // number conversion
            r.error = "line " + std::to_string(lineNo) + " (" + std::string(line) + "): " + e.what();
            r.shader.code.clear();
            return r;
        }
        if (end == text.size()) break;
    }
    if (!wroteOutput) {
        r.error = type == ProgramType::Vertex ? "the vertex program never writes op"
                                              : "the fragment program never writes oc";
        // The whole shader is reset here, and the type is set again because the reset loses it.
        r.shader = AssembledShader{};
        r.shader.type = type;
        return r;
    }
    r.ok = true;
    return r;
}

// An empty string means the parts fit together. Types are checked first, since the varying masks
// mean something only in the right roles.
std::string ShaderAssembler::checkLink(const AssembledShader& vertex, const AssembledShader& fragment) {
    if (vertex.type != ProgramType::Vertex) return "the first part is not a vertex program";
    if (fragment.type != ProgramType::Fragment) return "the second part is not a fragment program";
    if (vertex.code.empty() || fragment.code.empty()) return "a part of the program is empty";
    // Bits read but not written. Reading v0 and v2 (5) with only v0 written (1) leaves 4, so v2 is
    // reported. With several missing, the lowest is named. A varying written but never read is no
    // error.
    unsigned missing = fragment.varyingsRead & ~vertex.varyingsWritten;
    for (int i = 0; i < 8; ++i)
        if (missing & (1u << i))
            return "fragment program reads v" + std::to_string(i) + ", which the vertex program never writes";
    return {};
}

namespace {

// Writes declarations first, then starting values, then the statements. The varyings mask must
// cover each varying the code names, or the text uses an undeclared variable. Both parts of a
// batched program need the same fragment range, because each declares the qf varyings from it.
std::string makeGlsl(const AssembledShader& s, unsigned varyings, const BatchRegisters* batch) {
    const ProgramType t = s.type;
    const bool v = t == ProgramType::Vertex;
    PerDraw own; // the registers of this part read from attributes or varyings
    PerDraw fragment;
    if (batch) {
        own = v ? PerDraw{batch->vertexFirst, batch->vertexCount}
                : PerDraw{batch->fragmentFirst, batch->fragmentCount};
        fragment = PerDraw{batch->fragmentFirst, batch->fragmentCount};
    }
    std::ostringstream o;
    o << "#version 100\n";
    if (v) {
        o << "precision highp float;\n";
    } else {
        // Fragment shaders in this GLSL version have no default float precision, and highp support
        // is optional there, hence the test with mediump as the way out.
        o << "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump "
             "float;\n#endif\n";
    }
    // The array keeps its full size in batched text, so the registers left in it keep their
    // numbers. With none used it is omitted, since GLSL allows no array of size zero.
    if (s.constantRegistersUsed > 0)
        o << "uniform vec4 " << (v ? "vc[" : "fc[") << s.constantRegistersUsed << "];\n";
    for (int i = 0; i < 8; ++i)
        if (varyings & (1u << i)) o << "varying vec4 v" << i << ";\n";
    for (int r = fragment.first; r < fragment.first + fragment.count; ++r)
        o << "varying vec4 qf" << r << ";\n";
    if (v) {
        for (int i = 0; i < kVertexAttributes; ++i)
            if (s.attributesRead & (1u << i)) o << "attribute vec4 va" << i << ";\n";
        for (int r = own.first; r < own.first + own.count; ++r)
            o << "attribute vec4 pv" << r << ";\n";
        // Fragment programs cannot read attributes, so their per-draw registers enter the vertex
        // part as pf and travel on as qf.
        for (int r = fragment.first; r < fragment.first + fragment.count; ++r)
            o << "attribute vec4 pf" << r << ";\n";
    } else {
        for (int i = 0; i < kSamplers; ++i)
            if (s.samplersUsed & (1u << i)) o << "uniform sampler2D fs" << i << ";\n";
    }
    o << "void main() {\n";
    // A temporary read before it is written, or written only in part, thus gives zero instead of
    // an undefined value.
    for (int i = 0; i < s.temporariesUsed; ++i)
        o << "    vec4 " << (v ? "vt" : "ft") << i << " = vec4(0.0);\n";
    o << "    vec4 " << (v ? "op" : "oc") << " = vec4(0.0);\n";
    // The vertex part starts every value it hands on at zero, so no undefined component (of a
    // partly written one, say) reaches a pixel.
    if (v) {
        for (int i = 0; i < 8; ++i)
            if (varyings & (1u << i)) o << "    v" << i << " = vec4(0.0);\n";
        for (int r = fragment.first; r < fragment.first + fragment.count; ++r)
            o << "    qf" << r << " = pf" << r << ";\n";
    }
    // Only this part's own range is passed on, so the vertex code never refers to the fragment's
    // per-draw registers; those are merely copied above.
    for (const auto& ins : s.code)
        o << "    " << statement(ins, t, own) << "\n";
    o << (v ? "    gl_Position = op;\n" : "    gl_FragColor = oc;\n") << "}\n";
    return o.str();
}

} // namespace

std::string ShaderAssembler::glsl(const AssembledShader& s, unsigned varyings) {
    return makeGlsl(s, varyings, nullptr);
}

// The register numbers in perDraw refer to the original constant registers of each part, and the
// attribute names keep them: vertex register 4 is read as pv4.
std::string ShaderAssembler::batchGlsl(const AssembledShader& s, unsigned varyings,
                                       const BatchRegisters& perDraw) {
    return makeGlsl(s, varyings, &perDraw);
}

} // namespace platform
