/*
 * Copies a legacy player's preference keys into the game states, one step per row of a table, at
 * most once per device. MigrateIfNeeded decides from a marker key and two legacy keys, runs the
 * steps, then sets the marker. Each step fetches its state through StateToFill, which marks it
 * dirty, and reads the keys through the OlderKeys helpers, which turn missing keys into fallbacks
 * and packed or textual dates into DateTime values. Steps run inside SafeExecute, so a failing
 * step costs only the fields it had not yet assigned. A final pass brings loaded states back
 * within their bounds, so it has to follow the copies.
 */
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"

#include <charconv>

#include "core/Log.h"
#include "core/data/Fields.h"
#include "core/data/ValueBounds.h"
#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/states/AnalyticsState.h"
#include "game/save/states/ApplicationState.h"
#include "game/save/states/DebugState.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"
#include "game/save/states/SystemsState.h"
#include "platform/device/Preferences.h"

namespace pitfold::MigrateFromPreferencesToGameStates {
namespace {

// The low 62 bits of a packed date hold its ticks; the two bits above them hold its kind.
constexpr int64_t TicksMask = (int64_t(1) << 62) - 1;
// Lives in memory only: it answers for the current run, while the marker key remembers across
// runs.
bool migratedThisStart = false;

using namespace OlderKeys;

/// Floats hold whole numbers here.
float WholeFloat(std::string_view key) {
    // The cast drops the fraction toward zero, so a stored 4.99 arrives as 4.
    return float(int(Preferences::GetFloat(key, 0)));
}
// A missing key gives the current time, not the least date that Packed gives. A key that is
// present must hold a whole number, or Long throws and ends the calling step. Either way the ticks
// are taken as local time and converted to UTC.
DateTime Ticks(std::string_view key) {
    return ParseFromTicksUtc(Preferences::HasKey(key) ? Long(Text(key)) : Clock::Now().Ticks());
}

// The state is marked dirty before any field is set, so what a step assigned before throwing still
// counts as a change to be written.
template <class T>
T& State() {
    return StateToFill<T>();
}

// Fields are assigned one by one, so JSON that does not parse, in "Bonus" for instance, ends the
// step there: lives and coins are already set, and everything below keeps its previous value.
void MigratePlayer() {
    PlayerState& player = State<PlayerState>();
    player.SetLives(Int("Lives"));
    player.LivesTimer = Packed("livesTimer");
    player.UnlimitedLivesTimer = Packed("UnlimitedLives");
    player.UnlimitedBonusChronoTimer = Packed("UnlimitedBonusChrono");
    player.UnlimitedBonusLightningTimer = Packed("UnlimitedBonusLightning");
    player.SpecialItemX2Timer = Packed("SpecialItem_X2TimeOut");
    player.SetCoins(Int("Coins"));
    player.BonusInventory = FromText<OrderedMap<std::string, int>>("Bonus", "{}");
    player.SetLevel(Int("Level"));
    // Progression has its own handler because an unreadable text here has a substitute: it is
    // recreated, and the fields below are still copied.
    try {
        player.SetProgressionData(FromText<std::vector<PackBasedProgressionData>>("PackProgression", "[]"), false);
    } catch (const std::exception& error) {
        Log(fmt::format("There was an error parsing progression data from prefs. Exception: {}", error.what()));
        player.RecreateProgressionData("PreferencesMigration", false);
    }
    player.DefeatCount = Int("DefeatCount");
    // Flags are kept as one text with semicolons between them: "a;b" becomes the two entries a and
    // b.
    player.Flags = Text::Split(Text("Flags"), ';');
    player.SetSessionsCount(Int("SessionsCount"));
    player.SetDaysPlayedCount(Int("DaysPlayedCount"));
    player.FirstDefeatLevels = FromText<std::vector<int>>("FirstDefeatLevels", "[]");
    player.WinStreak = Int("WinStreak");
    player.NumberOfRevivesLastLevel = Int("GameManager_NumberOfRevivesLastLevel");
    player.Stars = Int("Stars");
    player.TotalPointsCollected = Int("TotalPointsCollected");
    player.AccountCreationDate = Packed("Created");
    player.RecordData = FromText<GameRecordData>("SavedRecordData", R"({"Records":[]})");
    player.RecordDataSavedTime = Packed("LastSavedRecordData");
    player.FirstTryWinCount = Int("FirstTryWinCount");
}

void MigrateApplication() {
    ApplicationState& application = State<ApplicationState>();
    // The fallback of 1 makes a missing setting count as on. HasToMigrate requires "First" to
    // exist, so for a legacy player this field comes from the stored value.
    application.IsFirstLaunch = Flag("First", 1);
    application.IsVibrationsEnabled = Flag("Vibrations", 1);
    application.IsMusicEnabled = Flag("Music", 1);
    application.IsSoundsEnabled = Flag("Sounds", 1);
    application.IsTargetedAdsEnabled = Flag("TargetedAds", 1);
    // GetDateTime returns the parsed date as it is, without the conversion to UTC that DateText
    // makes.
    application.LastLaunchTime = GetDateTime("LastLaunchTime", DateTime::MinValue());
    application.LaunchTime = GetDateTime("LaunchTime", DateTime::MinValue());
    application.HasOpenedSettings = Flag("SettingsOpen");
    application.HasLikedFacebook = Flag("FacebookLiked");
}

// The key texts are the names under which the values were stored, whatever the fields are called
// now. Changing one would raise no error; the read would simply give its fallback.
void MigrateStore() {
    StoreState& store = State<StoreState>();
    store.HasShownAdsChoicePopup = Flag("HAS_SHOWN_ADS_CHOICE_POPUP");
    store.LastTimeBeginnerOfferPopupShown = DateText("BO_DailyPopUpAutoOpened");
    TimedSpecialOfferStorage& offer = store.TimedSpecialOffer;
    offer.OffersBoughtAmount = Int("TSO_OffersBoughtAmount");
    offer.HasPayedBeforeOffer = Flag("Key_HasPayedBeforeTSO");
    offer.PreviousLevel = Int("TSO_PreviousLevel");
    offer.CurrentLevel = Int("TSO_CurrentLevel");
    offer.HighestPurchasedLevel = Int("TSO_HighestLevel");
    offer.CurrentPayerStatus = Int("TSO_CurrentPayerStatus");
    offer.LastPurchaseDate = DateText("TSO_LastPurchaseDate");
    offer.LastOfferDate = DateText("TSO_LastOfferDate");
    offer.FirstShowedOfferDate = DateText("TSO_FirstShowedOfferDate");
    offer.DailyPopUpAutoOpenedTime = DateText("TSO_DailyPopUpAutoOpened");
}

void MigrateAnalytics() {
    AnalyticsState& analytics = State<AnalyticsState>();
    analytics.UnlimitedBonusChronoAnalyticsCount = Int("UnlimitedBonusChronoAnalyticsCount");
    analytics.UnlimitedBonusLightningAnalyticsCount = Int("UnlimitedBonusLightningAnalyticsCount");
    // Kept as parsed JSON rather than as a typed record. Text that is not JSON throws, and the
    // line below is then skipped.
    analytics.SavedInfosForAnalyticsForLevelEnd = Json::Parse(Text("SavedInfosForAnalyticsForLevelEnd", "{}"));
    // A missing key gives -1, which stays distinct from a stored 0.
    analytics.LastLevelSentD1ProgressionEvent = Int("com.tarvogames.D1_progression.last_level_sent", -1);
}

void MigrateSegmentation() {
    SegmentationState& segmentation = State<SegmentationState>();
    segmentation.CurrentLevelsWinStreak = Int("SegmentationDatas_CurrentLevelsWinStreak");
    segmentation.FailsCurrentLevel = Int("SegmentationDatas_FailsCurrentLevel");
    segmentation.LastLevelTried = Int("SegmentationDatas_LastLevelTried");
    segmentation.DateFirstTryCurrentLevel =
        DateText("SegmentationDatas_DateFirstTryCurrentLevel", DateTime::MinValue().ToString());
    // The fallback is itself a text and is parsed only when the key is missing, giving a date a
    // hundred years back. A stored text that does not parse gives the least date instead.
    segmentation.DateOfLastIapPurchased =
        DateText("SegmentationDatas_DateOfLastIapPurchased", Clock::Today().AddYears(-100).ToString());
    segmentation.NumberOfIapPurchased = Int("SegmentationDatas_NumberOfIapPurchased");
    segmentation.MaxPriceOfIapPurchased = WholeFloat("SegmentationDatas_MaxPriceOfIapPurchased");
    segmentation.TotalIapSpent = WholeFloat("SegmentationDatas_TotalIapSpent");
    // The history goes straight to StoreState, the place to which the "8.0.0" rule in
    // SaveMigrations moves it for existing saves. The call also marks StoreState dirty, even if
    // MigrateStore failed.
    State<StoreState>().IapHistory = FromText<IapHistory>("SegmentationDatas_IapHistory", "{}");
    segmentation.TotalTimePlayedInSeconds = Int("SegmentationDatas_TotalTimePlayedInSeconds");
}

void MigrateSystems() {
    SystemsState& systems = State<SystemsState>();
    systems.NotificationsUserPreference = Flag("com.tarvo.notifications.userPreference");
    systems.HasPlayerRated = Flag("RATE_US_HAS_PLAYER_RATED");
    systems.HasPlayerGivenFeedback = Flag("RATE_US_HAS_PLAYER_GIVEN_FEEDBACK");
    systems.RateUsPopupShownTimesCount = Int("RATE_US_POPUP_SHOWN_TIMES_COUNT");
    systems.FirstTimeRateLaterSelectedDay = Int("RATE_US_FIRST_TIME_RATE_LATER_SELECTED_DAY", -1);
}

void MigrateDebug() {
    DebugState& debug = State<DebugState>();
    if (Preferences::HasKey("DEBUG_FORCE_CUSTOM_ID")) debug.ForcedCustomID = Text("DEBUG_FORCE_CUSTOM_ID");
    // Read second, so this key wins when both exist. With neither, ForcedCustomID keeps the value
    // it had.
    if (Preferences::HasKey("playfabCustomId")) debug.ForcedCustomID = Text("playfabCustomId");
    // Ticks supplies the current time for a missing key, so ClientTimeOverride alone cannot show
    // whether an override was stored; this flag records it.
    debug.UseClientTimeOverride = Preferences::HasKey("DEBUG_SERVER_TIME_OVERRIDE");
    debug.ClientTimeOverride = Ticks("DEBUG_SERVER_TIME_OVERRIDE");
    debug.ServerTimeSetDate = Ticks("DEBUG_SERVER_TIME_OVERRIDE_SET_DATE");
    debug.UseBackgrounds = Flag("DEBUG_BACKGROUNDS");
    debug.Country = Text("DEBUG_COUNTRY");
    debug.DebugDelete = Flag("DEBUGDELETE");
    debug.EaseMechanicStatus = Int("DEBUG_EASEMECHANIC_STATUS");
    debug.EaseMechanicForce = Flag("DEBUG_EASEMECHANIC_FORCE");
    debug.EaseMechanicSizeCoef = WholeFloat("DEBUG_EASEMECHANIC_SIZECOEF");
    debug.EaseMechanicSizeCoefCap = WholeFloat("DEBUG_EASEMECHANIC_SIZECOEF_CAP");
    debug.EaseMechanicSizeCoefAdditional = WholeFloat("DEBUG_EASEMECHANIC_SIZECOEF_ADDITIONAL");
    debug.UseNewLevels = Flag("DEBUG_NEW_LEVELS");
    debug.UseAlternativeItemSet = Flag("DEBUG_OLD_ITEMS");
    debug.UseStarSystemByItems = Flag("DEBUG_STAR_SYSTEM_ITEMS");
    debug.UseNewBoosters = Flag("DEBUG_USE_NEW_BOOSTERS");
    debug.UseBonusInCoinLevels = Flag("DEBUG_USE_BOOSTERS_IN_COIN_LEVELS");
    debug.IsSlowFpsActive = Flag("DEBUG_SLOW_FPS");
    debug.UseLocalTime = Flag("DEBUG_LOCAL_TIME");
}

struct Step {
    const char* name;
    // Rows that give only a name rely on this null default; both CopySlots and
    // ExecuteMigrationSteps tell slots from steps by it.
    void (*run)() = nullptr;
};

/// The steps in the order in which they run. A row without a function is a slot that a registration (a feature's, or
/// that of a folder that keeps one of the game's own states) fills with its own step, named "Migrate" and the slot in
/// the log; a slot that none fills is passed over.
const Step Steps[] = {
    {"MigratePlayer", MigratePlayer},
    {"MigrateApplication", MigrateApplication},
    {"MigrateStore", MigrateStore},
    {"PlayFab"},
    {"PlayFabLeaderboard"},
    {"PlayFabChat"},
    {"PlayFabTeam"},
    {"PlayFabCacheModule"},
    {"PlayFabSocialEvents"},
    {"MigrateAnalytics", MigrateAnalytics},
    {"MigrateSegmentation", MigrateSegmentation},
    {"Meta"},
    {"ClassicRace"},
    {"FlashEvent"},
    {"Ladder"},
    {"RaceSolo"},
    {"SoloEvent"},
    {"StarTournament"},
    {"TeamEvent"},
    {"DailyRewards"},
    {"MigrateSystems", MigrateSystems},
    {"MigrateDebug", MigrateDebug},
};

// The slot names are derived from the table, so they cannot drift from the names that
// ExecuteMigrationSteps looks up: "PlayFab" is listed, "MigrateStore" is not.
const FeatureSlots CopySlots(FeatureHookList::PreferenceCopy, [] {
    std::vector<std::string> slots;
    for (const Step& step : Steps)
        if (!step.run) slots.emplace_back(step.name);
    return slots;
}());

} // namespace

namespace OlderKeys {

int Int(std::string_view key, int fallback) {
    return Preferences::GetInt(key, fallback);
}

// Only exactly 1 is true; a stored 2 or -1 reads as false. The fallback goes through the same
// comparison.
bool Flag(std::string_view key, int fallback) {
    return Preferences::GetInt(key, fallback) == 1;
}

std::string Text(std::string_view key, std::string_view fallback) {
    return Preferences::GetString(key, fallback);
}

DateTime DateText(std::string_view key, std::string_view fallback) {
    return TryParseUtcOrDefault(Text(key, fallback), DateTime::MinValue());
}

// A date with both halves missing becomes 0, which means kind 0 and tick 0.
DateTime Packed(std::string_view key) {
    return ParseBinaryDateTimeUtc(LegacyPreferenceArrays::GetLong(key, 0));
}

int64_t Long(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops at the letter and throws, as do an empty text, a
    // leading space or plus sign, and a number too large for 64 bits.
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(fmt::format("'{}' is not a whole number", text));
    return value;
}

} // namespace OlderKeys

bool MigrateIfNeeded() {
    // Reset first, so that MigratedThisStart never reports an earlier call's result.
    migratedThisStart = false;
    if (Preferences::HasKey(MarkerKey)) return false;
    const bool hasToMigrate = HasToMigrate();
    if (hasToMigrate) {
        // This is only reported; the steps below still run and write over the loaded states.
        if (PfdSaveGame::Instance && PfdSaveGame::Instance->HasSave<PlayerState>())
            pitfold::Log::Error(
                "{} SaveGame already exists, migration should only be done on first launch or when no save game "
                "exists. You should contact devs if you see this message.",
                Context);
        ExecuteMigrationSteps();
    }
    // Set for players without legacy keys too, so keys that appear later do not start a migration.
    // It comes after the steps, so a run cut short before this point migrates again. A step that
    // failed inside SafeExecute does not hold it back and is not repeated.
    Preferences::SetInt(MarkerKey, 1);
    Preferences::Save();
    migratedThisStart = hasToMigrate;
    return hasToMigrate;
}

bool MigratedThisStart() {
    return migratedThisStart;
}

// Only presence counts: a player with 0 coins is still a legacy player.
bool HasToMigrate() {
    return Preferences::HasKey("First") && Preferences::HasKey("Coins");
}

void ExecuteMigrationSteps() {
    for (const Step& step : Steps) {
        if (step.run) {
            SafeExecute(step.name, step.run);
        } else if (const FeatureRegistration* feature =
                       FeatureRegistry::Global().Filling(FeatureHookList::PreferenceCopy, step.name)) {
            // The lookup happens before SafeExecute is entered, so it counts on Filling returning
            // a feature that has an entry for this slot.
            SafeExecute(fmt::format("Migrate{}", step.name), feature->PreferenceCopies.at(step.name));
        }
    }
    SafeExecute("KeepWithinBounds", KeepWithinBounds);
}

// The preferences of an old or tampered device may hold any number. The states made from them are read again as a
// save is, within the same bounds.
void KeepWithinBounds() {
    if (!PfdSaveGame::Instance) return;
    const auto serializer = PfdSaveGame::CreateSerializer();
    for (const StateType& type : PfdSaveGame::AllStateTypes()) {
        const std::shared_ptr<IGameState> state = PfdSaveGame::Instance->Get(type);
        if (!state) continue;
        const Json snapshot = serializer->Snapshot(*state, false);
        // An empty result means that no number is out of bounds; such a state is left untouched.
        if (ValueBounds::FirstOutOfBounds(state->BoundsName(), snapshot).empty()) continue;
        Log(fmt::format("The preferences hold a number of {} beyond its bounds; it is kept within them.",
                        state->BoundsName()));
        // The state is overwritten with its own snapshot: reading that text back is what applies
        // the bounds.
        PfdSaveGame::Overwrite(*state, snapshot.Dump());
    }
}

void SafeExecute(std::string_view stepName, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        pitfold::Log::Error("{}Migration failed for step {}. Exception: {}", Context, stepName, error.what());
    }
}

