/*
 * Builds two analytics records: one for each visit to the season pass screen, and a block for the
 * level-end record. Opening the screen starts an empty visit record, milestone unlocks and reward
 * claims fill it in, and closing totals it, sends it and logs it. The level-end block is instead
 * worked out afresh from the model at each request. What must outlast a session, namely purchase
 * history, purchase entry point and the first-visit flag, lives in the saved AnalyticsState, which
 * is marked dirty after each change.
 */
#include "game/meta/seasonpass/SeasonPassAnalyticsHandler.h"

#include "core/Log.h"
#include "game/meta/seasonpass/SeasonPassServices.h"
#include "game/meta/seasonpass/model/SeasonPassModel.h"
#include "game/meta/seasonpass/ui/SeasonPassViewModel.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AnalyticsState.h"
#include "game/util/ITime.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

// Without a clock this gives 0, so a visit with no clock at either end reports no time spent.
float EngineTime() {
    return SeasonPassServices::Clock() ? SeasonPassServices::Clock()->RealTimeSinceStartup() : 0.0f;
}

} // namespace

// The path type stays out of the record along with the milestone pointer, so rewards of one step
// on different paths share the same "step" value.
Json SeasonPassMenuClosedData::ToJson() const {
    Json rewards = Json::Array();
    for (const SeasonPassMenuClosedGrantedReward& reward : granted_rewards)
        rewards.Add(
            Json::Object({{"step", reward.step}, {"product_id", reward.product_id}, {"claimed", reward.claimed}}));
    return Json::Object({{"menu_name", menu_name},
                         {"time_spent", time_spent},
                         {"milestone_reached", milestone_reached},
                         {"granted_rewards", rewards},
                         {"claimed_rewards", claimed_rewards}});
}

SeasonPassAnalyticsHandler::SeasonPassAnalyticsHandler(std::shared_ptr<SeasonPassModel> model,
                                                       std::shared_ptr<SeasonPassViewModel> viewModel)
    : _model(std::move(model)), _viewModel(std::move(viewModel)) {
    if (_viewModel) {
        // The callback holds a bare this, and the view model is shared and can outlive the
        // handler, so Dispose must run before the handler goes away.
        _viewModel->OnMilestonesUnlocked.Add(this, [this](SeasonPassModel::MilestoneList milestones) -> Task<> {
            for (const auto& milestone : milestones)
                AddAvailableRewards(milestone);
            return {};
        });
    }
}

void SeasonPassAnalyticsHandler::Dispose() {
    if (_viewModel) _viewModel->OnMilestonesUnlocked.Remove(this);
}

void SeasonPassAnalyticsHandler::AddAvailableRewards(const std::shared_ptr<SeasonPassMilestone>& milestone) {
    if (!milestone) return;
    for (const auto& [path, reward] : milestone->RewardPerPath) {
        if (!reward || !reward->IsGranted()) continue;
        _menuClosedAnalyticsData.granted_rewards.push_back(
            {.step = milestone->Number,
             .product_id = reward->Reward ? std::string(EnumName(reward->Reward->Type())) : std::string(),
             .milestone = milestone,
             .path_type = path,
             .claimed = reward->IsClaimed()});
    }
}

void SeasonPassAnalyticsHandler::OnSeasonPassScreenOpened() {
    _openedTime = EngineTime();
    // Drops the previous visit's figures, and also whatever milestones were unlocked since that
    // visit closed.
    _menuClosedAnalyticsData = {};
    const auto analytics = PfdSaveGame::TryGet<AnalyticsState>();
    // The first milestone is listed by hand once per save. A visit before joining leaves the flag
    // unset, so the first visit after joining still gets it.
    if (analytics && !analytics->SeasonPassFirstTimeOpened && _model && _model->IsEnrolled()) {
        if (!_model->Milestones().empty()) AddAvailableRewards(_model->Milestones().front());
        analytics->SeasonPassFirstTimeOpened = true;
        PfdSaveGame::SetDirty<AnalyticsState>();
    }
}

void SeasonPassAnalyticsHandler::OnSeasonPassScreenClosed() {
    SeasonPassMenuClosedData& data = _menuClosedAnalyticsData;
    // Counted from the flags at closing time: three listed rewards with two flagged give 2. The
    // list is kept afterwards, so MenuClosedData still shows this visit until the next opening.
    data.claimed_rewards =
        int(std::ranges::count_if(data.granted_rewards, &SeasonPassMenuClosedGrantedReward::claimed));
    data.menu_name = "SeasonPass";
    data.time_spent = EngineTime() - _openedTime;
    data.milestone_reached = _model && _model->CurrentMilestone() ? _model->CurrentMilestone()->Number : 0;
    const Json record = data.ToJson();
    Analytics::CustomEvent("MenuClosed", record);
    Log::Info(record.Dump());
}

