/*
 * Checks how configuration reaches the game: remote values laid over the shipped ones, documents
 * expanded from external sources, and rewards and player data turned to and from JSON. The
 * tunables tests send JSON into one shared remote database and read it back through static readers
 * that take the manager, with the debug state able to overrule what was delivered. The external
 * tests run a constructor over two content providers, one of them an in-memory table. The reward
 * tests read the same JSON into two record shapes and compare the results. Logged errors are taken
 * and counted, so a reading that recovers must still say so.
 */
#include "sdk/remote/Config.h"
#include "core/Environment.h"
#include "engine/audio/AudioSource.h"
#include "game/backend/RunningGame.h"
#include "game/config/App.h"
#include "game/config/ChestType.h"
#include "game/config/HeldReward.h"
#include "game/config/HeldRewardList.h"
#include "game/config/JObjectExtensions.h"
#include "game/config/Maintenance.h"
#include "game/config/Rewards.h"
#include "game/config/SoundManager.h"
#include "game/config/external/ConfigConstructor.h"
#include "game/config/external/HttpConfigSource.h"
#include "game/config/external/ResourcesConfigSource.h"
#include "game/config/localization/LocalizationHelper.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/gameflow/GameFlowTunables.h"
#include "game/gameflow/SegmentationManager.h"
#include "game/levelcontent/spawn/LiveEventItems.h"
#include "game/levelplay/bonus/BoosterTunables.h"
#include "game/meta/daily/DailyRewardsTunables.h"
#include "game/meta/events/FlashEventConfig.h"
#include "game/meta/events/FlashEventTunables.h"
#include "game/meta/ladder/LadderTunables.h"
#include "game/meta/offers/noads/NoAdsTunables.h"
#include "game/meta/offers/timedoffer/TimedSpecialOfferTunables.h"
#include "game/meta/races/classicrace/ClassicRaceTunables.h"
#include "game/meta/startournament/StarTournamentTunables.h"
#include "game/meta/strikerush/StrikeRushTunables.h"
#include "game/meta/template/MetaFeatureTunables.h"
#include "game/progression/LevelData.h"
#include "game/progression/ProgressionTunables.h"
#include "game/rateus/RateUsTunables.h"
#include "game/save/states/DebugState.h"
#include "sdk/foundation/FileSystem.h"
#include "support/FakeNetwork.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

// Works on the shared manager and the static remote database, so a delivery stays in force until a
// later one in the same test replaces it.
class TunablesTest : public SavedGameTest {
protected:
    // Goes through the database's own update, so the tests exercise the path from delivered JSON
    // to reader and not the readers alone.
    static void Deliver(std::string_view json) { Config::DvrDatabase.Update(Json::Parse(json)); }

    ABTestManager& tunables = *ABTestManager::Instance;
};

