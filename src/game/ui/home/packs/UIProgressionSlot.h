#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class Slider;
class TextLabel;
struct LevelPackData;

/// One pack's card on the packs page.
class UIProgressionSlot : public Component {
public:
    /// The string whose key is the pack's id; for a pack that is newer than the strings, the id made readable.
    static std::string PackName(const std::string& packId);

    void Describe(Fields& fields) override;

    /// `timerCompletedCallback` runs when a pack that the card counts down to is released, unless `owner` has ended.
    void Populate(Owner owner, std::shared_ptr<LevelPackData> pack, Action timerCompletedCallback);
    void Refresh() { Populate(Forever, _pack, _timerCompletedCallback); }

    bool RepresentsLastUnlockedPack() const { return _isCurrentPack; }
    /// The pack is not released yet.
    bool IsTimeGated() const { return _isTimeGated; }

private:
    void DisableAllComponentsForSetup();
    void SetupAsUnlocked();
    void SetupAsCurrentPack();
    void SetupAsLocked();
    void SetUpAsPlayPreviousPack(const std::string& previousPackId);
    void SetupAsPlayOneMoreLevel();
    void SetupAsLockedWithProgressBar(int currentLevelInPack, int levelsInCurrentPack, int levelRequiredToUnlockPack);
    void SetupAsLockedWithLevel(int levelRequiredToUnlockPack);
    void SetupAsLockedWithTimer();
    void ShowStatus(std::string text);
    void RefreshTimer();

    Ref<Node> _lock;
    Ref<Image> _icon;
    Ref<TextLabel> _packName;
    /// The one line under the name.
    Ref<TextLabel> _status;
    Ref<Node> _comingSoonText;
    Ref<Slider> _progressBar;
    Ref<TextLabel> _barprogtext;
    Ref<Node> _glowContainer;
    Ref<Node> _completedMark;

    std::shared_ptr<LevelPackData> _pack;
    Action _timerCompletedCallback;
    bool _isCurrentPack = false;
    bool _isTimeGated = false;
};

} // namespace pitfold
