#pragma once

#include "core/data/Json.h"
#include "core/time/DateTime.h"
#include "game/meta/seasonpass/SeasonPassEvents.h"

namespace pitfold {

class SeasonPassModel;
class SeasonPassViewModel;

/// A reward that became claimable while the main screen was open.
struct SeasonPassMenuClosedGrantedReward {
    uint32_t step = 0;
    std::string product_id;
    /// Only to find the record again; not sent.
    std::shared_ptr<SeasonPassMilestone> milestone;
    SeasonPassPathType path_type = SeasonPassPathType::Free;
    bool claimed = false;
};

struct SeasonPassMenuClosedData {
    std::string menu_name;
    float time_spent = 0;
    uint32_t milestone_reached = 0;
    std::vector<SeasonPassMenuClosedGrantedReward> granted_rewards;
    int claimed_rewards = 0;

    Json ToJson() const;
};

struct MilestoneAnalytics {
    void Describe(Fields& fields);

    int completed = 0;
    int claimed = 0;
    bool is_all_claimed = true;
};

struct PremiumSeasonPassAnalytics {
    void Describe(Fields& fields);

    bool has_purchased_current_season_pass = false;
    uint32_t milestone_achieved_when_sp_purchased = 0;
    std::string purchase_entry_point;
    std::vector<std::string> purchased_history;
};

/// The season pass's block of the level-end record.
struct SeasonPassAnalytics {
    void Describe(Fields& fields);

    std::string id;
    MilestoneAnalytics eol_milestone;
    PremiumSeasonPassAnalytics premium_season_pass;
};

/// Reports the main screen's visits, and the season pass's block of the level-end record.
class SeasonPassAnalyticsHandler final : public Object, public SeasonPassEventListener {
public:
    static constexpr const char* EntryPointHome = "home";
    static constexpr const char* EntryPointShop = "shop";
    static constexpr const char* EntryPointEndOfLevel = "end-of-level";
    static constexpr const char* EntryPointAdminPanel = "admin_panel";

    SeasonPassAnalyticsHandler(std::shared_ptr<SeasonPassModel> model, std::shared_ptr<SeasonPassViewModel> viewModel);
    void Dispose();

    void OnSeasonPassScreenOpened();
    void OnSeasonPassScreenClosed();
    /// Where the premium screen that led to the purchase was opened from.
    static void SetPremiumPassPurchaseEntryPoint(const std::string& entryPoint);
    /// The "season_pass" block of the level-end record.
    Json GetAnalytics() const;

    void OnRewardClaimed(const std::shared_ptr<SeasonPassMilestone>& milestone, SeasonPassPathType pathType) override;
    void OnPremiumPassPurchased() override;

    const SeasonPassMenuClosedData& MenuClosedData() const { return _menuClosedAnalyticsData; }

private:
    void AddAvailableRewards(const std::shared_ptr<SeasonPassMilestone>& milestone);

    std::shared_ptr<SeasonPassModel> _model;
    std::shared_ptr<SeasonPassViewModel> _viewModel;
    float _openedTime = 0;
    SeasonPassMenuClosedData _menuClosedAnalyticsData;
};

namespace SeasonPassAnalyticsExtensions {

constexpr const char* SeasonPassIdFormat = "dd-MM-yyyy";
/// The season's start date, "dd-MM-yyyy".
std::string GetId(const SeasonPassModel& model);
/// Throws on any other text.
DateTime ToSeasonPassDate(const std::string& id);

} // namespace SeasonPassAnalyticsExtensions
} // namespace pitfold