TEST_F(TunablesTest, RemoteValuesReplaceTheShippedOnes) {
    // Nothing has been delivered yet, so these are the shipped values. They differ from the ones
    // sent below, which is what proves the replacement.
    EXPECT_EQ(tunables.RefillLivesPrice(), 900);
    EXPECT_EQ(ProgressionTunables::CoinsPerLevelType(tunables).Hard, 75);
    EXPECT_EQ(StarTournamentTunables::WeekAppearance(tunables).size(), 54u);
    EXPECT_EQ(tunables.GetMetaFeatureBadgePosition("level_chest").Column, ColumnType::Right);
    EXPECT_FALSE(MetaFeatureTunables::FeatureEnabled(tunables, FeatureId::TeamBattle));

    // Several values do not come back as sent. 50 for the no-ads level reads as 35, though a 12
    // sent in a later test reads as 12. "2__4_x" gives 2 and 4, its empty and non-numeric pieces
    // dropped. "3_4_5_6" holds one figure per difficulty, the third being ExtraHard's 5. The team
    // battle is named in groups 5 and 2 and gets 5, the first in the document, while the strike
    // rush, named just in 2, gets 2.
    Deliver(R"({"I_refill_lives_price": 500, "BOOSTERS_CONFIG": {"CompassDuration": 40}, "TEAM_BATTLE_MIN_LEVEL": 26,
                "TEAM_BATTLE_ITEM_AMOUNTS": "3_4_5_6", "NO_ADS_PACK_LEVEL_APPEARANCE": 50,
                "RATING_POPUP_POSTPONED_APPEARANCE": "2__4_x",
                "FEATURE_GROUPING_CONFIG": {"5": ["team_battle"], "2": ["team_battle", "strike_rush"]}})");
    EXPECT_EQ(tunables.RefillLivesPrice(), 500);
    EXPECT_EQ(tunables.BoosterCompassDuration(), 40);
    EXPECT_EQ(MetaFeatureTunables::FeatureMinLevel(tunables, FeatureId::TeamBattle), 26);
    EXPECT_EQ(MetaFeatureTunables::FeatureItemsAmounts(tunables, FeatureId::TeamBattle).at(LevelDifficulty::ExtraHard),
              5);
    EXPECT_EQ(NoAdsTunables::PackLevelAppearance(tunables), 35);
    EXPECT_EQ(RateUsTunables::PostponedAppearance(tunables), (std::vector{2, 4}));
    EXPECT_EQ(tunables.FeatureGroupId(FeatureId::TeamBattle), 5);
    EXPECT_EQ(tunables.FeatureGroupId(LegacyFeatureId::StrikeRush), 2);
}

// Two of the three keys hold a delivered value and the price list still holds the shipped one, so
// both kinds of last good value are covered.
TEST_F(TunablesTest, RubbishIsLoggedAndLeavesTheLastGoodValue) {
    Deliver(R"({"BOOSTERS_CONFIG": {"CompassDuration": 40}, "TIMED_SPECIAL_OFFER_CONFIG": {"LevelAppearance": 12}})");
    // The last text is valid JSON of the wrong shape: a list where two keys want an object, and a
    // list of text where the prices want numbers. Parsing alone would not catch it.
    for (const char* rubbish : {"", "null", "{oops", R"(["a"])"}) {
        for (const char* key : {"BOOSTERS_CONFIG", "EXTRA_TIME_PRICE", "TIMED_SPECIAL_OFFER_CONFIG"})
            Config::DvrDatabase.SetCollectionParameter(key, rubbish);
        EXPECT_EQ(tunables.BoosterCompassDuration(), 40);
        EXPECT_EQ(GameFlowTunables::ExtraTimePrice(tunables), (std::vector{900, 1900, 2900, 3900}));
        EXPECT_EQ(TimedSpecialOfferTunables::LevelAppearance(tunables), 12);
        // Three keys give three errors in each round. The count can stay at three because taking
        // the errors also empties them.
        EXPECT_EQ(TakeErrors().size(), 3u) << rubbish;
    }
}

