#include <gmock/gmock.h>

#include "engine/ui/text/TextLabel.h"
#include "game/ui/home/tournament/UITournament.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using TournamentWidgetsTest = EngineTest;

TEST_F(TournamentWidgetsTest, ARowShowsItsPlaceScoreAndPrizeAndThePlayersOwnBackgroundOnlyForThePlayer) {
    const Ref<Node> row = Spawn(R"({ "UITournamentSlot": { "_rank": "rank", "_nickname": "name", "_score": "score",
        "_flag": "flag", "_background": "other", "_backgeroundPlayer": "mine", "_rewardImage": "gift", "_rewardText": "prize" },
      "children": [ { "use": "kit/label", "name": "rank" }, { "use": "kit/label", "name": "name" },
        { "use": "kit/label", "name": "score" }, { "use": "kit/image", "name": "flag" }, { "use": "kit/rect", "name": "other" },
        { "use": "kit/rect", "name": "mine" }, { "use": "kit/image", "name": "gift" }, { "use": "kit/label", "name": "prize" } ] })");
    const auto text = [&](const char* name) { return row->Find(name)->Get<TextLabel>()->GetText(); };
    for (const bool isMe : {true, false}) {
        row->Get<UITournamentSlot>()->Populate(3, "Ann", 1250, {}, {}, "x2", isMe);
        EXPECT_EQ(text("rank"), "3");
        EXPECT_EQ(text("name"), "Ann");
        EXPECT_EQ(text("score"), "1250");
        EXPECT_EQ(text("prize"), "x2");
        EXPECT_EQ(row->Find("mine")->IsActiveSelf(), isMe);
        EXPECT_EQ(row->Find("other")->IsActiveSelf(), !isMe);
    }
}

TEST_F(TournamentWidgetsTest, ThePanelsCloseButtonHidesIt) {
    const Ref<Node> panel = Spawn(R"({ "UITournament": {} })");
    panel->Get<UITournament>()->ONCLICK_CLOSE();
    EXPECT_FALSE(panel->IsActiveSelf());
}

} // namespace
} // namespace pitfold
