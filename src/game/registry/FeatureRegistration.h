#pragma once

#include "core/data/OrderedMap.h"
#include "core/time/DateTime.h"
#include "game/registry/FeatureLifetime.h"
#include "game/registry/StateType.h"

namespace pitfold {

class IGameState;
class IManagedFeature;
struct SocialEventData;
enum class GameRecordType;
struct Notification;

/// What the bootstrapper makes of a feature that has a structure of its own, at every boot of the game scene. The
/// bootstrapper ends its lifetime when that scene goes.
class IBootedFeature : public FeatureLifetime {};

/// The lists whose order is fixed where they are kept. Each names the slots that features may fill; in the save's order
/// of loading and in the copy of the older preferences, so may a folder above the save that keeps one of the game's own
/// states (`FeatureRegistration::GameState`).
enum class FeatureHookList {
    HomeCheck,
    ScreensToOpen,
    PlayLock,
    LevelEndBlock,
    EventNotifications,
    NotificationProcessor,
    LossWarning,
    StateOrder,
    PreferenceCopy
};
ENUM_NAMES(FeatureHookList, HomeCheck, ScreensToOpen, PlayLock, LevelEndBlock, EventNotifications,
           NotificationProcessor, LossWarning, StateOrder, PreferenceCopy)

/// A remote value that a feature reads, with the value compiled in for when the remote configuration has none.
struct FeatureTunable {
    std::string Key;
    std::string Default;
    /// Throws on a text that the feature cannot use: the feature then stays off for this run.
    std::function<void(const std::string& text)> Check;
};

/// What the bots of a social event in tiers were last made for: their tier and the player's level bracket, and the
/// player's final rank in that event.
struct BotTiers {
    int Tier = 0;
    int Bracket = 0;
    int FinalRank = 0;
};

/// What a feature that sells a premium pass tells the rest of the game of it, through its registration.
struct PremiumPassHooks {
    /// Its remote switch is on.
    std::function<bool()> IsOffered;
    /// The player holds it, as far as the feature of this scene knows.
    std::function<bool()> IsHeld;
    /// The lives that it adds to the usual maximum. Read from the saved pass, which is known as soon as the save
    /// opens, so that lives clamped before the feature is up keep the bonus.
    std::function<int()> ExtraLives;
};

/// Everything that the rest of the game needs of one feature. Its own .cpp fills one and hands it to a
/// `FeatureRegistrar`, so that adding a feature touches no shared file.
struct FeatureRegistration {
    /// A whole number of a state that the older upload road keeps under a key of its own.
    struct PlayerDataNumber {
        std::string Key;
        GameRecordType Record;
        int& (*Of)(IGameState& state);
    };

    struct SavedState {
        StateType Type;
        /// Written in a file of its own rather than in the shared one.
        bool OwnFile = false;
        /// For a state that also travels in the player data of the older upload road: its key there, and the kind of
        /// change that sends it. A state that is an `ISnapshotGameState` travels as its snapshot.
        std::string PlayerDataKey;
        std::optional<GameRecordType> Record;
        /// Its place among the game's own states in the order of loading, a slot of that list. Without one it loads
        /// after them.
        std::string Slot;
        /// For a state that that road sends in a form of its own, neither its snapshot nor its upload form: the text.
        std::function<std::string(IGameState& state)> PlayerDataForm;
        /// Numbers of it that that road sends under keys of their own, each with its kind of change, and sets from a
        /// download that has them.
        std::vector<PlayerDataNumber> PlayerDataNumbers;
    };