// The remote side says the flash event is on, so an off reading can come from the debug switch
// alone.
TEST_F(TunablesTest, KillSwitchesComeFirstAndLeaveNoTrace) {
    Deliver(R"({"FLASH_EVENT_CONFIG_2": {"Enabled": true, "CollectablesPerTry": "10_5_2"}})");
    DebugState& debug = PfdSaveGame::Get<DebugState>();
    debug.SetMetaFeatureEnabled(LegacyFeatureId::FlashEvent, false);
    debug.SetMetaFeatureEnabled(LegacyFeatureId::StrikeRush, false);
    // This one goes the other way: a feature that no delivery here has enabled is forced on.
    debug.SetMetaFeatureEnabled(FeatureId::TeamGardening, MetaFeatureMatrixState::ForcedOn);
    EXPECT_FALSE(FlashEventTunables::Config(tunables).Enabled);
    EXPECT_EQ(StrikeRushTunables::StrikeRushMultipliers(tunables), "");
    EXPECT_TRUE(MetaFeatureTunables::FeatureEnabled(tunables, FeatureId::TeamGardening));
    EXPECT_FALSE(BoosterTunables::UseNewBoosters(tunables) || tunables.UseBonusInCoinLevels());
    debug.UseNewBoosters = debug.UseBonusInCoinLevels = true;
    EXPECT_TRUE(BoosterTunables::UseNewBoosters(tunables) && tunables.UseBonusInCoinLevels());

    // With the switches back on, the delivered document must show through unchanged, list
    // included. Had the off answer been written into the kept configuration, Enabled would still
    // be false here.
    debug.SwitchAllMetaFeatures(true);
    EXPECT_TRUE(FlashEventTunables::Config(tunables).Enabled);
    EXPECT_EQ(FlashEventTunables::Config(tunables).CollectablesPerTry.Value, (std::vector{10, 5, 2}));

    // The local flag takes out the race and the daily rewards, but the star tournament does not
    // obey it.
    tunables.LocalParameters->forceDisableSocialMeta = true;
    EXPECT_FALSE(ClassicRaceTunables::Enabled(tunables) || DailyRewardsTunables::Enabled(tunables));
    EXPECT_TRUE(StarTournamentTunables::Enabled(tunables));
}

TEST_F(TunablesTest, AFlashEventDocumentThatCannotBeReadLeavesTheLastOneThatCould) {
    Deliver(R"({"FLASH_EVENT_CONFIG_2": {"Enabled": true, "LevelAppearance": 12, "BattleDuration": 30}})");
    // Reads the good document before the broken one arrives, so that there is a last good one to
    // fall back on.
    ASSERT_EQ(FlashEventTunables::Config(tunables).LevelAppearance, 12);
    Deliver(R"({"FLASH_EVENT_CONFIG_2": {"Enabled": true, "LevelAppearance": "twelve"}})");
    // Fetched once into a local, so that the checks below cause no further readings and the error
    // count belongs to this one call. BattleDuration is absent from the broken document, so
    // finding 30 shows that the earlier configuration is kept whole and not patched field by
    // field.
    const FlashEventConfig kept = FlashEventTunables::Config(tunables);
    EXPECT_TRUE(kept.Enabled);
    EXPECT_EQ(kept.LevelAppearance, 12);
    EXPECT_EQ(kept.BattleDuration, 30);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Error deserializing FlashEventConfig")));
    // A second reading of the same broken document must be silent, or a reader called often would
    // flood the log.
    FlashEventTunables::Config(tunables);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "said once";
}

// The level and backend code have switches of their own, which must follow both the remote values
// and the debug state.
TEST_F(TunablesTest, TheLevelAndTheBackendHearTheEventsSwitchesFromTheirFolders) {
    const LiveEventSwitches& events = LiveEventItems::Switches;
    Deliver(R"({"LADDER_ENABLED": false, "SPECIAL_ITEM_LADDER_LEVEL_APPEARANCE": 9, "SOLO_EVENT_LEVEL_APPEARANCE": 41,
                "SOLO_EVENT_ITEMS_PER_LEVEL_COUNT": 5, "SEASON_PASS_ENABLED": false, "NO_ADS_PACK_LEVEL_APPEARANCE": 12})");
    EXPECT_FALSE(events.LadderOn());
    EXPECT_EQ(events.LadderLevelAppearance(), 9);
    EXPECT_TRUE(events.TeamEventOn() && events.SoloEventOn());
    EXPECT_EQ(events.SoloEventLevelAppearance(), 41);
    EXPECT_EQ(events.SoloEventItemsPerLevel(), 5);
    EXPECT_FALSE(RunningGame::SeasonPassOffered());
    // The reader is a callable that may be unset, so it is tested before it is called.
    ASSERT_TRUE(SegmentationManager::NoAdsPackLevel);
    EXPECT_EQ(SegmentationManager::NoAdsPackLevel(), 12);

    // Everything is switched on remotely first. Otherwise the false readings at the end could be
    // left over from the first delivery and would prove nothing about the debug switches.
    Deliver(R"({"LADDER_ENABLED": true, "SEASON_PASS_ENABLED": true})");
    EXPECT_TRUE(events.LadderOn() && RunningGame::SeasonPassOffered());
    DebugState& debug = PfdSaveGame::Get<DebugState>();
    for (const LegacyFeatureId feature :
         {LegacyFeatureId::Ladder, LegacyFeatureId::TeamEvent, LegacyFeatureId::SoloEvent, LegacyFeatureId::SeasonPass})
        debug.SetMetaFeatureEnabled(feature, false);
    EXPECT_FALSE(events.LadderOn() || events.TeamEventOn() || events.SoloEventOn() || RunningGame::SeasonPassOffered());
}

