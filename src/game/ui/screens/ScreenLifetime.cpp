/*
 * An open stretch is one heap object: owners taken from it live until it is destroyed, not until
 * it is moved out.
 */
#include "game/ui/screens/ScreenLifetime.h"

namespace pitfold {

struct ScreenLifetime::Span final : Object {};

ScreenLifetime::ScreenLifetime() = default;

ScreenLifetime::~ScreenLifetime() = default;

void ScreenLifetime::Begin() {
    if (!_span) _span = std::make_unique<Span>();
}

std::unique_ptr<Object> ScreenLifetime::Close() {
    return std::move(_span);
}

Owner ScreenLifetime::WhileOpen() const {
    return _span.get();
}

} // namespace pitfold
