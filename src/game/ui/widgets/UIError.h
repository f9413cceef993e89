#pragma once

#include "core/object/Pool.h"
#include "engine/scene/Component.h"

namespace pitfold {

class TextLabel;

/// Error texts that rise and fade; several may show at once.
class UIError final : public Component {
public:
    void Describe(Fields& fields) override;
    void Show(const std::string& text);

private:
    void OnCreate() override;

    Ref<TextLabel> _errorMessage;
    Pool<Ref<TextLabel>> _errorMessagePool;
};

} // namespace pitfold
