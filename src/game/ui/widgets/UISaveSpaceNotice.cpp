/*
 * Polls the save system's report on each update and switches the panel only when the answer
 * changes.
 */
#include "game/ui/widgets/UISaveSpaceNotice.h"

#include "core/Environment.h"
#include "engine/ui/text/Strings.h"
#include "engine/ui/text/TextLabel.h"
#include "game/save/monitoring/SaveSpaceReport.h"

namespace pitfold {

REGISTER_TYPE(UISaveSpaceNotice);

void UISaveSpaceNotice::Describe(Fields& fields) {
    fields("_panel", _panel);
    fields("_message", _message);
}

void UISaveSpaceNotice::Start() {
    // Matches the initial `_shown` of false; otherwise a panel left active in the content would
    // stay up while space is sufficient.
    _panel->SetActive(false);
    Update();
}

void UISaveSpaceNotice::Update() {
    if (SaveSpaceReport::IsShortOfSpace() != _shown) Show(!_shown);
}

void UISaveSpaceNotice::Show(bool shown) {
    _shown = shown;
    if (shown) _message->SetText(Strings::Format("save_no_disk_space", Environment::Current().DataFolder.string()));
    _panel->SetActive(shown);
}

} // namespace pitfold
