#pragma once

#include <memory>

#include "core/object/Ref.h"

namespace pitfold {

/// One stretch of a screen being up: from the start of its opening to the end of its closing, or to its destruction.
/// What the screen starts meanwhile under `WhileOpen()` (a subscription, a tween, a delayed call, the answer to a
/// request) ends with that stretch, so a pooled screen that opens again never hears what its last opening asked for,
/// and a screen that closes needs nothing undone by hand.
class ScreenLifetime {
public:
    ScreenLifetime();
    ~ScreenLifetime();
    ScreenLifetime(const ScreenLifetime&) = delete;
    ScreenLifetime& operator=(const ScreenLifetime&) = delete;

    /// Does nothing while a stretch is under way.
    void Begin();
    /// Ends the stretch when the returned closing goes, so that the screen's own close is still heard by what belongs
    /// to it. An opening that starts in between is a stretch of its own.
    [[nodiscard]] std::unique_ptr<Object> Close();
    bool IsOpen() const { return _span != nullptr; }
    /// Outside a stretch, an owner that has ended already.
    Owner WhileOpen() const;

private:
    struct Span;
    std::unique_ptr<Object> _span;
};

} // namespace pitfold
