#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class TextInput;
class TextLabel;

/// Says, under a name input, why a name was refused, and when the name has reached its longest. A refusal stays until
/// the player changes the name.
class UINameField final : public Component {
public:
    void Describe(Fields& fields) override;

    /// A name that is empty once cleaned, or that the filter refuses.
    void ShowRefused(const std::string& cleanedName);

private:
    void OnCreate() override;
    void OnEnable() override;
    void ShowLength(const std::string& text);
    void ShowNote(std::string_view key, bool warning);

    Ref<TextInput> _input;
    Ref<TextLabel> _note;
};

} // namespace pitfold
