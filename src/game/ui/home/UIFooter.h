#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class CanvasGroup;
class OnboardingPopup;
class RectTransform;
class TextLabel;
class UINotificationPin;

/// In the order of the tabs and the pages.
enum class MenuPage { None = -1, IAP, Packs, Home, Teams, Leaderboards };

/// The tabs under the home pages, and the swipe that turns them. Any number of named locks can hold it still.
class UIFooter : public Component {
public:
    using MenuPage = pitfold::MenuPage;

    /// One tab, whose icon eases between its two looks.
    struct ButtonData {
        void Describe(Fields& fields);
        void Update(float step);

        Ref<RectTransform> buttonContainer;
        Ref<RectTransform> buttonTransform;
        Ref<CanvasGroup> iconOffCanvas;
        Ref<CanvasGroup> iconOnCanvas;
        Ref<CanvasGroup> iconHighlight;
        bool IsSelected = false;
        /// From 0 to 1, how much of the selected pose the icon has taken.
        float Blend = 0;
    };

    static constexpr const char* AnalyticsShopOpenEventID = "iap_store_opened";

    void Describe(Fields& fields) override;

    void Show();
    void Hide();
    MenuPage SelectedPage() const { return _selectedPage; }
    const std::vector<ButtonData>& Buttons() const { return _buttons; }
    void SetSelectedPage(MenuPage page);
    /// These two do nothing while the footer is locked.
    void MoveToIAP();
    void MoveToTeam();
    void MoveToDefaultHome() { SetSelectedPage(MenuPage::Home); }

    /// A name that is added twice has to be removed twice.
    void AddFooterLock(const std::string& source);
    void RemoveFooterLock(const std::string& source);
    /// Removes the named locks, and leaves the forced one.
    void ForceFooterUnlock();
    void ForceFooterLock(bool locked) { _footerForceLock = locked; }
    bool IsFooterLocked() const { return _footerForceLock || !_footerLock.empty(); }

    void SetChatNotification(int count, int countGreen);
    void SetLeaderboardNotification(int count);
    /// Shows how many gifted lives are waiting.
    void SetPendingLivesNotification();
    Task<> ShowRankingPopup(int rank);

    /// The checks end when the overlay is up; it stays until it is pressed.
    bool HasTeamOnboarding() const;
    bool HasLeaderboardOnboarding() const;
    Task<bool> CheckTeamOnboarding();
    Task<bool> CheckOnboardingLeaderboard();

    void ShowIAP() { OnTabPressed(MenuPage::IAP); }
    void ShowProgression() { OnTabPressed(MenuPage::Packs); }
    void ShowDefaultHome() { OnTabPressed(MenuPage::Home); }
    void ShowTeams();
    void ShowLeaderboard();

private:
    /// The press that is being followed. Positions are in the units of the swipe thresholds.
    struct Press {
        double StartTime = 0;
        Vec2 Start;
        Vec2 Previous;
        std::optional<bool> IsHorizontal;
    };

    void OnCreate() override;
    void Update() override;
    void Animate(float step);
    void FollowPress(Vec2 pointer);
    void EndPress(Vec2 pointer);
    void CancelPress();

    void OnTabPressed(MenuPage page, bool evenIfLocked = false);
    void OnPageSelected(MenuPage page, MenuPage previous);
    Task<bool> RunOnboarding(std::string flag, std::string stepName, Prefab<OnboardingPopup> overlay, MenuPage page);

    float _buttonLerpSpeed = 3;
    Ref<RectTransform> _highlightObject;
    Ref<RectTransform> _highlightImage;
    std::vector<ButtonData> _buttons;
    Ref<UINotificationPin> _chatNotification;
    Ref<UINotificationPin> _chatNotificationGreen;
    Ref<UINotificationPin> _leaderboardNotification;
    Prefab<OnboardingPopup> _teamOnboarding;
    Prefab<OnboardingPopup> _leaderboardOnboarding;
    Ref<Node> _rankingPopup;
    Ref<TextLabel> _rankingPopuptext;

    std::vector<std::string> _footerLock;
    bool _footerForceLock = false;
    MenuPage _selectedPage = MenuPage::None;
    std::optional<Press> _press;
    /// The sideways drag, from -1 to 1.
    float _softDelta = 0;
};

} // namespace pitfold
