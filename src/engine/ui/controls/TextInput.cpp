/*
 * Lets the player edit a text, with the one field that has the focus held in focusedInput. While
 * focused, the field ticks: Update reads the typed characters, passes them through SetText and its
 * filter, and ends the edit on Enter, Escape, a press elsewhere or loss of usability. Focus and
 * ReleaseKeyboard switch the shared typing state on and off, so each way out of an edit has to
 * reach ReleaseKeyboard.
 */
#include "engine/ui/controls/TextInput.h"

#include "engine/input/Input.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(TextInput);

namespace {

// Applies when CharacterLimit sets no limit.
constexpr size_t LongestText = 4000;
constexpr double BlinkSeconds = 1;

Ref<TextInput> focusedInput;

} // namespace

TextInput::TextInput() {
    Squash = 1;
}

void TextInput::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("value", _value);
    fields("limit", CharacterLimit);
    fields("digitsOnly", DigitsOnly);
    fields("text", _text);
    fields("placeholder", _placeholder);
    fields("caret", _caret);
}

void TextInput::SetText(std::string text) {
    const std::string before = _value;
    SetTextWithoutNotify(std::move(text));
    // Compares what was accepted, so typing only refused characters raises nothing.
    if (_value != before) OnValueChanged.Raise(std::string(_value));
}

void TextInput::SetTextWithoutNotify(std::string text) {
    _value = Accepted(text);
    ShowValue();
}

void TextInput::Focus() {
    if (_focused || !IsUsable()) return;
    // Must come before this field takes over, because ending the other edit clears focusedInput
    // and the typing state.
    if (focusedInput) focusedInput->Unfocus();
    focusedInput = this;
    _focused = true;
    _keyboardDone = false;
    _focusedInFrame = Time::FrameCount();
    Input::SetTyping(true);
    SetTicking(true);
    OnSelect.Raise();
}

Ref<TextInput> TextInput::Typing() {
    return focusedInput && focusedInput->_focused ? focusedInput : Ref<TextInput>();
}

void TextInput::Unfocus() {
    if (_focused) EndEdit(false);
}

void TextInput::OnPointerClick(const PointerEvent&) {
    Focus();
}

void TextInput::OnEnable() {
    Control::OnEnable();
    ShowValue();
    ShowCaret();
}

void TextInput::OnDisable() {
    Control::OnDisable();
    // Being disabled drops the focus without raising OnSubmit or OnEndEdit.
    if (_focused) ReleaseKeyboard();
}

void TextInput::Update() {
    if (_focused) ReadKeyboard();
    ShowCaret();
    // Stops only after ShowCaret has run once without focus, or the caret could stay visible.
    if (!_focused) SetTicking(false);
}

void TextInput::ReadKeyboard() {
    if (Time::FrameCount() == _focusedInFrame) return;
    if (!Input::TypedText().empty()) {
        // Decoded so that a backspace removes a whole code point, not one byte of it. Typing "ab",
        // backspace, "c" after "x" gives "xac".
        std::u32string text = Text::DecodeUtf8(_value);
        for (char32_t typed : Text::DecodeUtf8(Input::TypedText())) {
            if (typed != U'\b')
                text += typed;
            else if (!text.empty())
                text.pop_back();
        }
        SetText(Text::EncodeUtf8(text));
    }
    const bool pressedElsewhere =
        Input::WasPointerPressed() && !Get<RectTransform>()->ContainsScreenPoint(Input::PointerPosition());
    // Checked after the typed text, so characters from the same frame are part of what is
    // submitted.
    if (Input::WasKeyPressed(Key::Enter))
        EndEdit(true);
    else if (pressedElsewhere || Input::WasKeyPressed(Key::Escape) || !IsUsable())
        Unfocus();
}

void TextInput::EndEdit(bool done) {
    // Released before the events, so that a handler can focus a field without having that undone
    // here.
    ReleaseKeyboard();
    _keyboardDone = done;
    // A copy, so OnEndEdit gets the submitted text even if an OnSubmit handler clears the field.
    const std::string text = _value;
    if (done) OnSubmit.Raise(text);
    OnEndEdit.Raise(text);
}

void TextInput::ReleaseKeyboard() {
    _focused = false;
    focusedInput = nullptr;
    Input::SetTyping(false);
}

std::string TextInput::Accepted(std::string_view text) const {
    std::u32string characters = Text::DecodeUtf8(text);
    // Drops control characters such as tabs and line breaks; with DigitsOnly, "a1 2" becomes "12".
    std::erase_if(characters, [this](char32_t c) { return c < U' ' || (DigitsOnly && (c < U'0' || c > U'9')); });
    // Cut after filtering, so refused characters do not use up the limit.
    return Text::EncodeUtf8(characters.substr(0, CharacterLimit > 0 ? size_t(CharacterLimit) : LongestText));
}

void TextInput::ShowValue() {
    if (_text) _text->SetPlainText(_value);
    if (_placeholder) _placeholder->SetActive(_value.empty());
}

void TextInput::ShowCaret() {
    if (!_caret || !_text) return;
    // Shown for the first half of each second: visible at 3.2 seconds, hidden at 3.7.
    _caret->SetActive(_focused && std::fmod(Time::Unscaled(), BlinkSeconds) < BlinkSeconds / 2);
    if (_caret->IsActive()) _caret->SetPosition(_text->GetNode()->ToWorldPoint({_text->EndOfText(), 0}));
}

} // namespace pitfold