// Within this namespace Log means this function, so the logger itself has to be written as
// pitfold::Log.
void Log(std::string_view message) {
    pitfold::Log::Info("{}{}", Context, message);
}

DateTime ParseBinaryDateTimeUtc(int64_t binary) {
    // Shifting as unsigned gives a kind from 0 to 3; a signed shift would turn kinds 2 and 3 into
    // negative numbers.
    const int kind = int(uint64_t(binary) >> 62);
    const int64_t ticks = binary & TicksMask;
    // Kinds 1 and 2 both carry UTC ticks: 2^62 + 500 has kind 1 and gives tick 500 in UTC. Kinds 0
    // and 3 fall through and are taken as local time.
    if (kind == 1 || kind == 2) return DateTime(ticks, DateTimeKind::Utc);
    return DateTime(ticks, DateTimeKind::Local).ToUniversalTime();
}

DateTime GetDateTime(std::string_view key, DateTime fallback) {
    const std::string text = Text(key);
    return text.empty() ? fallback : DateTime::Parse(text);
}

DateTime TryParseUtcOrDefault(std::string_view text, DateTime fallback) {
    const std::optional<DateTime> parsed = DateTime::TryParse(text);
    // The fallback is brought to UTC as well, so callers get UTC on every path; one not marked as
    // UTC is taken as local.
    if (!parsed)
        return fallback.Kind() == DateTimeKind::Utc ? fallback
                                                    : fallback.WithKind(DateTimeKind::Local).ToUniversalTime();
    if (parsed->Kind() == DateTimeKind::Local) return parsed->ToUniversalTime();
    // A date without a zone is only relabelled: 10:00 stays 10:00 UTC. A local 10:00 at two hours
    // ahead of UTC became 08:00 on the line above.
    return parsed->WithKind(DateTimeKind::Utc);
}

