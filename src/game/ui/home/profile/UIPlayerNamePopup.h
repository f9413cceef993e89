#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class TextInput;
class UINameField;

/// Asks the player for a name.
class UIPlayerNamePopup : public UIPopup {
public:
    /// Makes `name` the player's, and notes that they have chosen one. False, with a message to the player, if it is
    /// refused.
    static bool TrySetName(const std::string& name);
    /// Keeps characters that the font cannot draw out of `input`.
    static void KeepClean(Ref<TextInput> input);

    void Describe(Fields& fields) override;

    using UIPopup::Open;
    /// A forced name leaves no way to close the popup.
    void Open(bool forceName);
    void OnSubmitButtonClicked();

    Event<> PlayerNameUpdated;

private:
    void OnCreate() override;

    Ref<TextInput> nameInputField;
    Ref<UINameField> _nameField;
    Ref<Node> closeButton;
};

} // namespace pitfold