    /// Unique, in UpperCamelCase: "TeamBattle".
    std::string Name;
    /// Every feature manager makes one, for features that the manager runs.
    std::function<std::shared_ptr<IManagedFeature>()> Factory;
    /// The bootstrapper makes one, for features that run beside the manager.
    std::function<std::shared_ptr<IBootedFeature>()> Boot;
    /// Run once at start-up, in name order, as soon as the tunables exist: what the feature serves the rest of the
    /// game for the whole run, such as the shop's store.
    std::function<void()> CreateServices;
    /// Loaded after the game's own states; a state's server key, if any, is its `ServerStateKey`.
    std::vector<SavedState> States;
    /// Screen ids and the templates that they open.
    std::vector<std::pair<std::string, std::string>> Screens;
    /// The names of the nodes of the game scene that are its screens (content/screens/game_ui.json), which it finds
    /// with `UIManager::FeatureScreen`.
    std::vector<std::string> SceneScreens;
    /// A remote switch that turns the whole feature off, and its value when the remote configuration lacks it.
    std::string KillSwitch;
    bool KillSwitchDefault = true;
    /// Where the tunables have a getter for the switch, which also heeds the testers' switches and the editor's
    /// parameters: asked in place of the remote value.
    std::function<bool()> KillSwitchReader;
    std::vector<FeatureTunable> Tunables;
    /// Templates of its rows in the loss warning and the quit confirmation, whose `GetOrderIndex` places them among
    /// the game's own rows and whose `ShouldShowLossInfo...` say in which of the two they show.
    std::vector<std::string> LossRows;

    /// Filled slots of the fixed lists, by slot name.
    std::map<std::string, std::function<Task<>()>> HomeChecks;
    std::map<std::string, std::function<Task<>()>> ScreensToOpen;
    std::map<std::string, std::function<bool()>> PlayLocks;
    /// By key of the level-end record. Null leaves the key as it would be without the feature.
    std::map<std::string, std::function<Json()>> LevelEndBlocks;
    /// Fill the feature's states from the keys that the older version kept in the preferences, once, at the first
    /// start with state files.
    std::map<std::string, std::function<void()>> PreferenceCopies;
    /// Asked when the player taps Play at home: true when the feature takes the tap to ask something first, and then
    /// it calls `play` if the player plays on. The first feature in name order that takes it wins.
    std::function<bool(Action play)> PlayTapped;
    /// Awaited when the player quits a level from the pause, before the loading view comes up.
    std::function<Task<>()> LevelQuit;
    /// Awaited when the player goes on from a won level, before the next one starts. A failure of one is logged and
    /// the next level starts all the same.
    std::function<Task<>()> LevelCompleted;
    /// Told at the end of every level whose analytics are sent, before the level-end record is made, with whether it
    /// was won. Features are told in name order.
    std::function<void(bool won)> LevelEnded;
    /// Registers the tooltip looks that its screens ask for. Run before the tooltips start, whether or not the feature
    /// is switched on, since the tooltips' own configuration names every look.
    std::function<void()> TooltipStyles;
    /// Run once, in name order, when the hosted services start with the first game scene: what listens to the
    /// backend or the store for the whole run.
    std::function<void()> HostedServicesStarted;
    /// Handed the player data that the older road has just downloaded, before the game scene's features are made.
    std::function<void(const OrderedMap<std::string, std::string>& playerData)> PreloadPlayerData;
    /// Adds the event's start and end reminders for the backend's present time (UTC) when the player leaves the game.
    std::map<std::string, std::function<void(DateTime utcNow, std::vector<Notification>& notifications)>>
        EventNotifications;
    /// Proposes the feature's own local notifications when the player leaves the game, into a list that comes empty;
    /// true asks for them to be registered.
    std::map<std::string, std::function<bool(std::vector<Notification>& notifications)>> NotificationProcessors;
    /// The class of its loss warning that takes the slot's place in the fixed order of the warnings after a lost
    /// level; the warning itself is the one of that class that the feature registers with the end of the level.
    std::map<std::string, const std::type_info*> LossWarnings;
    /// What the player would give up with their team, as a line of the warning before they leave it; empty when
    /// nothing. The first feature in name order that has one gives the line.
    std::function<std::string()> TeamLeaveWarning;
    /// Whether the feature's bar shows over the team page's chat now, which then begins below it.
    std::function<bool()> TeamPageBar;
    /// Rebuilds what the social events downloaded from the server do not carry of the feature's own event, such as
    /// its participants; told once the social events' state has taken them, by the events' keys.
    std::function<void(OrderedMap<std::string, std::shared_ptr<SocialEventData>>& events)> RestoreSocialEvents;
    /// For the feature whose social event has bots in tiers: what its last event's bots were made for, and keeping
    /// the tier and bracket that new ones have just been made for.
    std::function<BotTiers()> LastBotTiers;
    std::function<void(int tier, int bracket)> KeepBotTiers;
    /// Whether the feature now has reminders for the player that are worth asking leave to send: the notifications
    /// question is asked only while one does.
    std::function<bool()> WantsNotifications;
    /// Told whenever the footer turns the home screen to another of its pages, by the page's name in the analytics:
    /// "IAP", "packs", "home", "teams" or "leaderboard".
    std::function<void(std::string_view page)> HomePageSelected;
    /// Sets its own coin counters without animating them, when the game sets its own so.
    std::function<void(int coins)> CoinsForced;
    /// Opens a shop over whatever shows, for what the player cannot afford, and answers whether one shows now; the
    /// game says that coins are short when none does. The first feature in name order that has one is asked.
    std::function<bool()> ShopOverScreen;
    /// For the one feature that sells a premium pass; one that fills `IsHeld` sells it.
    PremiumPassHooks PremiumPass;

