#pragma once

namespace pitfold {

/// Hears of every frame, and of every press anywhere on the screen, from `FrameEventsBroadcaster`.
class IFrameEventListener {
public:
    virtual ~IFrameEventListener() = default;
    virtual void OnUpdate() = 0;
    virtual void OnAnyTap() = 0;
};

} // namespace pitfold
