/*
 * Answers render context requests for a simulated platform: a late answer outranks the configured
 * kind, and an earlier context is disposed first.
 */
#include "harness/ManualPlatform.h"

#include "platform/gpu/RecordingContext.h"

namespace harness {

void ManualPlatform::answerLate() {
    late_ = true;
}

void ManualPlatform::deliverContextAnswers() {
    bool late = late_;
    // With kind Never the request stays pending, so a later kind change still answers it.
    bool answer = late || (requested_ && kind_ != platform::ContextKind::Never);
    if (!answer) return;
    late_ = false;
    requested_ = false;
    if (last_) last_->dispose();
    if (kind_ == platform::ContextKind::Failing && !late) {
        if (listener()) listener()->onContextError("no hardware context on this device");
        return;
    }
    last_ = std::make_shared<platform::RecordingContext>();
    if (listener()) listener()->onContextCreated(last_);
}

} // namespace harness
