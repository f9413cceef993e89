#pragma once

#include "engine/ui/text/Strings.h"
#include "game/ui/widgets/ConfirmationDialog.h"

namespace pitfold {

class TextLabel;

/// Tells the player that the device is short of space. It outlasts the scenes.
class LowDiskSpaceDialog final : public ConfirmationDialog {
public:
    static Ref<LowDiskSpaceDialog> Instance() { return _instance; }

    void Describe(Fields& fields) override;
    /// In megabytes. Ends when the player has confirmed.
    Task<> Open(int64_t currentSpace, int64_t requiredSpace);

private:
    void OnAwake() override;

    static inline Ref<LowDiskSpaceDialog> _instance;

    Ref<TextLabel> _spaceText;
    /// {0} is the free space, and {1} the space needed.
    LocalizedString _textFormat;
};

} // namespace pitfold
