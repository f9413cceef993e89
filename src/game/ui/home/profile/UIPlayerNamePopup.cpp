/*
 * Asks for a name, has the cache module accept or refuse it, and tells listeners when it was
 * accepted. Open decides whether the popup can be closed and whether it offers the account's
 * present name; a submit then goes through Suggested, TrySetName and either a refusal note or
 * Close. TrySetName is static because the profile editor saves names through it too.
 */
#include "game/ui/home/profile/UIPlayerNamePopup.h"

#include "engine/input/Input.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabInventoryModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/profile/UINameField.h"
#include "game/ui/widgets/onboarding/OnboardingConstants.h"
#include "game/util/TextUtils.h"

namespace pitfold {

using OnboardingConstants::SET_NAME_FIRST_TIME;

REGISTER_TYPE(UIPlayerNamePopup);
REGISTER_HANDLER(UIPlayerNamePopup, OnSubmitButtonClicked);

void UIPlayerNamePopup::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("nameInputField", nameInputField);
    fields("_nameField", _nameField);
    fields("closeButton", closeButton);
    fields("_confirmButton", _confirmButton);
    fields("_placeholder", _placeholder);
}

bool UIPlayerNamePopup::TrySetName(const std::string& name) {
    const Ref<PlayfabManager> backend = PlayfabManager::Instance();
    // The field under the input says why a name is refused: a second message would only cover the popup.
    if (!backend->CacheModule->UpdateDisplayName(TextUtils::CleanString(name), PlayfabCacheModule::Refusal::Quiet))
        return false;

    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    // What follows belongs to the first chosen name alone: a later rename has the flag already and
    // ends here, with no second record.
    if (player.HasFlag(SET_NAME_FIRST_TIME)) return true;
    player.AddToRecordData(GameRecordType::UpdateDisplayName, PlayfabManager::GetSecuredDateTime());
    HomeFeedback::AddFlag(SET_NAME_FIRST_TIME);
    backend->InventoryModule->SendCurrentInventoryChanges();
    return true;
}

void UIPlayerNamePopup::KeepClean(Ref<TextInput> input) {
    // Writing the text back without notifying keeps this handler from setting itself off again.
    input->OnValueChanged.Subscribe(
        input, [input](const std::string& text) { input->SetTextWithoutNotify(TextUtils::RemoveEmoji(text)); });
}

void UIPlayerNamePopup::OnCreate() {
    KeepClean(nameInputField);
    // Taken before Open can replace the placeholder with the account's name, so that an unforced
    // opening can put the original words back.
    _placeholderText = _placeholder->GetText();
    nameInputField->OnSubmit.Subscribe(this, &UIPlayerNamePopup::OnSubmitButtonClicked);
}

void UIPlayerNamePopup::Open(bool forceName) {
    const bool hasName = PfdSaveGame::Get<PlayerState>().HasFlag(SET_NAME_FIRST_TIME);
    closeButton->SetActive(!forceName);
    nameInputField->SetTextWithoutNotify(hasName ? PfdSaveGame::Get<AccountState>().DisplayName() : "");
    // Takes both conditions: a player who has already chosen a name is offered no suggestion, even
    // when forceName hides the close button.
    _forced = forceName && !hasName;
    // Lets the back keys reach the confirm while the suggestion is on offer, as Suggested expects.
    _confirmButton->IsBack = _forced;
    if (_forced)
        _placeholder->SetPlainText(PfdSaveGame::Get<AccountState>().DisplayName());
    else
        _placeholder->SetText(_placeholderText);
    Open();
    nameInputField->Focus();
}

std::string UIPlayerNamePopup::Suggested() const {
    // A tap, a click or Enter comes from a player who could have typed; the pad and Escape type nothing.
    const bool withoutTyping =
        Input::WasKeyPressed(Key::Escape) || Input::WasKeyPressed(Key::PadA) || Input::WasKeyPressed(Key::PadB);
    return _forced && withoutTyping ? PfdSaveGame::Get<AccountState>().DisplayName() : "";
}

void UIPlayerNamePopup::OnSubmitButtonClicked() {
    // The input's submit and the confirm button both end here; one that arrives while the popup is
    // closing must not set the name and raise the event a second time.
    if (State() == States::Closing) return;
    std::string name = nameInputField->GetText();
    // Tests the cleaned text, so that input which cleaning reduces to nothing counts as empty.
    // Outside a forced opening the suggestion is empty too, and the name goes on to TrySetName as
    // such.
    if (TextUtils::CleanString(name).empty()) name = Suggested();
    // The note judges what stands in the field, not the suggested name.
    if (!TrySetName(name)) return _nameField->ShowRefused(TextUtils::CleanString(nameInputField->GetText()));
    Close();
    PlayerNameUpdated.Raise();
}

} // namespace pitfold
