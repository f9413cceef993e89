/*
 * Shows a player's name on a plain and a golden label, of which the style picks one. SetPlayerData
 * stores the name and the two flags, then settles the style. For the local player the pass is read
 * from PremiumPass and the name follows the account; for others the values passed in stand.
 */
#include "game/ui/home/profile/UIPlayerName.h"

#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/social/ILeaderboardParticipant.h"
#include "game/framework/PremiumPass.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"

namespace pitfold {

REGISTER_TYPE(UIStylizedName);
REGISTER_TYPE(UIPlayerName);

void UIStylizedName::Describe(Fields& fields) {
    fields("defaultName", defaultName, Mark::Optional);
    fields("goldenName", goldenName, Mark::Optional);
}

void UIStylizedName::SetStyle(NameStyle style) {
    if (defaultName) defaultName->SetActive(style == NameStyle::Default);
    if (goldenName) goldenName->SetActive(style == NameStyle::Golden);
}

void UIStylizedName::SetName(const std::string& name) {
    // Both labels get the text, the hidden one too, so that SetStyle can switch between them
    // without knowing the name.
    for (const Ref<TextLabel>& label : {defaultName, goldenName})
        if (label) label->SetPlainText(name);
}

void UIPlayerName::Describe(Fields& fields) {
    fields("stylizedName", stylizedName);
    fields("keepName", keepName);
}

void UIPlayerName::SetPlayerData(const std::string& name, bool isLocalPlayer, bool hasSeasonPass) {
    _isLocalPlayer = isLocalPlayer;
    _hasSeasonPass = hasSeasonPass;
    SetPlayerName(name);
    UpdateSeasonPassStatus();
}

void UIPlayerName::FromParticipantData(const ILeaderboardParticipant* participant) {
    // A null participant leaves the previous name and style in place.
    if (participant) SetPlayerData(participant->Name(), participant->IsLocalPlayer(), participant->SeasonPass());
}

void UIPlayerName::SetPlayerName(const std::string& name) {
    _playerName = name;
    stylizedName->SetName(name);
}

void UIPlayerName::RefreshStyle() {
    stylizedName->SetStyle(_hasSeasonPass ? UIStylizedName::NameStyle::Golden : UIStylizedName::NameStyle::Default);
}

void UIPlayerName::UpdateSeasonPassStatus() {
    // Overrides the flag given to SetPlayerData for the local player. A pass that is held but not
    // on offer now does not give gold.
    if (_isLocalPlayer) _hasSeasonPass = PremiumPass::IsOffered() && PremiumPass::IsHeld();
    RefreshStyle();
}

// Turns the name golden the moment the premium pass is bought, even while it is hidden.
void UIPlayerName::Start() {
    PremiumPass::Bought.Subscribe(this, &UIPlayerName::UpdateSeasonPassStatus);
}

void UIPlayerName::OnEnable() {
    if (const auto account = PfdSaveGame::TryGet<AccountState>()) {
        account->DisplayNameChanged.Subscribe(WhileEnabled(), this, &UIPlayerName::OnDisplayNameChanged);
        // Catches up with a name that changed while this was disabled, as the subscription lasts
        // just as long as it is enabled.
        OnDisplayNameChanged(account->DisplayName());
    }
    UpdateSeasonPassStatus();
}

void UIPlayerName::OnDisplayNameChanged(const std::string& name) {
    // The flag starts false, so a label that has not yet been given its player ignores the
    // account's name.
    if (_isLocalPlayer && !keepName) SetPlayerName(name);
}

} // namespace pitfold