// In the editor build the values come from the manager's local parameters, where a feature is
// configured by an entry in a list.
TEST_F(TunablesTest, TheEditorReadsItsOwnParameters) {
    Environment::Current().Build = BuildEnvironment::Editor;
    const auto entry = std::make_shared<MetaFeatureABTestParameters>();
    entry->featureId = "team_battle";
    tunables.LocalParameters->meta_features_config.push_back(entry);

    EXPECT_EQ(LadderTunables::LevelAppearance(tunables), 7);
    EXPECT_EQ(MetaFeatureTunables::FeatureMinLevel(tunables, FeatureId::TeamBattle), 10);
    // The list has no entry for this feature, and INT_MAX is a minimum level that no player
    // reaches, so a missing entry keeps the feature shut without a special case.
    EXPECT_EQ(MetaFeatureTunables::FeatureMinLevel(tunables, FeatureId::TeamGardening), INT_MAX);
}

/// Answers from a table, and remembers what it was told to reject.
struct TableProvider : IExtensionContentsProvider {
    std::string_view Name() const override { return "remote"; }
    // The path is taken by value because a coroutine may outlive its caller's argument. Looking
    // for the key first keeps operator[] from adding an empty entry for an unknown path.
    Task<ContentResult> GetContentsAsync(std::string uri) override {
        co_return ContentResult{Contents.contains(uri), Contents.contains(uri) ? Contents[uri] : ""};
    }
    void Reject(const std::string& sourcePath) override { Rejected.push_back(sourcePath); }

    // "bad" is broken JSON, "outer" leads on to a second document and "loop" leads back to itself;
    // the others are plain content.
    std::map<std::string, std::string> Contents{{"cd", R"(["c","d"])"},           {"e", R"(["e"])"},
                                                {"ab", R"({"a":2,"b":2})"},       {"bad", "{oops"},
                                                {"outer", R"({"$extern":"ab"})"}, {"loop", R"({"$extern":"loop"})"}};
    std::vector<std::string> Rejected;
};

class ExternalConfigTest : public EngineTest {
protected:
    Json Expand(std::string_view document) { return Await(_constructor->Run(Json::Parse(document))); }

    // Gives a bare "$extern" member without braces around it, so that a case can set other members
    // beside it. The doubled braces are fmt's escape for single ones.
    static std::string Merge(std::string_view path, std::string_view conflict = "keep-original") {
        return fmt::format(R"("$extern":{{"sources":[{{"name":"remote","path":"{}"}}],)"
                           R"("json_expansion":{{"mode":"merge","merge_conflict":"{}"}}}})",
                           path, conflict);
    }

    // Declared before the constructor below, whose initialiser uses it: members are initialised in
    // the order of their declaration.
    std::shared_ptr<TableProvider> remote = std::make_shared<TableProvider>();

private:
    std::shared_ptr<ConfigConstructor> _constructor = std::make_shared<ConfigConstructor>(
        std::vector<std::shared_ptr<IExtensionContentsProvider>>{remote, std::make_shared<ResourcesConfigSource>()});
};

