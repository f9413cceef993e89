/*
 * Declares the popup whose public handlers answer its buttons and whose private refresh methods
 * redraw it from the save. The social links share one path: SocialPages lists them, Visit opens
 * one and PayForVisit rewards the first visit.
 */
#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class ApplicationState;
class RectTransform;
class TextLabel;
class UISettingsSocialButton;
class UiPlayerIdWidget;

/// The player's switches and links.
class UISettingsPopup final : public UIPopup {
public:
    void Describe(Fields& fields) override;

    /// The handlers of its buttons.
    void OnToggleVibrate();
    void OnToggleMusic();
    void OnToggleSound();
    void OnToggleTargetedAds();
    void OnToggleNotifications();
    void ToggleChat();
    void OpenPrivacyPolicy();
    void OpenTermsAndConditions();
    Task<> OpenGDPR();
    void OnClickSupportButton();
    void DummyCallback();

private:
    // Joins one link's widget to its addresses, reward and saved flag, so that the three links run
    // through the same code.
    struct SocialPage {
        Ref<UISettingsSocialButton> Link;
        std::string WebAddress;
        std::string PhoneAddress;
        int Coins;
        // Points to the flag in ApplicationState that records the first visit; once true, it
        // prevents a second payment.
        bool ApplicationState::* Visited;
        const char* AnalyticsSource;
    };

    void Start() override;
    void OnOpening() override;
    void OnClosing() override;
    /// The player may have changed the device's permission meanwhile.
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;

    // Also applies the music and sound flags to the sound manager.
    void RefreshSwitches();
    void RefreshTargetedAds();
    void RefreshNotifications();
    /// Not awaited by the switch.
    Task<> RequestPermission();
    /// Gives the new value.
    bool Flip(bool ApplicationState::* flag);
    void FlipAndReport(bool ApplicationState::* flag, const char* customEvent, const char* designEvent);

    std::vector<SocialPage> SocialPages() const;
    void RefreshSocialNotificationAndRewards();
    Task<> Visit(SocialPage page);
    // Expects the visited flag to be set already, since it does not test it.
    void PayForVisit(const SocialPage& page);

    // The On and Off nodes are two drawings of one switch, of which one is active at a time.
    Ref<Node> _vibrationButton, _vibrationOn, _vibrationOff;
    Ref<Node> _musicOn, _musicOff;
    Ref<Node> _soundOn, _soundOff;
    Ref<Node> _notificationsOn, _notificationsOff;
    Ref<Node> _chatEnabledButton, _chatDisabledButton;
    Ref<Node> _adsToggleObject;
    Ref<Image> _toggleFiller;
    Ref<RectTransform> _toggleSector;
    Color _targetedAdsColorOn;
    Color _targetedAdsColorOff;
    Ref<UiPlayerIdWidget> _playerIdWidget;
    Ref<TextLabel> _version;
    Ref<UISettingsSocialButton> _facebookGroupButton, _facebookPageButton, _instagramPageButton;
    Ref<Node> _gdprEnabledObject, _gdprDisabledObject;
    std::string _privacyPolicyUrl;
    std::string _termsAndConditionsUrl;
};

} // namespace pitfold
