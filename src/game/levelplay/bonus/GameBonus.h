#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/ui/text/Strings.h"

namespace pitfold {

class Sprite;

enum class GameBonusType { ACTIVABLE, EATABLE, MALUS };
ENUM_NAMES(GameBonusType, ACTIVABLE, EATABLE, MALUS)

/// A booster, a start-of-level bonus or a malus, as the player is told about it.
class GameBonus : public Component {
public:
    using TYPE = GameBonusType;

    void Describe(Fields& fields) override;

    /// In the player's inventory.
    int GetCount() const;
    bool IsUnlocked() const;
    /// Whether the level about to be played is the first that has it.
    bool UnlocksNow() const;
    /// The player flag that says that its popup has been shown.
    std::string PopupFlag() const { return "POPUP_" + Id; }
    /// Sets that flag; false if it was set already.
    bool ClaimPopup() const;
    virtual std::string GetDescriptionTuto() const { return DescriptionTuto.Get(); }
    void ConsumeBonus() const;

    std::string Id;
    LocalizedString Name;
    LocalizedString Description;
    LocalizedString DescriptionTuto;
    AssetRef<Sprite> Icon;
    TYPE Type = TYPE::ACTIVABLE;
    /// Levels are numbered from 1 here.
    int UnlockAtLevel = 0;
};

class GameMalus final : public GameBonus {
public:
    void Describe(Fields& fields) override;

    std::string MalusBombId;
    /// The item that carries it.
    std::string FallingItemId;
};

} // namespace pitfold
