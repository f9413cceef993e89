#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// On a home badge's locked look, which takes the taps while it shows: a tap says in a tooltip what opens there, and
/// at which level.
class UILockedBadgeHint final : public Component {
public:
    void Describe(Fields& fields) override;

    /// For the badge that shows `lockedLook`, when it locks: the level that opens it.
    static void SetLevel(const Ref<Node>& lockedLook, int level);
    /// For a badge whose own button takes the taps while it is locked: says what opens there, when `lockedLook` has a
    /// hint with its level. Whether it did.
    static bool Show(const Ref<Node>& lockedLook);
    void ShowLockedHint();

    /// The feature's name, or the key of its text.
    std::string Feature;

private:
    int _level = 0;
};

} // namespace pitfold
