/*
 * Proposes when lives are full again, when team help can be requested again, and a fixed series of
 * reminders to return. The lives processor runs two independent helpers, each of which adds at
 * most one notification. Both measure the remaining wait first and then add it to a local time, so
 * UTC and local values are not mixed within a subtraction.
 */
#include "core/time/Clock.h"
#include "game/backend/hosted/IPlayfabChat.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/records/ChatMessageData.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/IApp.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/GameNotificationProcessors.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {
namespace {

void ProposeRefill(std::vector<Notification>& notifications) {
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    const GameSettings& settings = IApp::Settings();
    const int maxLives = settings.MaxLives();
    // This also keeps the count of missing lives below at least one, so the factor further down
    // cannot be negative.
    if (PlayerBonusesHelper::HasInfiniteLives() || player.Lives() >= maxLives) return;
    const DateTime utcNow = IPlayfabManager::GetSecuredDateTime();
    DateTime full = IPlayfabManager::GetSecuredLocalDateTime();
    if (player.LivesTimer > utcNow) full += player.LivesTimer - utcNow;
    // The timer covers the next life, hence the minus one. With 2 of 5 lives, 10 minutes left on
    // the timer and 30 minutes per life, the lives are full after 10 + 30 * 2 = 70 minutes. A
    // timer that has run out adds nothing to the current time.
    full = full.AddSeconds(double(settings.SecondsPerLiveRegen) * (maxLives - player.Lives() - 1));
    notifications.emplace_back(PfdNotificationIDs::LivesRefill, full);
}

void ProposeTeamHelp(std::vector<Notification>& notifications) {
    const PlayFabTeamState& team = PfdSaveGame::Get<PlayFabTeamState>();
    if (team.TeamID.empty()) return;
    DateTime last = team.LastHelpRequestSentTime;
    // The minimum date stands for no known request. The player's own request in the chat then
    // serves as a second source, and if that is missing too, nothing is proposed.
    if (last == DateTime::MinValue())
        if (const IPlayfabChat* chat = IPlayfabChat::Instance())
            if (const auto own = chat->GetMyLifeRequest()) last = own->GetTime();
    if (last == DateTime::MinValue()) return;
    // With a cooldown of four hours and a request sent one hour ago, three hours remain. Zero or
    // less means help can be requested already, which needs no reminder.
    const TimeSpan remaining = TimeSpan::FromSeconds(IApp::Settings().TeamLifeRequestCooldownInSeconds) -
                               (IPlayfabManager::GetSecuredDateTime() - last);
    if (remaining <= TimeSpan::Zero()) return;
    notifications.emplace_back(PfdNotificationIDs::TeamLivesRequest, Clock::Now() + remaining);
}

} // namespace

bool LivesNotificationProcessor::GenerateNotifications(std::vector<Notification>& notifications) {
    ProposeRefill(notifications);
    ProposeTeamHelp(notifications);
    return !notifications.empty();
}

bool InactivityNotificationProcessor::GenerateNotifications(std::vector<Notification>& notifications) {
    struct Reminder {
        const char* Id;
        double Hours;
    };
    static constexpr Reminder Reminders[] = {
        {PfdNotificationIDs::Inactive8hReminder, 8},       {PfdNotificationIDs::Inactive24hReminder, 24},
        {PfdNotificationIDs::Inactive72hReminder, 72},     {PfdNotificationIDs::Inactive7dReminder, 7 * 24},
        {PfdNotificationIDs::Inactive10dReminder, 10 * 24}, {PfdNotificationIDs::Inactive30dReminder, 30 * 24},
    };
    // Read once, so that the reminders keep their exact distances from each other.
    const DateTime now = IPlayfabManager::GetSecuredLocalDateTime();
    for (const Reminder& reminder : Reminders) notifications.emplace_back(reminder.Id, now.AddHours(reminder.Hours));
    return true;
}

} // namespace pitfold