TEST_F(ExternalConfigTest, PlaceholdersAreReplacedOrMerged) {
    // Replacing drops the placeholder's siblings, and replaced content is itself expanded, as
    // "outer" shows. Content that is not found gives null, but a "$extern" of 5 is no reference
    // and stays as written. Merging keeps a at 1 unless the conflict rule is "override", which
    // makes it 2. In an array, merged elements go to the end in order: a, b and the replaced
    // object come first, then c, d and e.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"x":{"$extern":"cd","dropped":1}})", R"({"x":["c","d"]})"},
        {R"({"$extern":"outer","dropped":1})", R"({"a":2,"b":2})"},
        {R"({"x":{"$extern":"missing"},"y":{"$extern":5}})", R"({"x":null,"y":{"$extern":5}})"},
        {R"({"a":1,)" + Merge("ab") + "}", R"({"a":1,"b":2})"},
        {R"({"a":1,)" + Merge("ab", "override") + "}", R"({"a":2,"b":2})"},
        {R"({"x":["a",{)" + Merge("cd") + R"(},"b",{)" + Merge("e") + R"(},{"$extern":"ab"}]})",
         R"({"x":["a","b",{"a":2,"b":2},"c","d","e"]})"},
        {R"({"x":{"$extern":{"sources":[{"name":"resources","path":"../../etc/passwd"}]}}})", R"({"x":null})"},
    };
    for (const auto& [document, expected] : cases)
        EXPECT_EQ(Expand(document), Json::Parse(expected)) << document;
}

TEST_F(ExternalConfigTest, BadContentIsRejectedAndTheNextSourceIsTried) {
    // Three sources are tried in turn. The first names no provider, the second is found but does
    // not parse, and the third supplies the price list. Rejecting gets the path "bad", so a
    // provider that keeps copies can drop the right one.
    const Json result = Expand(R"({"x":{"$extern":{"sources":[{"name":"elsewhere"},{"name":"remote","path":"bad"},
        {"name":"resources","path":"config/remote/EXTRA_TIME_PRICE"}]}}})");
    EXPECT_EQ(result["x"][0], 900);
    EXPECT_EQ(remote->Rejected, std::vector<std::string>{"bad"});
    EXPECT_EQ(TakeErrors().size(), 1u);
}

