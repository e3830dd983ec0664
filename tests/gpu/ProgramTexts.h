// The engine's program texts, exactly as the drawing classes hand them to the assembler.
#pragma once

#include <string>

namespace gpu_test {

inline const std::string kSpriteVertex = "mov v0, va1\n"
                                         "mov vt0, va0\n"
                                         "mov v1, vc25\n"
                                         "mul vt0.xy, va0.xy, vc24.zw\n"
                                         "mul vt1.xyz, vt0.xxy, vc25.yxx\n"
                                         "neg vt1.z, vt1.z\n"
                                         "mul vt1.w, vt0.y, vc25.y\n"
                                         "add vt0.xy, vt1.xy, vt1.zw\n"
                                         "add vt0.xy, vt0.xy, vc24.xy\n"
                                         "m44 op, vt0, vc8";

inline const std::string kSpriteFragment = "tex ft0, v0.xy, fs0 <2d,clamp,linear>\n"
                                           "mul oc.xyzw ft0.xyzw, v1.zzzz";

inline const std::string kTintFragment = "tex ft0, v0.xy, fs0 <2d,clamp,linear>\n"
                                         "add ft0.xyz, ft0.xyz, fc0.www\n"
                                         "mul ft0.xyz, ft0.xyz, ft0.www\n"
                                         "sat ft0.xyz, ft0.xyz\n"
                                         "mul oc.xyzw ft0.xyzw, v1.zzzz";

inline const std::string kTextVertex = "mov v0, va1\n"
                                       "mov vt0, va0\n"
                                       "mul vt0.xy, va0.xy, vc24.zw\n"
                                       "mul vt1.xyz, vt0.xxy, vc25.yxx\n"
                                       "neg vt1.z, vt1.z\n"
                                       "mul vt1.w, vt0.y, vc25.y\n"
                                       "add vt0.xy, vt1.xy, vt1.zw\n"
                                       "add vt0.xy, vt0.xy, vc24.xy\n"
                                       "m44 op, vt0, vc8";

inline const std::string kTextFragment = "tex ft0, v0.xy, fs0 <2d,clamp,linear>\n"
                                         "mul ft1, fc0, ft0.x\n"
                                         "mul ft2, fc1, ft0.y\n"
                                         "mul ft1.xyz, ft1.xyz, fc0.www\n"
                                         "mul ft2.xyz, ft2.xyz, fc1.www\n"
                                         "add oc, ft1, ft2";

inline const std::string kFillVertex = "mov v0, va1\n"
                                       "mul vt0.xy, va1.xy vc26.zw\n"
                                       "add v0.xy, vt0.xy, vc26.xy\n"
                                       "mov vt0, va0\n"
                                       "mov v1, vc25\n"
                                       "mul vt0.xy, va0.xy, vc24.zw\n"
                                       "mul vt1.xyz, vt0.xxy, vc25.yxx\n"
                                       "neg vt1.z, vt1.z\n"
                                       "mul vt1.w, vt0.y, vc25.y\n"
                                       "add vt0.xy, vt1.xy, vt1.zw\n"
                                       "add vt0.xy, vt0.xy, vc24.xy\n"
                                       "m44 op, vt0, vc8";

inline const std::string kFillFragment = "tex ft0, v0.xy, fs0 <2d,repeat,linear>\n"
                                         "mul oc.xyzw ft0.xyzw, v1.zzzz";

struct ProgramPair {
    const char* name;
    const std::string* vertex;
    const std::string* fragment;
};

inline const ProgramPair kAllPrograms[] = {
    {"sprite", &kSpriteVertex, &kSpriteFragment},
    {"tinted sprite", &kSpriteVertex, &kTintFragment},
    {"text", &kTextVertex, &kTextFragment},
    {"fill", &kFillVertex, &kFillFragment},
};

} // namespace gpu_test
