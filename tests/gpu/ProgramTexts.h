// The engine's program texts, exactly as the drawing classes hand them to the assembler.
#pragma once

#include <string>

#include "engine/MFillSprite.h"
#include "engine/MSprite.h"
#include "engine/MTextField.h"

namespace gpu_test {

// Being inline, this is one string object for all test files that include the header, so the
// addresses held in kAllPrograms are the same everywhere.
inline const std::string kSpriteVertex = engine::MSprite::VERTEX_PROGRAMM;
inline const std::string kSpriteFragment = engine::MSprite::FRAGMENT_PROGRAMM;
inline const std::string kTintFragment = engine::MSprite::FRAGMENT_TINT_PROGRAMM;
inline const std::string kTextVertex = engine::MTextField::VERTEX_PROGRAMM;
inline const std::string kTextFragment = engine::MTextField::FRAGMENT_PROGRAMM;
inline const std::string kFillVertex = engine::MFillSprite::VERTEX_PROGRAMM;
inline const std::string kFillFragment = engine::MFillSprite::FRAGMENT_PROGRAMM;

// Holds pointers to the strings above instead of copies, so a text used by two programs exists
// once.
struct ProgramPair {
    const char* name;
    const std::string* vertex;
    const std::string* fragment;
};

// The first two pairs share a vertex text and differ in the fragment text. Tests loop over this
// array, so a pair added here is assembled, link-checked and compiled without further changes.
inline const ProgramPair kAllPrograms[] = {
    {"sprite", &kSpriteVertex, &kSpriteFragment},
    {"tinted sprite", &kSpriteVertex, &kTintFragment},
    {"text", &kTextVertex, &kTextFragment},
    {"fill", &kFillVertex, &kFillFragment},
};

} // namespace gpu_test