    /// One of the game's own states that a folder above the save keeps beside the code that owns it, such as the
    /// backend's: registered under the name of its slot of the save's order of loading, with `copyPreferences` as the
    /// step of the slot of that name among the copies of the older preferences.
    static FeatureRegistration GameState(std::string slot, StateType type, void (*copyPreferences)() = nullptr,
                                         bool ownFile = false);
};

/// The features that the game knows of, in name order. Registrations are checked when the registry is first read
/// (by then every list has declared its slots): one with an empty or taken name, a slot that its list does not
/// have or that another feature fills, a screen id, screen of the game scene or state that another feature has, or a
/// second premium pass, is refused whole, with a logged error. Main thread only, once start-up is over.
class FeatureRegistry {
public:
    static FeatureRegistry& Global();

    /// Queued until the registry is read, and checked then; afterwards checked at once. Answers whether it is
    /// queued or taken.
    bool Add(FeatureRegistration registration);
    void Remove(std::string_view name);
    /// Says which slots `list` has, in its own order.
    void DeclareSlots(FeatureHookList list, std::vector<std::string> names);

    const std::vector<FeatureRegistration>& Features();
    const FeatureRegistration* Find(std::string_view name);
    /// The feature that fills `slot` of `list`, or null.
    const FeatureRegistration* Filling(FeatureHookList list, std::string_view slot);
    /// The same, but only while that feature is switched on.
    const FeatureRegistration* Running(FeatureHookList list, std::string_view slot);
    /// The template of a screen id that a feature has registered; empty when none has.
    std::string ScreenTemplate(std::string_view id);
    /// The feature that names that node of the game scene among its screens, or null.
    const FeatureRegistration* HavingSceneScreen(std::string_view name);
    /// The state that fills `slot` of the save's order of loading, or null.
    const FeatureRegistration::SavedState* StateIn(std::string_view slot);

    /// Whether its kill switch leaves it on and every one of its tunables can be used, as the remote configuration
    /// stands. Logs what keeps it off when that changes: a switch that is off is a choice, a tunable that cannot be
    /// used a mistake.
    bool IsSwitchedOn(const FeatureRegistration& feature);

private:
    void Resolve();
    bool Accept(FeatureRegistration registration);
    std::string Refusal(const FeatureRegistration& registration);

    std::map<FeatureHookList, std::vector<std::string>> _slots;
    std::vector<FeatureRegistration> _pending;
    std::vector<FeatureRegistration> _accepted;
    /// What keeps each feature off; empty while it is on.
    std::map<std::string, std::string, std::less<>> _offBecause;
    bool _resolved = false;
};

/// Each feature's hook of `field` that is set, in name order, taken out so that they may be awaited in turn.
template <class Hook>
std::vector<Hook> FeatureHooks(Hook FeatureRegistration::* field) {
    std::vector<Hook> hooks;
    for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
        if (feature.*field) hooks.push_back(feature.*field);
    return hooks;
}

/// `const FeatureRegistrar registered({.Name = "TeamBattle", ...});` at namespace scope in the feature's .cpp.
struct FeatureRegistrar {
    explicit FeatureRegistrar(FeatureRegistration registration) {
        FeatureRegistry::Global().Add(std::move(registration));
    }
};

/// Declares the slots of a fixed list at start-up, beside the list.
struct FeatureSlots {
    FeatureSlots(FeatureHookList list, std::vector<std::string> names) {
        FeatureRegistry::Global().DeclareSlots(list, std::move(names));
    }
};

} // namespace pitfold
