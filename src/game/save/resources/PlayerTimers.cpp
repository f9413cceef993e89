#include "game/save/resources/PlayerTimers.h"

#include "core/data/ValueBounds.h"

#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"

namespace pitfold::PlayerTimers {
namespace {

/// The timers that a timed reward lengthens: each holds its end.
struct GrantedTimer {
    DateTime PlayerState::* End;
    GameRecordType Record;
};

constexpr GrantedTimer GrantedTimers[] = {
    {&PlayerState::UnlimitedLivesTimer, GameRecordType::UpdateUnlimitedLivesTimer},
    {&PlayerState::UnlimitedBonusChronoTimer, GameRecordType::UpdateUnlimitedBonusChronoTimer},
    {&PlayerState::UnlimitedBonusLightningTimer, GameRecordType::UpdateUnlimitedBonusLightningTimer},
    {&PlayerState::SpecialItemX2Timer, GameRecordType::UpdateSpecialItem_x2Timer},
};

/// The backend's answers move the game's clock by a little each time: only a clock set back by more counts.
const TimeSpan Slack = TimeSpan::FromMinutes(1);

} // namespace

void NoteGranted(PlayerState& player, DateTime now) {
    player.TimersGrantedTime = now;
}

bool FollowTheClock(PlayerState& player, DateTime now, int secondsPerLife) {
    bool changed = false;
    if (player.TimersGrantedTime - now > Slack) {
        // What each timer had left at the last grant, it keeps from now; one that had run out by then stays out.
        const TimeSpan setBack = player.TimersGrantedTime - now;
        for (const GrantedTimer& timer : GrantedTimers) {
            DateTime& end = player.*timer.End;
            if (end <= now) continue;
            end = std::max(end - setBack, now);
            player.AddToRecordData(timer.Record, now);
        }
        player.TimersGrantedTime = now;
        changed = true;
    }
    changed |= KeepWithinLongestRun(player, now);
    if (const DateTime latestLife = now.AddSeconds(std::max(secondsPerLife, 0));
        player.LivesTimer - latestLife > Slack) {
        player.LivesTimer = latestLife;
        player.AddToRecordData(GameRecordType::UpdateLives, now);
        changed = true;
    }
    return changed;
}

TimeSpan LongestRun() {
    return TimeSpan::FromDays(ValueBounds::MaxTimerDays);
}

bool KeepWithinLongestRun(PlayerState& player, DateTime now) {
    // A clock set back since the last grant is for `FollowTheClock` to follow; until it has, the grant's time counts.
    const DateTime latest = std::min(std::max(now, player.TimersGrantedTime), DateTime::MaxValue() - LongestRun()) +
                            LongestRun();
    bool changed = false;
    for (const GrantedTimer& timer : GrantedTimers) {
        DateTime& end = player.*timer.End;
        if (end <= latest) continue;
        end = latest;
        player.AddToRecordData(timer.Record, now);
        changed = true;
    }
    return changed;
}

} // namespace pitfold::PlayerTimers
