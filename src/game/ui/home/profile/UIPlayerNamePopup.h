#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class Button;
class TextInput;
class TextLabel;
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
    /// A forced name leaves no way to close the popup. So that a player who cannot type, with a game pad alone, can
    /// still get past it, the field then offers the name that the game gave the account, and the confirm, which Escape
    /// and B press, keeps that name when it is pressed by the pad or Escape with nothing typed.
    void Open(bool forceName);
    void OnSubmitButtonClicked();

    Event<> PlayerNameUpdated;

private:
    void OnCreate() override;

    /// What a confirm of an empty field takes now, or empty when it is refused.
    std::string Suggested() const;

    Ref<TextInput> nameInputField;
    Ref<UINameField> _nameField;
    Ref<Node> closeButton;
    Ref<Button> _confirmButton;
    Ref<TextLabel> _placeholder;
    /// The placeholder's own words, for a popup that suggests nothing.
    std::string _placeholderText;
    bool _forced = false;
};

} // namespace pitfold
