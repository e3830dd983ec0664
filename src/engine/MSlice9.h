#pragma once
// A nine-slice panel: one texture cut at a quarter and three quarters of each
// side; corners keep their size, edges stretch along, the centre both ways.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/MDisplayObjectContainer.h"
#include "engine/MSlice9Grid.h"

namespace platform {
class VertexBuffer;
class IndexBuffer;
} // namespace platform

namespace engine {

class MTexture;

class MSlice9 : public MDisplayObjectContainer {
    VELLORUM_CLASS(MSlice9)

    MSlice9();

    int32_t animation = 0;
    int32_t frame = 0;

    void newPreConstruction() override;
    void onSceneShow() override;
    void recalcGlobals() override;
    void render() override;
    void checkBuffersAndUpdateView();

    MTexture* currentTexture() const { return texture_; }
    bool hasVertexBuffer() const { return vertexBuffer_ != nullptr; }
    // Geometry uploads so far (tests).
    long long rebuilds() const { return rebuilds_; }

    static void onSceneHide();
    static void initContext();

  private:
    std::vector<MTexture*> set_;
    MTexture* texture_ = nullptr;
    int32_t takenAnimation_ = -1;
    int32_t takenFrame_ = -1;
    double builtScaleX_ = 0, builtScaleY_ = 0;
    bool geometryStale_ = true;
    long long rebuilds_ = 0;
    std::shared_ptr<platform::VertexBuffer> vertexBuffer_;

    bool takeBuffer();
    void giveBackBuffer();
    void updateView();
};

} // namespace engine
