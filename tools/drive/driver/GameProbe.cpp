/*
 * Reads the game's singletons, saved states and node tree, and turns them into plain values: a
 * phase name, lists of names, JSON objects, an event's end. Each call looks everything up afresh,
 * so its answer holds for the current frame only. Phase carries the most weight: State reports it
 * and picks the level number by it. Ui joins Screens with what the inspector sees, and Stats
 * counts live objects. During a reload most managers can be absent, so the lookups test for that
 * and leave keys out or give 0 or nothing.
 */
#include "drive/driver/GameProbe.h"

#include <fstream>

#include <unistd.h>

#include "core/time/Clock.h"
#include "engine/anim/Tween.h"
#include "engine/ui/MenuNavigator.h"
#include "engine/ui/UiInspector.h"
#include "engine/ui/controls/Control.h"
#include "game/config/SoundManager.h"
#include "game/gameflow/GameManager.h"
#include "game/levelcontent/spawn/LevelState.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/meta/battleroyale/BattleRoyaleAnalyticsHandler.h"
#include "game/meta/battleroyale/BattleRoyaleController.h"
#include "game/meta/battleroyale/BattleRoyaleModel.h"
#include "game/meta/battles/teambattle/TeamBattleAnalyticsHandler.h"
#include "game/meta/battles/teambattle/TeamBattleState.h"
#include "game/meta/events/flashevent/FlashEventManager.h"
#include "game/meta/events/flashevent/FlashEventServices.h"
#include "game/meta/ladder/LadderAnalyticsHandler.h"
#include "game/meta/ladder/LadderEventState.h"
#include "game/meta/ladder/LadderManager.h"
#include "game/meta/ladder/LadderServices.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/meta/races/solorace/RaceSoloManager.h"
#include "game/meta/races/solorace/RaceSoloServices.h"
#include "game/meta/startournament/StarTournamentAnalyticsHandler.h"
#include "game/meta/startournament/StarTournamentManager.h"
#include "game/meta/startournament/StarTournamentServices.h"
#include "game/meta/startournament/StarTournamentState.h"
#include "game/meta/strikerush/StrikeRushAnalytics.h"
#include "game/meta/strikerush/StrikeRushController.h"
#include "game/meta/strikerush/StrikeRushModel.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/progression/LevelData.h"
#include "game/progression/download/ILoadingView.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/home/leaderboard/UILastSeasonResult.h"
#include "game/ui/loading/UIOfflinePromptPopup.h"
#include "game/ui/screens/HomeSequence.h"
#include "game/ui/screens/UIScreenBase.h"
#include "game/ui/widgets/onboarding/OnboardingPopup.h"
#include "game/util/async/UserInteractionManager.h"

namespace pitfold::GameProbe {
namespace {

// The node itself counts too: a childless node gives 1, a node with two childless children 3.
int CountWithin(const Node& node) {
    int count = 1;
    for (const Ref<Node>& child : node.Children())
        count += CountWithin(*child);
    return count;
}

/// The items of the level that waits under home: they depend on which level is next, not on how long the game ran.
int LevelNodes() {
    // An empty container still gives 1, so 0 means that there is no level manager or no container.
    const Ref<LevelManager> level = LevelManager::Instance();
    return level && level->LevelContainer ? CountWithin(*level->LevelContainer) : 0;
}

// Adds its keys together or not at all: without a local player, a level manager or a level state,
// `state` stays as it was. A reader has to expect them to be missing.
void AddLevel(Json& state) {
    const Ref<GameManager> game = GameManager::Instance();
    const Ref<Hole> hole = game ? game->LocalPlayer() : nullptr;
    const Ref<LevelManager> level = LevelManager::Instance();
    if (!hole || !level || !level->LevelState()) return;

    state.Set("name", level->CurrentLevel->Name);
    state.Set("timeLimit", game->CompleteLevelDuration());
    // Held at 0 or above, so that an overrun clock does not show as negative time.
    state.Set("timeLeft", std::max(game->Duration(), 0));
    Json goals = Json::Object();
    // The same for the goals: a count of -2 shows as 0, and a goal that is met keeps its key.
    for (const auto& [id, left] : level->LevelState()->Goal)
        goals.Set(id, std::max(left, 0));
    state.Set("goals", goals);
    state.Set("items", level->LevelState()->Items.size());
    // Growth is the share of the experience that the next size needs: 30 of 120 gives 0.25. The
    // lower limit of 1 on the divisor prevents a division by zero when nothing is required. Only x
    // and z are given, the position on the ground.
    state.Set("hole", Json::Object({{"level", hole->Level()},
                                    {"growth", double(hole->Xp()) / std::max(1, hole->RequiredXp())},
                                    {"x", hole->Position().x},
                                    {"z", hole->Position().z}}));
}

// The kernel counts in pages, the total first and the resident ones second; the total is read only
// to get past it. With pages of 4096 bytes, 25,700 of them are 100.39 MB, rounded to 100.4. If the
// file cannot be read, both counts stay 0 and so does the result.
double ResidentMegabytes() {
    long totalPages = 0;
    long residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return std::round(double(residentPages * sysconf(_SC_PAGESIZE)) / (1 << 20) * 10) / 10;
}

} // namespace

// The order of the tests matters: each line relies on those above it having returned. The first
// one rules out a missing game, which is why the rest use `game` without a check.
std::string Phase() {
    const Ref<GameManager> game = GameManager::Instance();
    if (ILoadingView::Current || !game || !game->LocalPlayer()) return "loading";
    if (!game->HasGameStarted) return game->IsGameStarting ? "loading" : "home";
    if (game->State() == GameState::Lost) return "lost";
    if (!game->HasGameEnded) return "playing";
    // The game has ended without the Lost state. A quit still counts as lost, even when a won
    // level is on record.
    return GameManager::LastWonLevel > 0 && game->LevelFailedReason() != "quit" ? "won" : "lost";
}

// 0 can mean a new player or that no player state is there yet.
int CompletedLevels() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    return player ? player->Level() : 0;
}

