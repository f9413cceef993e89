/*
 * Prepares a save, remote values and a clock for tests of features built on the template, with
 * helpers for configurations, models and levels. The constructor sets the remote values and then
 * loads the state, so a test can override a value with Remote before it calls MakeConfig or
 * MakeModel. Both read the values once, in Init, and a later Remote call does not change what they
 * returned.
 */
#pragma once

#include "features/testfeature/TestFeatureModel.h"
#include "game/config/tunables/DVR.h"
#include "game/progression/LevelData.h"
#include "game/progression/LevelPackData.h"
#include "game/progression/ProgressionService.h"
#include "game/util/ITime.h"
#include "support/SavedGameTest.h"

namespace pitfold {

/// A save with the test feature's state, and remote values that open its window every Monday from 08:00 for a day.
/// The clock starts on Monday 4 January 2027 at 09:00.
class MetaFeatureTest : public SavedGameTest {
protected:
    static constexpr FeatureId Id = FeatureId::TeamGardening;

    MetaFeatureTest() {
        Remote("_ENABLED", true);
        Remote("_MIN_LEVEL", 1);
        Remote("_START_DATE_AND_DURATION", std::string("1_8_24"));
        Remote("_WEEK_APPEARANCE", DVR::WeekFlags(54, 1));
        Await(PfdSaveGame::Instance->LoadOrCreateNewAsync<TestFeatureState>());
    }

    // The exact type of the argument picks the kind of remote value: bool, int, or text for
    // everything else.
    template <class T>
    static void Remote(std::string_view suffix, T value) {
        const std::string key = "TEAM_GARDENING" + std::string(suffix);
        if constexpr (std::same_as<T, bool>)
            DVR::Bool(key, false).SetValue(value);
        else if constexpr (std::same_as<T, int>)
            DVR::Int(key, 0).SetValue(value);
        else
            DVR::String(key, "").SetValue(value);
    }

    /// One pack whose levels are of these types, the first of them next.
    static void UseLevels(std::vector<std::string> types) {
        auto pack = std::make_shared<LevelPackData>(LevelPackData{"test", 0});
        for (std::string& type : types)
            pack->LevelDatas.push_back(std::make_shared<LevelData>(
                LevelData{.Name = "l" + std::to_string(pack->LevelDatas.size()), .Type = std::move(type)}));
        // The value is set before Initialize, which is what makes the service take up the new
        // levels. Names count from zero: l0, l1 and so on.
        DVR::ProgressionDataLive().SetValue(ToJson(LevelPackConfig{"test", {pack}, {pack}}).Dump());
        Await(ProgressionService::Instance()->Initialize());
    }

    static std::shared_ptr<MetaFeatureConfig> MakeConfig() {
        auto config = std::make_shared<MetaFeatureConfig>();
        config->Init(Id);
        return config;
    }
    static std::shared_ptr<TestFeatureState> State() { return PfdSaveGame::Instance->Get<TestFeatureState>(); }
    // The model works on the save game's own state and not on a fresh one, so the constructor's
    // load has to come first.
    static std::shared_ptr<TestFeatureModel> MakeModel() {
        auto config = std::make_shared<TestFeatureConfig>();
        config->Init(Id);
        return std::make_shared<TestFeatureModel>(config, State());
    }
    static DateTime Now() { return ITime::Default->UtcNow(); }
    static DateTime At(int day, int hour, int minute = 0) { return DateTime::Utc(2027, 1, day, hour, minute); }
};

} // namespace pitfold
