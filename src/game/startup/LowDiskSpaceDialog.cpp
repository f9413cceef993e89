/*
 * Fills the two sizes into its text before it opens, and keeps a single copy alive across scene
 * loads.
 */
#include "game/startup/LowDiskSpaceDialog.h"

#include "engine/scene/Scenes.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(LowDiskSpaceDialog);

void LowDiskSpaceDialog::Describe(Fields& fields) {
    ConfirmationDialog::Describe(fields);
    fields("_spaceText", _spaceText);
    fields("_textFormat", _textFormat);
}

Task<> LowDiskSpaceDialog::Open(int64_t currentSpace, int64_t requiredSpace) {
    _spaceText->SetText(_textFormat.Format(currentSpace, requiredSpace));
    return ConfirmationDialog::Open();
}

void LowDiskSpaceDialog::OnAwake() {
    // A second copy destroys its own node and leaves the first one registered.
    if (_instance) return GetNode()->Destroy();
    _instance = this;
    Scenes::KeepAcrossLoads(GetNode());
}

} // namespace pitfold
