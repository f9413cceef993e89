/*
 * Shows the player id behind a prefix, optionally with the app's version, and refreshes when the
 * identifier changes. Until an id is known, the text given to `Initialize` stays.
 */
#include "game/ui/widgets/UiPlayerIdWidget.h"

#include "engine/input/Input.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/identity/PfdPlayerIdentifier.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {

REGISTER_TYPE(UiPlayerIdWidget);

namespace {

std::string PlayerId() {
    return IPlayerIdentity::Default ? IPlayerIdentity::Default->GetPlayerId() : "";
}

} // namespace

void UiPlayerIdWidget::Describe(Fields& fields) {
    fields("_text", _text);
    fields("_prefix", _prefix);
    fields("_showVersion", _showVersion);
}

void UiPlayerIdWidget::OnCreate() {
    // The button is optional; without one the widget only displays the id.
    if (const Ref<Button> button = Get<Button>()) button->OnClick.Subscribe(this, CopyToClipboard);
}

void UiPlayerIdWidget::OnEnable() {
    PfdPlayerIdentifier::PlayerIdentifierChanged.Subscribe(WhileEnabled(), this, &UiPlayerIdWidget::Refresh);
}

void UiPlayerIdWidget::Initialize(const std::string& initialText) {
    Show(initialText);
    Refresh();
}

void UiPlayerIdWidget::Refresh() {
    // An empty id means that none is known yet, and the text already shown is kept.
    if (const std::string id = PlayerId(); !id.empty()) Show(id);
}

void UiPlayerIdWidget::CopyToClipboard() {
    // Copies the bare id, without the prefix and version that the label adds.
    Input::SetClipboard(PlayerId());
}

void UiPlayerIdWidget::Show(const std::string& id) {
    // With the default prefix, id "abc", version 1.2 and build 34, the line reads "ID : abc -
    // Version : 1.2 (34)".
    std::string line = _prefix.Get() + id;
    if (_showVersion)
        line += fmt::format(" - Version : {} ({})", ApplicationInfo::ApplicationVersion(),
                            ApplicationInfo::ApplicationBuildNumber());
    _text->SetPlainText(line);
}

} // namespace pitfold