// The placeholder becomes null with one error; without a stop the expansion would recurse for
// ever.
TEST_F(ExternalConfigTest, DocumentsThatIncludeEachOtherEnd) {
    EXPECT_EQ(Expand(R"({"x":{"$extern":"loop"}})"), Json::Parse(R"({"x":null})"));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

using AppShellTest = EngineTest;

TEST_F(AppShellTest, EffectsAreThrottledAndTunesCrossFade) {
    // The sound manager used below comes with the spawned application object.
    Spawn(R"({"use": "config/App"})");
    const SoundParameters& sounds = SoundManager::Sounds();
    EXPECT_TRUE(SoundManager::PlaySFX(sounds.SFX_Game_SwallowNormalItem));
    RunFrames();
    EXPECT_FALSE(SoundManager::PlaySFX(sounds.SFX_Game_SwallowNormalItem));
    // Waits out the throttling, so that the next refusal is due to the sounds being switched off
    // and not to the repeat.
    RunSeconds(3);
    SoundManager::EnableSounds(false);
    EXPECT_FALSE(SoundManager::PlaySFX(sounds.SFX_Game_SwallowNormalItem));

    // Counts sources that really play, since idle ones stay among the children.
    const auto playing = [] {
        auto sources = SoundManager::Instance()->GetAllInChildren<AudioSource>();
        std::erase_if(sources, [](const auto& source) { return !source->IsPlaying(); });
        return sources;
    };
    SoundManager::PlayMusic(sounds.Music_Home, true);
    SoundManager::PlayMusic(sounds.Music_Game, true);
    EXPECT_EQ(playing().size(), 2u);
    // Stopped half a second after the change of tune. Switching back on must bring one source, the
    // later tune at its full configured volume, and not resume the fade where it was cut.
    RunSeconds(0.5);
    SoundManager::EnableMusic(false);
    EXPECT_TRUE(playing().empty());
    SoundManager::EnableMusic(true);
    ASSERT_EQ(playing().size(), 1u);
    EXPECT_EQ(playing()[0]->Clip, sounds.Music_Game.Audio);
    EXPECT_EQ(playing()[0]->Volume, sounds.Music_Game.Volume);
}

TEST_F(AppShellTest, EveryRewardThatCanBeShownHasAnIcon) {
    const GameSettings& settings = App::Settings();
    for (const RewardType type : EnumValues<RewardType>())
        EXPECT_EQ(bool(settings.GetRewardSprite(type, ContainerStyle::Rare)), type != RewardType::None)
            << EnumName(type);
    // A container without a style has no icon, whereas the loop above finds one for the Rare
    // style.
    EXPECT_FALSE(settings.GetRewardSprite(RewardType::RewardContainer));
    for (const ChestType type : EnumValues<ChestType>())
        EXPECT_EQ(bool(settings.GetChestSprite(type).first), type != ChestType::NONE) << EnumName(type);
}

TEST_F(AppShellTest, SmallTextsReadAsTheyShould) {
    // The first pair's 3600.0 fixes the element type as a double, which lets 0.5 into the list.
    // Units are cut and not rounded: 7140 seconds are 1 hour 59 minutes and read as "1 hour".
    // Hours do not roll over into days, and less than a second reads as "30 minutes".
    for (const auto& [seconds, text] : {std::pair{26 * 3600.0, "26 hours"},
                                        {7140, "1 hour"},
                                        {120, "2 minutes"},
                                        {1, "1 second"},
                                        {0.5, "30 minutes"}})
        EXPECT_EQ(Maintenance::CountdownText(TimeSpan::FromSeconds(seconds)), text);

    // Neither the capitals nor the region keep the language from being found, and a language
    // without a code gives "unknown" instead of failing.
    EXPECT_EQ(LocalizationHelper::ConvertToLanguageCode(LocalizationHelper::ConvertToSystemLanguage("PT-BR")), "pt");
    EXPECT_EQ(LocalizationHelper::ConvertToLanguageCode(SystemLanguage::Catalan), "unknown");
}

TEST_F(ExternalConfigTest, ADownloadedDocumentIsKeptUntilItIsRejected) {
    const std::string url = "http://example.test/offers.json";
    // Each call makes a new source over the same file system, as a restart would, so whatever the
    // second one knows it has from storage.
    const auto launch = [] { return std::make_shared<HttpConfigSource>(IFileSystem::Default()); };
    FakeNetwork network;
    network.Body = "[1]";
    const auto first = launch();
    EXPECT_EQ(Await(first->GetContentsAsync(url)).Content, "[1]");
    RunSeconds(1);

    network.IsDown = true;
    const auto second = launch();
    EXPECT_EQ(Await(second->GetContentsAsync(url)).Content, "[1]");
    EXPECT_EQ(network.Take().size(), 1u);

    // With the network still down, a kept copy would be the one way to succeed, so the failure
    // below shows that rejecting removed it.
    second->Reject(url);
    RunSeconds(1);
    EXPECT_FALSE(Await(second->GetContentsAsync(url)).Success);
    TakeErrors();
}

TEST(JObjectExtensionsTest, PlayerDataIsFlattenedToTextsAsTheBackendsReadersExpectThem) {
    // Null becomes an empty text, and nested values become compact JSON. A boolean at the top is
    // written "False", but one inside an object keeps JSON's lower case.
    const OrderedMap<std::string, std::string> texts = JObjectExtensions::ToStringDictionary(
        Json::Parse(R"({"a": 1, "b": "x", "c": null, "d": {"e": true}, "f": [1, 2], "g": false, "a": 2})"));
    EXPECT_EQ(texts.size(), 6u) << "a later duplicate replaces the first";
    EXPECT_EQ(texts.at("a"), "2");
    EXPECT_EQ(texts.at("b"), "x");
    EXPECT_EQ(texts.at("c"), "");
    EXPECT_EQ(texts.at("d"), R"({"e":true})");
    EXPECT_EQ(texts.at("f"), "[1,2]");
    EXPECT_EQ(texts.at("g"), "False");
}

/// The same fields, one record holding its rewards in place and the other holding them apart.
struct InPlace {
    RewardSettings One;
    std::optional<RewardSettings> Maybe;
    // Both records describe the same names in the same order, without which their dumps could not
    // be compared as text.
    void Describe(Fields& fields) {
        fields("One", One);
        fields("Maybe", Maybe, Mark::OmitNull);
    }
};
// Holds each reward through a holder that is dereferenced to reach it, so an optional one takes
// two steps: the optional, then the holder.
struct Apart {
    HeldReward One;
    std::optional<HeldReward> Maybe;
    void Describe(Fields& fields) {
        fields("One", One);
        fields("Maybe", Maybe, Mark::OmitNull);
    }
};

TEST(HeldRewardTest, ReadsWritesAndCopiesAsTheRewardInPlace) {
    const RewardSettings chest{RewardType::RewardContainer,
                               1,
                               ContainerStyle::Epic,
                               {{RewardType::Coin, 250}, {RewardType::UnlimitedLives, 30}}};
    // The texts cover what a reader must accept: types by name or number, a quantity given as
    // text, and null for both the required and the optional field.
    for (const std::string_view text : {
             R"({"One": {"Type": "Coin", "Quantity": 5}})",
             R"({"One": {"Type": 15, "Quantity": "1", "ContainerStyle": "Epic",
                         "ContainedRewards": [{"Type": "Coin", "Quantity": 250}]}, "Maybe": {"Type": "Star"}})",
             R"({"Maybe": null})",
             R"({"One": null})",
         }) {
        SCOPED_TRACE(text);
        const Json json = Json::Parse(text);
        const InPlace inPlace = FromJson<InPlace>(json);
        const Apart apart = FromJson<Apart>(json);
        EXPECT_EQ(*apart.One, inPlace.One);
        ASSERT_EQ(apart.Maybe.has_value(), inPlace.Maybe.has_value());
        if (apart.Maybe) EXPECT_EQ(**apart.Maybe, *inPlace.Maybe);
        // Compares the written text and not the values, so a difference in member order or in
        // omitted fields fails too.
        EXPECT_EQ(ToJson(apart).Dump(), ToJson(inPlace).Dump());
        EXPECT_EQ(ToJson(apart, {.SkipDefaults = true}).Dump(), ToJson(inPlace, {.SkipDefaults = true}).Dump());
    }
    for (const std::string_view rubbish : {R"({"One": 3})", R"({"One": {"Type": "Nothing"}})"}) {
        SCOPED_TRACE(rubbish);
        EXPECT_THROW(FromJson<Apart>(Json::Parse(rubbish)), JsonError);
        EXPECT_THROW(FromJson<InPlace>(Json::Parse(rubbish)), JsonError);
    }

    // A copy, a deep copy and an assignment share nothing with the original.
    Apart original;
    original.One = chest;
    original.Maybe = HeldReward(RewardSettings{RewardType::Star, 2});
    Apart copy = original;
    const Apart deep = DeepCopy(original);
    // Built empty and assigned afterwards, so that the assignment operator runs; initialising it
    // from the original would use the copy constructor again.
    Apart assigned;
    assigned = original;
    // Changes a reward nested inside the container, which a copy of the outer reward alone would
    // still share.
    original.One->ContainedRewards[0].Quantity = 1;
    (*original.Maybe)->Quantity = 9;
    for (const Apart* other : std::initializer_list<const Apart*>{&copy, &deep, &assigned}) {
        EXPECT_EQ(*other->One, chest);
        EXPECT_EQ((*other->Maybe)->Quantity, 2);
    }
    // A default holder holds a default reward and can be dereferenced at once; it is not an empty
    // pointer.
    EXPECT_EQ(*HeldReward(), RewardSettings{});
}