// One screen may give two entries, its node name and its id, so the length of the list is not the
// number of screens. Nothing removes duplicates either: a component that two of the searches find
// is listed twice. An empty list does mean that none of these kinds was found.
std::vector<std::string> Screens() {
    std::vector<std::string> names;
    const auto add = [&](Ref<Component> screen) {
        // "Shop(Clone)" becomes "Shop". Without the suffix, find gives npos and substr keeps the
        // whole name.
        names.push_back(screen->NodeName().substr(0, screen->NodeName().find("(Clone)")));
        if (const auto withId = screen.As<UIScreenBase>()) names.push_back(withId->ID());
    };
    for (Ref<IPopup> popup : Node::FindAll<IPopup>())
        add(popup.As<Component>());
    for (Ref<UIRetryPrompt> prompt : Node::FindAll<UIRetryPrompt>())
        add(prompt);
    for (Ref<OnboardingPopup> lesson : Node::FindAll<OnboardingPopup>())
        add(lesson);
    // Rewards keep their screen until they have flown to the counters.
    for (Ref<UIChestReward> chest : Node::FindAll<UIChestReward>())
        add(chest);
    for (Ref<UILastSeasonResult> result : Node::FindAll<UILastSeasonResult>())
        add(result);
    return names;
}

// Climbs from the node to the root and asks every component on the way; a single one that is
// opening or busy is enough for a no. A null node gives true, as there is nobody to object.
bool TakesPresses(Ref<Node> node) {
    for (Ref<Node> holder = std::move(node); holder; holder = holder->Parent())
        for (const Ref<Component>& component : holder->GetAll<Component>()) {
            // A component can be one of these, both or neither; a cast that fails gives null and
            // raises no objection.
            const Ref<UIScreenBase> screen = component.As<UIScreenBase>();
            const Ref<IUserInteractionProvider> busy = component.As<IUserInteractionProvider>();
            if ((screen && screen->IsOpening()) || (busy && !busy->CanUserInteract())) return false;
        }
    return true;
}

// The phase is there in each case; level, coins and lives need a player state, and AddLevel has
// conditions of its own.
Json State() {
    Json state = Json::Object({{"phase", Phase()}});
    // With 7 levels completed, the level shown is 8 at home and in play. After the win the save
    // says 8, nothing is added, and it still shows 8.
    if (const auto player = PfdSaveGame::TryGet<PlayerState>()) {
        // The saved level has moved on by the time that a win is shown.
        state.Set("level", player->Level() + (Phase() == "won" ? 0 : 1));
        state.Set("coins", player->Coins());
        state.Set("lives", player->Lives());
    }
    AddLevel(state);
    return state;
}

