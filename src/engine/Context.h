// The engine's hold on the render context: the 2D projection, the shared unit quad, the program
// compiler entry and the small render-state cache that lets the drawing classes skip needless
// program and buffer switches.
//
// Every drawing class (sprites, panels, text fields, fill sprites, tile blocks) rebuilds its
// programs and buffers in its own initContext(), which `init` calls at every context creation.
// A class joins that list once, at start-up, with a static Context::InitContextHook.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/system/State.h"
#include "platform/RenderContext.h"

namespace engine {

class Context {
  public:
    // Program and buffer ids kept in currentPROGRAMM and currentVB.
    static constexpr int D_SPRITE_PROGRAMM = 12;
    static constexpr int D_SPRITE_BUFFER = 13;
    static constexpr int D_TEXT_PROGRAMM = 14;
    static constexpr int D_SPRITE_TINT_PROGRAMM = 15;
    static constexpr int D_FILL_PROGRAMM = 16;

    // The vertex constant registers that hold one object's values (placement, turn and opacity,
    // a fill's offset): every drawing class sets them anew for each object, as it does all the
    // fragment constants (its colours). The render context lets them travel with the vertices,
    // so that objects drawn one after another with the same program and texture become one draw.
    static constexpr int OBJECT_REGISTERS_FIRST = 24;
    static constexpr int OBJECT_REGISTERS_COUNT = 4;

    // Order in which the drawing classes rebuild at a context creation.
    enum InitOrder {
        INIT_SPRITE = 0,
        INIT_SLICE9 = 1,
        INIT_TEXT_FIELD = 2,
        INIT_FILL_SPRITE = 3,
        INIT_TILE8X8 = 4
    };

    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        platform::RenderContext* context = nullptr;
        std::shared_ptr<platform::VertexBuffer> quad;
        std::array<double, 16> projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        int currentPROGRAMM = -1; // starts at -1
        int currentVB = -1;       // 13 while the shared quad is bound to attributes 0 and 1, else -1
    };
    static inline State st;

    // The render context (not owned; the frame loop owns it), or nullptr.
    static inline auto& context = st.context;
    // The unit quad: (-1,-1,0,0), (-1,1,0,1), (1,-1,1,0), (1,1,1,1) as (x, y, u, v).
    static inline auto& quad = st.quad;
    // Row-major: clip = projection * (x, y, z, 1). Maps (0,0) to (-1,1) and (750,480) to (1,-1).
    static inline auto& projection = st.projection;
    static inline auto& currentPROGRAMM = st.currentPROGRAMM;
    static inline auto& currentVB = st.currentVB;

    // Called each time a render context has been made: stores it, lets every drawing class
    // rebuild (in InitOrder), makes the shared quad and the projection, restores the 2D state and
    // makes the plain sprite program current (through the sprite class's hook, when it has one).
    static void init(platform::RenderContext* renderContext);

    static std::shared_ptr<platform::VertexBuffer> createVertexBuffer(int numVertices, int data32PerVertex);
    static std::shared_ptr<platform::IndexBuffer> createIndexBuffer(int numIndices);
    // Assembles both texts and makes a program of them. Throws std::runtime_error with the
    // assembler's message when a text is rejected.
    // A program text with the engine-wide texture filtering (`MEngine::filtring`) written into its
    // sampler flags: the word "linear" inside each "<...>" becomes the setting.
    static std::string withFiltering(std::string_view programText);
    static std::shared_ptr<platform::Program> createProgramm(std::string_view vertexText,
                                                             std::string_view fragmentText);

    // Restores the shared 2D state: currentVB = 13, projection in vertex registers 8..11,
    // premultiplied blending (one, one minus source alpha), no culling, the shared quad on
    // attributes 0 (x, y) and 1 (u, v).
    static void set2dBuffers();

    // Forgets the context and everything made for it (used when the frame loop shuts down and by
    // tests). The registration list stays.
    static void reset() { st = {}; }
    VELLORUM_STATE(Context)

    // A drawing class's part in every context creation.
    struct InitContextHook {
        InitContextHook(int order, void (*initContext)());
    };
    // The plain sprite program's "make current" call, run at the end of init (set by sprites).
    struct SpriteProgramHook {
        explicit SpriteProgramHook(void (*setSpriteProgramm)());
    };
};

} // namespace engine
