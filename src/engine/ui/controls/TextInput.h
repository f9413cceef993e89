#pragma once

#include "engine/ui/controls/Control.h"

namespace pitfold {

class TextLabel;

/// A field that the player types into, shown by the text "text" and, while empty, by the node "placeholder".
class TextInput : public Control {
public:
    TextInput();
    void Describe(Fields& fields) override;

    const std::string& GetText() const { return _value; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    void Focus();
    void Unfocus();
    bool IsFocused() const { return _focused; }
    /// The one being typed into, if any.
    static Ref<TextInput> Typing();
    /// Whether the last edit ended with Enter, rather than with Escape or a press elsewhere.
    bool IsKeyboardDone() const { return _keyboardDone; }

    /// In characters; 0 for none.
    int CharacterLimit = 0;
    bool DigitsOnly = false;

    Event<std::string> OnValueChanged;
    Event<std::string> OnSubmit;
    /// However the edit ended; after `OnSubmit`.
    Event<std::string> OnEndEdit;
    Event<> OnSelect;

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Update() override;
    void ReadKeyboard();
    void EndEdit(bool done);
    void ReleaseKeyboard();
    std::string Accepted(std::string_view text) const;
    void ShowValue();
    void ShowCaret();

    std::string _value;
    Ref<TextLabel> _text;
    Ref<Node> _placeholder;
    Ref<Node> _caret;
    bool _focused = false;
    bool _keyboardDone = false;
    /// The keys that focused it, Enter on a game pad's way through a menu, are not typed into it.
    int64_t _focusedInFrame = -1;
};

} // namespace pitfold
