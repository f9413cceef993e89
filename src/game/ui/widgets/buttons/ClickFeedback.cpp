/*
 * Answers a button's clicks with a haptic pulse or a menu sound, through two components that work
 * alike and do not know of each other. On Start each looks for a Button on its own node and
 * subscribes to its clicks; the setting from content is read at the click, not at the
 * subscription. A node without a Button is left without feedback.
 */
#include "engine/ui/controls/Button.h"
#include "game/config/ISoundManager.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {

/// A haptic pulse at each click of the button on its node.
class PlayHapticVibration final : public Component {
public:
    void Describe(Fields& fields) override { fields("_vibration", _vibration); }

private:
    void Start() override {
        if (const Ref<Button> button = Get<Button>())
            button->OnClick.Subscribe(this, [this] { VibrationsManager::VibrateHaptic(_vibration); });
    }

    VibrationType _vibration = VibrationType::Light;
};
REGISTER_TYPE(PlayHapticVibration);

enum class MenuSoundType { MainHome, Popup, Event, Teams, Leaderboard };
ENUM_NAMES(MenuSoundType, MainHome, Popup, Event, Teams, Leaderboard)

/// A menu's sound at each click of the button on its node.
class PlaySoundOpenCloseMenu final : public Component {
public:
    void Describe(Fields& fields) override { fields("SoundType", _soundType); }

private:
    void Start() override {
        if (const Ref<Button> button = Get<Button>())
            button->OnClick.Subscribe(this, [this] { ISoundManager::PlaySFX(Clip()); });
    }

    // Asks for the sound settings at each click. MainHome has no case of its own: it falls to the
    // default, as would a value outside the enum, so there is always a clip to return.
    const AudioData& Clip() const {
        const SoundParameters& sounds = ISoundManager::Sounds();
        switch (_soundType) {
        case MenuSoundType::Popup: return sounds.SFX_Menu_Popup_OpenCloseMenu;
        case MenuSoundType::Event: return sounds.SFX_Menu_Events_OpenCloseMenu;
        case MenuSoundType::Teams: return sounds.SFX_Menu_Teams_OpenCloseMenu;
        case MenuSoundType::Leaderboard: return sounds.SFX_Menu_Leaderboard_OpenCloseMenu;
        default: return sounds.SFX_Menu_MainHome_OpenCloseMenu;
        }
    }

    MenuSoundType _soundType = MenuSoundType::MainHome;
};
REGISTER_TYPE(PlaySoundOpenCloseMenu);

} // namespace pitfold
