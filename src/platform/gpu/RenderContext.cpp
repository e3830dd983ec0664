/*
 * Checks and counts GPU work before passing it to a back end through the do... hooks. Setters and
 * draws return silently once the context is disposed; on a live one, bad arguments throw before
 * any state changes. Program and sampler slots are remembered as raw pointers, just to tell a real
 * change from a repeated call. The counters in frame_ grow until present(), which serves a pending
 * capture, presents, moves them to lastFrame_ and starts again from zero.
 */
#include "platform/RenderContext.h"

#include <stdexcept>

namespace platform {

void Resource::dispose() {
    if (!alive()) {
        // When alive() already says no, release() is skipped and just the flag drops.
        alive_ = false;
        return;
    }
    alive_ = false;
    release();
}

RenderContext::RenderContext() : alive_(std::make_shared<bool>(true)) {}

RenderContext::~RenderContext() {
    // Back ends free their objects in their own destructors; this only kills the handles.
    *alive_ = false;
}

std::string RenderContext::driverInfo() const {
    return disposed() ? "Disposed" : doDriverInfo();
}

void RenderContext::dispose() {
    if (disposed()) return;
    // The back end frees its objects while the context still counts as live; the flag falls only
    // afterwards.
    doDispose();
    *alive_ = false;
    currentProgram_ = nullptr;
    for (auto& t : boundTextures_)
        t = nullptr;
}

void RenderContext::requireAlive() const {
    if (disposed()) throw std::runtime_error("context disposed");
}

void RenderContext::checkVertexBufferSize(int numVertices, int data32PerVertex) {
    if (numVertices < 1 || numVertices > 65535 || data32PerVertex < 1 || data32PerVertex > 64)
        throw std::invalid_argument("bad vertex buffer size: " + std::to_string(numVertices) +
                                    " vertices of " + std::to_string(data32PerVertex) + " values");
}

void RenderContext::checkIndexBufferSize(int numIndices) {
    if (numIndices < 1 || numIndices > 524287)
        throw std::invalid_argument("bad index buffer size: " + std::to_string(numIndices));
}

void RenderContext::checkTextureSize(int width, int height) {
    // A power of two has one bit set, so v & (v - 1) clears it to 0: 64 & 63 is 0, but 96 & 95
    // leaves 64. The v >= 1 test keeps zero out.
    auto pot = [](int v) { return v >= 1 && v <= kMaxTextureSize && (v & (v - 1)) == 0; };
    if (!pot(width) || !pot(height))
        throw std::invalid_argument("texture sides must be powers of two up to " +
                                    std::to_string(kMaxTextureSize) + ", not " + std::to_string(width) +
                                    " x " + std::to_string(height));
}

void RenderContext::setProgram(const std::shared_ptr<Program>& program) {
    if (disposed()) return;
    // Setting the same program again is still forwarded, but not counted as a change.
    if (program.get() != currentProgram_) {
        ++frame_.programChanges;
        currentProgram_ = program.get();
    }
    doSetProgram(program);
}

void RenderContext::setProgramConstants(ProgramType type, int firstRegister, std::span<const float> data,
                                        int numRegisters) {
    if (disposed()) return;
    const int limit = type == ProgramType::Vertex ? kVertexConstantRegisters : kFragmentConstantRegisters;
    // A negative count means as many whole registers as the data holds: 10 floats give 2 registers
    // and the last 2 floats are ignored.
    if (numRegisters < 0) numRegisters = static_cast<int>(data.size() / 4);
    if (firstRegister < 0 || numRegisters < 0 || firstRegister + numRegisters > limit)
        throw std::invalid_argument("constant registers " + std::to_string(firstRegister) + " to " +
                                    std::to_string(firstRegister + numRegisters - 1) + " are out of range");
    if (static_cast<std::size_t>(numRegisters) * 4 > data.size())
        throw std::invalid_argument("constant data holds fewer than " + std::to_string(numRegisters) +
                                    " registers");
    if (numRegisters == 0) return;
    doSetProgramConstants(type, firstRegister, data.data(), numRegisters);
}

void RenderContext::setTextureAt(int sampler, const std::shared_ptr<Texture>& texture) {
    if (disposed()) return;
    if (sampler < 0 || sampler >= kSamplers)
        throw std::invalid_argument("sampler " + std::to_string(sampler) + " is out of range");
    if (texture.get() != boundTextures_[sampler]) {
        // Unbinding with null updates the slot without counting as a bind.
        if (texture) ++frame_.textureBinds;
        boundTextures_[sampler] = texture.get();
    }
    doSetTextureAt(sampler, texture);
}

void RenderContext::drawTriangles(const std::shared_ptr<IndexBuffer>& indices, int firstIndex,
                                  int numTriangles) {
    if (disposed()) return;
    if (!indices) throw std::invalid_argument("drawTriangles needs an index buffer");
    // A negative count means the rest of the buffer: 12 indices from index 3 give 3 triangles. A
    // start beyond the end is caught by the next check.
    if (numTriangles < 0) numTriangles = (indices->numIndices() - firstIndex) / 3;
    if (firstIndex < 0 || numTriangles < 0 ||
        static_cast<long long>(firstIndex) + 3LL * numTriangles > indices->numIndices())
        throw std::invalid_argument("drawTriangles reads past the end of the index buffer");
    ++frame_.drawCalls;
    frame_.triangles += numTriangles;
    doDrawTriangles(indices, firstIndex, numTriangles);
}

void RenderContext::present() {
    if (disposed()) return;
    if (captureSink_) {
        // The sink is moved out before it runs, so it fires once, and a sink that asks for another
        // capture arms the next present instead of being overwritten. The pixels are read before
        // doPresent(), while the finished frame is still in the back buffer.
        auto sink = std::move(captureSink_);
        captureSink_ = nullptr;
        sink(readBackBuffer());
    }
    doPresent();
    lastFrame_ = frame_;
    frame_ = FrameStats{};
    ++presentedFrames_;
}

void RenderContext::captureNextPresent(std::function<void(PixelImage&&)> sink) {
    captureSink_ = std::move(sink);
}

} // namespace platform
