#pragma once

#include <memory>

#include "core/object/Ref.h"

namespace pitfold {

/// An owner that a piece takes up and lays down again, such as a view bound to one view model at a time, or a feature
/// that listens for something only until it comes: what it started in the last span ends when the next begins, when
/// it lets go, when it goes, or when the owner that the span was begun within ends, whichever is first.
class OwnerSpan {
public:
    OwnerSpan();
    ~OwnerSpan();
    OwnerSpan(const OwnerSpan&) = delete;
    OwnerSpan& operator=(const OwnerSpan&) = delete;

    /// Ends the span before, if any, and hands out the owner of a new one that lasts no longer than `within`, such as
    /// a feature's lifetime. Within an owner that has ended, the new span has ended already.
    Owner Begin(Owner within = Forever);
    /// The owner of the span under way, or else of a new one, as `Begin` makes it: for several things that all end
    /// at the first of them to come.
    Owner Continue(Owner within = Forever);
    void End();
    /// The owner of the span under way; one that has ended already between spans.
    Owner Current() const;
    bool IsUnderWay() const;

private:
    struct Span;
    std::unique_ptr<Span> _span;
};

} // namespace pitfold
