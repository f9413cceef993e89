#pragma once

#include "engine/assets/Assets.h"

namespace pitfold {

struct LevelData;

/// How a designer hands a level to the game to try it out. Read only in the editor environment.
class TestLevelModel : public Asset {
public:
    static constexpr const char* AssetName = "config/TestLevelModel";

    /// The same instance for the whole process, so that a test that was used up stays so.
    static const std::shared_ptr<TestLevelModel>& Load();
    void Describe(Fields& fields) override;

    bool IsPendingTest = false;
    std::shared_ptr<LevelData> PendingLevel;
    bool IsPendingInIsolation = false;
};

} // namespace pitfold