// Buttons and texts keep their duplicates, so two reachable buttons of one name give two entries.
Json Ui() {
    Json buttons = Json::Array();
    // While home plays its own animations, a press on Play only hurries them: it counts as Play once they have ended.
    const bool homeAnimates = HomeSequence::IsAnyRunning();
    for (const UiInspector::VisibleButton& button : UiInspector::Buttons())
        if (button.IsReachable() && !(homeAnimates && button.Name == "playButton")) buttons.Add(button.Name);
    Json texts = Json::Array();
    for (const UiInspector::VisibleText& text : UiInspector::Texts())
        texts.Add(text.Text);
    // With no control ringed, the focus key stays and holds an empty Json.
    const Ref<Control> ringed = MenuNavigator::Ringed();
    // The inspector's own findings come first. A title that covers both counters would yield the
    // same sentence twice, so the count below lets it in once.
    std::vector<std::string> problems = UiInspector::Problems();
    // A popup's title over home's lives and coins hides what the player has while the popup asks for it or pays.
    for (const char* counter : {"livesButton", "coinsButton"})
        for (const std::string& title : UiInspector::DrawnOver("ribbon", counter))
            if (std::string problem = title + ": title over the counters"; std::ranges::count(problems, problem) == 0)
                problems.push_back(std::move(problem));
    return Json::Object({{"screens", ToJson(Screens())},
                         {"buttons", buttons},
                         {"focus", ringed ? Json(ringed->GetNode()->Name()) : Json()},
                         {"texts", texts},
                         {"problems", ToJson(problems)}});
}

// The level's nodes are listed beside the total so that a bigger next level can be told from nodes
// that pile up.
Json Stats() {
    return Json::Object(
        {{"rssMb", ResidentMegabytes()},
         {"nodes", Node::LiveCount()},
         {"levelNodes", LevelNodes()},
         {"tasks", detail::Coroutine::LiveCount()},
         {"tweens", Tween::LiveCount()},
         {"subscriptions", EventBase::LiveCount()},
         {"soundChannels", SoundManager::Instance() ? SoundManager::Instance()->GetNode()->ChildCount() : 0},
         {"utc", Clock::UtcNow().ToString()}});
}

} // namespace pitfold::GameProbe

namespace pitfold {

// Each branch needs both the name and its manager or saved state. If the name fits but the source
// is absent, control falls through the other branches to the end.
std::optional<DateTime> GameProbe::EventEnd(const std::string& eventName) {
    // A default DateTime means that no end is set, and becomes nothing instead of a date far in
    // the past.
    const auto known = [](DateTime end) { return end == DateTime() ? std::nullopt : std::optional(end); };
    if (eventName == ClassicRaceManager::EventName)
        if (const Ref<ClassicRaceManager> race = ClassicRaceServices::Manager())
            return known(race->CurrentEntryEndTimeUtc());
    if (eventName == FlashEventManager::EventName)
        if (const Ref<FlashEventManager> duels = FlashEventServices::Manager())
            return known(duels->CurrentEntryCurrentDuelEndTime());
    if (eventName == RaceSoloManager::AnalyticsName)
        if (const Ref<RaceSoloManager> race = RaceSoloServices::Manager()) return known(race->CurrentEntryEndTimeUtc());
    // The static State is read only once the services have a manager; the ladder below does
    // likewise.
    if (eventName == StarTournamentAnalyticsHandler::EventName && StarTournamentServices::Manager())
        return known(StarTournamentManager::State().StarTournamentEndDate);
    // The controller can be there before its model, so both are tested.
    if (eventName == StrikeRushAnalyticsHandler::EventName)
        if (const auto rush = StrikeRushProxy::Controller(); rush && rush->Model())
            return known(rush->Model()->EndDate);
    if (eventName == BattleRoyaleAnalyticsHandler::EventName)
        if (const auto run = BattleRoyaleController::Current()) return known(run->Model().EndDate);
    // The team battle ends when the services say, as the battle they last sent has it.
    if (eventName == TeamBattleAnalyticsHandler::EventName)
        if (const auto state = PfdSaveGame::TryGet<TeamBattleState>())
            if (const auto battle = state->CachedBattle()) return known(battle->ExpiresAt);
    if (eventName == LadderAnalyticsHandler::EventName && LadderServices::Manager())
        return known(LadderManager::State().LadderEndDateTime);
    // Reached for an unknown name as well as for a known one without a source; the caller cannot
    // tell them apart.
    return std::nullopt;
}

} // namespace pitfold