DateTime ParseFromTicksUtc(int64_t ticks) {
    return DateTime(ticks, DateTimeKind::Local).ToUniversalTime();
}

namespace LegacyPreferenceArrays {

int64_t GetLong(std::string_view key, int64_t fallback) {
    int low = 0;
    int high = 0;
    // The fallback is split first so that each half can stand in for its own key. If just one key
    // exists, the result mixes the stored half with the other half of the fallback.
    SplitLong(fallback, low, high);
    low = Preferences::GetInt(std::string(key) + "_lowBits", low);
    high = Preferences::GetInt(std::string(key) + "_highBits", high);
    // Going through uint32_t prevents sign extension: low -1 with high 0 gives 4294967295, whereas
    // a sign-extended low half would overwrite the high one with ones.
    return int64_t(uint64_t(uint32_t(high)) << 32 | uint32_t(low));
}

void SetLong(std::string_view key, int64_t value) {
    int low = 0;
    int high = 0;
    SplitLong(value, low, high);
    Preferences::SetInt(std::string(key) + "_lowBits", low);
    Preferences::SetInt(std::string(key) + "_highBits", high);
}

// The bits are cut, not the number rounded: 4294967301, which is 2^32 + 5, gives low 5 and high 1,
// and -1 gives -1 in both. GetLong reverses this exactly.
void SplitLong(int64_t value, int& low, int& high) {
    low = int(uint32_t(uint64_t(value)));
    high = int(uint32_t(uint64_t(value) >> 32));
}

bool GetBool(std::string_view key, bool fallback) {
    return Preferences::GetInt(key, fallback ? 1 : 0) == 1;
}

// A failed write is reported by the result instead of an exception, unlike SetLong, which lets it
// through.
bool SetBool(std::string_view key, bool value) {
    try {
        Preferences::SetInt(key, value ? 1 : 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace LegacyPreferenceArrays
} // namespace pitfold::MigrateFromPreferencesToGameStates
