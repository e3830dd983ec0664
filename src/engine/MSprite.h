// The engine's textured display object: shows one frame of a texture set, moves by per-step
// speeds, steps through its frames at a fractional rate, and can be tinted and faded.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/MDisplayObjectContainer.h"
#include "engine/MTexture.h"
#include "engine/system/State.h"
#include "platform/RenderContext.h"

namespace engine {

class MSprite : public MDisplayObjectContainer {
    VELLORUM_CLASS(MSprite)

    double xSpeed = 0;
    double ySpeed = 0;
    double rSpeed = 0;
    int32_t animation = 0; // texture registry id of the set shown
    int32_t frame = 0;     // member of the set shown
    double animSpeed = 0;  // frames per step; negative plays backwards
    double tint = 0;       // added to the colour channels; 0 = untinted
    double animCounter = 0;

    // What was fetched for the remembered animation id and frame (-1 forces a fetch).
    TextureSetRef currentSet;
    MTexture* currentTexture = nullptr;
    int32_t currentAnimID = -1;
    int32_t currentFrameID = -1;

    void newPreConstruction() override;
    void updateInner() override;
    void recalcGlobals() override;
    void render() override;
    void onSceneShow() override;
    // Forgets the remembered animation and frame, so the next recalcGlobals fetches again.
    void retakeCurrentAnimAndPic();
    // Length of the current set, 0 without one.
    int32_t totalFrames() const;

    // Shared by all sprites; rebuilt at every context creation.
    static void initContext();
    static void setSpriteProgramm();
    static void setSpriteTintProgramm();

    static const char* const VERTEX_PROGRAMM;
    static const char* const FRAGMENT_PROGRAMM;
    static const char* const FRAGMENT_TINT_PROGRAMM;

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        std::shared_ptr<platform::Program> spriteProgramm;
        std::shared_ptr<platform::Program> spriteTintProgramm;
        std::shared_ptr<platform::IndexBuffer> quadIndexes;
    };
    static inline State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(MSprite)

    static inline auto& spriteProgramm = st.spriteProgramm;
    static inline auto& spriteTintProgramm = st.spriteTintProgramm;
    static inline auto& quadIndexes = st.quadIndexes;
};

} // namespace engine
