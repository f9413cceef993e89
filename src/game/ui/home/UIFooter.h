#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// The tabs under the home pages.
class UIFooter : public Component {
public:
    void Show();
    void Hide();
    void AddFooterLock(const std::string& source);
    void RemoveFooterLock(const std::string& source);
    void ForceFooterUnlock();
    void SetLeaderboardNotification(int count);
    void ShowRankingPopup(int rank);
    bool HasLeaderboardOnboarding() const;
    Task<bool> CheckOnboardingLeaderboard();
};

} // namespace pitfold
