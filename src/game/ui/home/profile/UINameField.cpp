/*
 * Drives the note under a name input. Typing and enabling both go through ShowLength, which
 * replaces whatever note was there, so a refusal lasts until the next change of the text or the
 * next enabling.
 */
#include "game/ui/home/profile/UINameField.h"

#include "core/text/Text.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {
namespace {

constexpr Color Plain = Color::White();
constexpr Color Warning = Color::Hex(0xffe25c);

} // namespace

REGISTER_TYPE(UINameField);

void UINameField::Describe(Fields& fields) {
    fields("_input", _input);
    fields("_nameNote", _note, Mark::Optional);
}

void UINameField::OnCreate() {
    _input->OnValueChanged.Subscribe(this, &UINameField::ShowLength);
}

void UINameField::OnEnable() {
    // Also clears a refusal left from the last time the field was open.
    ShowLength(_input->GetText());
}

void UINameField::ShowRefused(const std::string& cleanedName) {
    ShowNote(cleanedName.empty() ? "profile_name_empty" : "player_name_invalid", true);
}

// Counts code points, not bytes: with a limit of 12, twelve two-byte letters are full at 12, not
// at 6. A limit of 0 or less never counts as full.
void UINameField::ShowLength(const std::string& text) {
    // The input drops what goes past its limit; without a word the player would not know why.
    const bool full = _input->CharacterLimit > 0 && Text::DecodeUtf8(text).size() >= size_t(_input->CharacterLimit);
    ShowNote(full ? "profile_name_longest" : "", false);
}

void UINameField::ShowNote(std::string_view key, bool warning) {
    if (!_note) return;
    _note->SetActive(!key.empty());
    if (key.empty()) return;
    _note->Tint = warning ? Warning : Plain;
    _note->SetKey(key, _input->CharacterLimit);
}

} // namespace pitfold
