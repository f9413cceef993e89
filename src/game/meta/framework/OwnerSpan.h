#pragma once

#include "core/object/Ref.h"

namespace pitfold {

/// An owner that a piece takes up and lays down again, such as a view bound to one view model at a time: what it
/// started while bound to the last one ends when it is bound to the next, or when it lets go, or when it goes.
class OwnerSpan {
public:
    OwnerSpan();
    ~OwnerSpan();
    OwnerSpan(const OwnerSpan&) = delete;
    OwnerSpan& operator=(const OwnerSpan&) = delete;

    /// Ends the span before, if any, and hands out the owner of a new one.
    Owner Begin();
    void End();
    /// The owner of the span under way; one that has ended already between spans.
    Owner Current() const;

private:
    std::unique_ptr<Object> _span;
};

} // namespace pitfold