// Finds the record by milestone pointer and path together, since one milestone can hold a reward
// on several paths. A claim of a reward that is not listed changes nothing here.
void SeasonPassAnalyticsHandler::OnRewardClaimed(const std::shared_ptr<SeasonPassMilestone>& milestone,
                                                 SeasonPassPathType pathType) {
    auto& rewards = _menuClosedAnalyticsData.granted_rewards;
    const auto found = std::ranges::find_if(rewards, [&](const SeasonPassMenuClosedGrantedReward& reward) {
        return reward.milestone == milestone && reward.path_type == pathType;
    });
    if (found != rewards.end()) found->claimed = true;
}

void SeasonPassAnalyticsHandler::OnPremiumPassPurchased() {
    const auto analytics = PfdSaveGame::TryGet<AnalyticsState>();
    if (!analytics || !_model) return;
    analytics->SeasonPassPurchaseHistory.push_back(SeasonPassAnalyticsExtensions::GetId(*_model));
    PfdSaveGame::SetDirty<AnalyticsState>();
}

// Each call overwrites the last entry point, so only the latest one is reported.
void SeasonPassAnalyticsHandler::SetPremiumPassPurchaseEntryPoint(const std::string& entryPoint) {
    const auto analytics = PfdSaveGame::TryGet<AnalyticsState>();
    if (!analytics) return;
    analytics->SeasonPassPurchaseEntryPoint = entryPoint;
    PfdSaveGame::SetDirty<AnalyticsState>();
    Log::Info("[SeasonPassAnalytics] Season pass purchase entry point set to {}", entryPoint);
}

void MilestoneAnalytics::Describe(Fields& fields) {
    fields("completed", completed);
    fields("claimed", claimed);
    fields("is_all_claimed", is_all_claimed);
}

void PremiumSeasonPassAnalytics::Describe(Fields& fields) {
    fields("has_purchased_current_season_pass", has_purchased_current_season_pass);
    fields("milestone_achieved_when_sp_purchased", milestone_achieved_when_sp_purchased);
    fields("purchase_entry_point", purchase_entry_point);
    fields("purchased_history", purchased_history);
}

void SeasonPassAnalytics::Describe(Fields& fields) {
    fields("id", id);
    fields("eol_milestone", eol_milestone);
    fields("premium_season_pass", premium_season_pass);
}

// Needs a model, which the controller makes sure of by creating the handler only once it has one.
Json SeasonPassAnalyticsHandler::GetAnalytics() const {
    SeasonPassAnalytics block{.id = SeasonPassAnalyticsExtensions::GetId(*_model)};
    for (const auto& milestone : _model->Milestones()) {
        if (milestone->IsCompleted()) ++block.eol_milestone.completed;
        for (const auto& [path, reward] : milestone->RewardPerPath) {
            // Counts rewards, while the line for completed counts milestones: a completed
            // milestone with both its rewards claimed adds 1 there and 2 here.
            if (reward && reward->IsClaimed()) ++block.eol_milestone.claimed;
            if (reward && reward->IsGranted()) block.eol_milestone.is_all_claimed = false;
        }
    }
    PremiumSeasonPassAnalytics& premium = block.premium_season_pass;
    premium.has_purchased_current_season_pass = _model->IsPremiumActive();
    if (premium.has_purchased_current_season_pass && _model->CurrentMilestone())
        premium.milestone_achieved_when_sp_purchased = _model->CurrentMilestone()->Number;
    const auto analytics = PfdSaveGame::TryGet<AnalyticsState>();
    // "None" is sent only when the saved state is unavailable; otherwise the stored text goes out
    // as it is, even if empty.
    premium.purchase_entry_point = analytics ? analytics->SeasonPassPurchaseEntryPoint : std::string("None");
    // Leaves out the current season's own purchase: a history of A, B with B running is reported
    // as A.
    if (analytics)
        std::ranges::copy_if(analytics->SeasonPassPurchaseHistory, std::back_inserter(premium.purchased_history),
                             [&](const std::string& season) { return season != block.id; });
    return ToJson(block);
}

namespace SeasonPassAnalyticsExtensions {

std::string GetId(const SeasonPassModel& model) {
    return model.StartDate.ToString(SeasonPassIdFormat);
}

DateTime ToSeasonPassDate(const std::string& id) {
    // Formatting the parsed date back must give the same text, so a spelling that the parser might
    // accept but GetId would never write is refused.
    if (const std::optional<DateTime> date = DateTime::TryParseExact(id, SeasonPassIdFormat);
        date && date->ToString(SeasonPassIdFormat) == id)
        return *date;
    throw std::invalid_argument("Invalid Season Pass ID format: " + id);
}

} // namespace SeasonPassAnalyticsExtensions
} // namespace pitfold