struct ListInPlace {
    std::vector<RewardSettings> Rewards;
    void Describe(Fields& fields) { fields("Rewards", Rewards); }
};
struct ListApart {
    HeldRewardList Rewards;
    void Describe(Fields& fields) { fields("Rewards", Rewards); }
};

TEST(HeldRewardListTest, ReadsWritesCopiesAndMovesAsTheListInPlace) {
    for (const std::string_view text : {
             R"({"Rewards": [{"Type": "Coin", "Quantity": 5},
                             {"Type": 15, "Quantity": "1", "ContainerStyle": "Epic",
                              "ContainedRewards": [{"Type": "Star", "Quantity": 3}]},
                             {"Type": "UnlimitedLives", "Quantity": 30}]})",
             R"({"Rewards": []})",
             R"({"Rewards": null})",
             R"({})",
         }) {
        SCOPED_TRACE(text);
        const Json json = Json::Parse(text);
        const ListInPlace inPlace = FromJson<ListInPlace>(json);
        const ListApart apart = FromJson<ListApart>(json);
        // The list must convert to a plain vector reference without a call, so that code written
        // for a vector can take it.
        const std::vector<RewardSettings>& handedOn = apart.Rewards;
        EXPECT_EQ(handedOn, inPlace.Rewards);
        EXPECT_EQ(apart.Rewards.Count(), int(inPlace.Rewards.size()));
        EXPECT_EQ(apart.Rewards.Empty(), inPlace.Rewards.empty());
        EXPECT_EQ(ToJson(apart).Dump(), ToJson(inPlace).Dump());
        EXPECT_EQ(ToJson(apart, {.SkipDefaults = true}).Dump(), ToJson(inPlace, {.SkipDefaults = true}).Dump());
    }
    EXPECT_THROW(FromJson<ListApart>(Json::Parse(R"({"Rewards": [{"Type": "Nothing"}]})")), JsonError);

    // A copy, a deep copy and an assignment share nothing with the original; a move leaves it empty.
    const std::vector<RewardSettings> rewards{{RewardType::Coin, 250}, {RewardType::Star, 2}, {RewardType::Life, 1}};
    ListApart original{rewards};
    const ListApart copy = original;
    const ListApart deep = DeepCopy(original);
    ListApart assigned;
    assigned = original;
    // One change alters an element and the other the length, so sharing either the elements or the
    // list itself would show.
    original.Rewards->front().Quantity = 1;
    original.Rewards->push_back({RewardType::FreeLife, 3});
    for (const ListApart* other : std::initializer_list<const ListApart*>{&copy, &deep, &assigned})
        EXPECT_EQ(*other->Rewards, rewards);
    // Covers move construction and then move assignment. The source must report itself empty each
    // time and still be fit to receive a new list, as assigned.Rewards does here.
    HeldRewardList moved(std::move(assigned.Rewards));
    EXPECT_EQ(*moved, rewards);
    EXPECT_TRUE(assigned.Rewards.Empty());
    assigned.Rewards = std::move(moved);
    EXPECT_EQ(*assigned.Rewards, rewards);
    EXPECT_TRUE(moved.Empty());
    EXPECT_TRUE(HeldRewardList().Empty());
    EXPECT_EQ(RewardAmountsOf(rewards),
              (std::vector<RewardAmount>{{RewardType::Coin, 250}, {RewardType::Star, 2}, {RewardType::Life, 1}}));
}

} // namespace
} // namespace pitfold
