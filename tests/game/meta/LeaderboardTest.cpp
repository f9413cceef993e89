/*
 * A leaderboard list is driven here through a made-up view model, mostly on one list per test that
 * is spawned by the fixture. Build hands a Board to the list, frames are run while rows are made
 * and the entrance or climb plays, and Settle waits until the list is at rest. The tests then
 * compare the rows' order, ranks and positions with the board, and check the pinned copy of the
 * player's row and the clipping of rows beneath it. Places are counted from zero in the code,
 * while the rank labels count from one.
 */
#include "engine/render/Display.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/draw/UiTree.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/config/Rewards.h"
#include "game/meta/shared/leaderboard/UILeaderboard.h"
#include "game/meta/shared/leaderboard/UILeaderboardAnimationsConfigSo.h"
#include "game/meta/shared/leaderboard/UILeaderboardParticipantItem.h"
#include "support/EngineTest.h"
#include "support/UiDriving.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::HasSubstr;

// The board gives this id to the player's entry and also returns it from MyParticipantId, which
// ties the two together.
constexpr const char* Me = "me";

/// A board of `count` participants, the player at `position`, last seen at `lastKnown`.
class Board final : public ILeaderboardViewModel {
public:
    // Scores fall by one per place, so the entries start out in rank order. Board(3, 1, 2) holds
    // bot0 with 1000, me with 999 and bot2 with 998, and says that the player was last seen at
    // index 2.
    Board(int count, int position, int lastKnown) : LastKnown(lastKnown) {
        for (int i = 0; i < count; ++i) {
            auto entry = std::make_shared<SocialEventPlayersData>();
            entry->id = i == position ? Me : fmt::format("bot{}", i);
            entry->Nickname = entry->id;
            entry->Score = 1000 - i;
            Entries.push_back(entry);
        }
        // Own is the same object as the entry in the list, not a copy. A position outside the
        // board leaves it null, and then no entry bears the player's id.
        if (position >= 0 && position < count) Own = std::static_pointer_cast<SocialEventPlayersData>(Entries[size_t(position)]);
        // Ranks 1, 2 and 3 earn 300, 200 and 100 coins; later ranks have no reward.
        for (int i = 0; i < 3; ++i)
            Rewards.emplace_back(i + 1, std::vector<RewardSettings>{{.Type = RewardType::Coin, .Quantity = 100 * (3 - i)}});
    }

    const std::vector<LeaderboardRankConfig>& LeaderboardRewards() const override { return Rewards; }
    LeaderboardParticipants CurrentEntryParticipants() const override { return Entries; }
    std::string MyParticipantId() const override { return Me; }
    std::shared_ptr<ILeaderboardParticipant> PlayerMetaEventParticipant() const override { return Own; }
    int LastKnownLeaderboardPlayerRank() const override { return LastKnown; }
    bool IsEventFinished() const override { return Finished; }

    std::vector<LeaderboardRankConfig> Rewards;
    LeaderboardParticipants Entries;
    std::shared_ptr<SocialEventPlayersData> Own;
    int LastKnown;
    bool Finished = false;
};

class LeaderboardTest : public EngineTest {
protected:
    LeaderboardTest() {
        Display::SetSize({1080, 1920});
        _canvas = Spawn(R"({"use": "kit/canvas", "children": [
            { "use": "screens/meta/leaderboard/list", "size": [1000, 900], "chests": "config/meta/gallery_chests" } ]})");
        // The frames run before the list is looked up and before a test builds on it.
        RunFrames();
        _list = _canvas->GetInChildren<UILeaderboard>(Search::IncludeInactive);
    }

    // Ranks passed to the callback pile up in _cachedRanks over several builds, so a test that
    // checks them after each build has to clear them in between.
    void Build(std::shared_ptr<Board> board, bool animateAtOnce = true) {
        _list->Initialize(std::move(board), animateAtOnce, [this](int rank) { _cachedRanks.push_back(rank); });
    }
    /// Until the entrance and any climb are over.
    void Settle() {
        // Both conditions are needed, since the list must be open to scrolling and no climb may be
        // running. A failed ASSERT_TRUE leaves only this helper, so the calling test runs on after
        // a timeout.
        ASSERT_TRUE(RunUntil([&] { return _list->IsScrollInteractable() && !_list->IsAnimatingRankUp(); }, 60));
        RunSeconds(0.5);
    }
    std::vector<std::string> ShownIds() const {
        std::vector<std::string> ids;
        // Rows kept from a larger board stay in the list but are inactive, so they are passed over
        // here.
        for (const UILeaderboard::Row& row : _list->OrderedParticipantItems())
            if (row->GetNode()->IsActiveSelf()) ids.push_back(row->ParticipantData()->Id());
        return ids;
    }
    static std::string RankText(const UILeaderboard::Row& row) {
        return row->GetNode()->Find("content/card/rank")->Get<TextLabel>()->GetText();
    }
    // The expected counterpart of ShownIds: the ids in the board's own order.
    static std::vector<std::string> Ids(const Board& board) {
        std::vector<std::string> ids;
        for (const auto& entry : board.Entries)
            ids.push_back(entry->Id());
        return ids;
    }

    Ref<Node> _canvas;
    Ref<UILeaderboard> _list;
    std::vector<int> _cachedRanks;
};

TEST_F(LeaderboardTest, RowsAreMadeFiveAFrameAndKeptForASmallerBoard) {
    Build(std::make_shared<Board>(12, 0, 0));
    // Initialize itself makes the first five rows, before any frame has run; the next frames bring
    // the count to ten and then to twelve.
    EXPECT_EQ(_list->OrderedParticipantItems().size(), 5u);
    RunFrames();
    EXPECT_EQ(_list->OrderedParticipantItems().size(), 10u);
    RunFrames();
    EXPECT_EQ(_list->OrderedParticipantItems().size(), 12u);
    Settle();

    const auto smaller = std::make_shared<Board>(4, 1, 1);
    Build(smaller);
    Settle();
    // The four participants reuse existing rows, and the other eight stay in the list, hidden.
    EXPECT_EQ(_list->OrderedParticipantItems().size(), 12u);
    EXPECT_EQ(ShownIds(), Ids(*smaller));
}

TEST_F(LeaderboardTest, AClimbStartsAtTheOldPlaceAndEndsWithEveryRowOnItsOwnParticipant) {
    const auto board = std::make_shared<Board>(20, 3, 8);
    Build(board);
    // The old order can be seen only while the climb is running, so the test stops here rather
    // than in Settle.
    ASSERT_TRUE(RunUntil([&] { return _list->IsAnimatingRankUp(); }, 10));
    // The row is held by a copy of its reference, not by its index, as the order of the rows
    // changes during a climb. Index 8 is the last known place, hence the label "9".
    const UILeaderboard::Row playerRow = _list->OrderedParticipantItems()[8];
    EXPECT_EQ(playerRow->ParticipantData()->Id(), Me);
    EXPECT_EQ(RankText(playerRow), "9");
    // The rows between the two places have each moved up one.
    EXPECT_EQ(_list->OrderedParticipantItems()[3]->ParticipantData()->Id(), "bot4");
    EXPECT_EQ(_list->OrderedParticipantItems()[7]->ParticipantData()->Id(), "bot8");

    Settle();
    EXPECT_EQ(ShownIds(), Ids(*board));
    EXPECT_EQ(RankText(_list->OrderedParticipantItems()[3]), "4");
    EXPECT_EQ(_list->GetPlayerPosition(), 3);
    // One climb reports one rank, the new place, and not the places passed on the way.
    EXPECT_EQ(_cachedRanks, std::vector<int>{3});
    // An offset left on a row's content would draw it away from its place, even with the right
    // participant on it.
    for (const UILeaderboard::Row& row : _list->OrderedParticipantItems())
        EXPECT_EQ(row->Content()->AnchoredPosition(), Vec2(0)) << row->ParticipantData()->Id();
}

TEST_F(LeaderboardTest, AFallOrAFinishedEventIsNotAnimated) {
    struct Case {
        int position, lastKnown;
        bool finished;
    };
    // The first case drops from index 2 to 6. The second would be a climb from 6 to 2, but the
    // event has finished.
    for (const Case& c : {Case{6, 2, false}, Case{2, 6, true}}) {
        const auto board = std::make_shared<Board>(10, c.position, c.lastKnown);
        board->Finished = c.finished;
        // The same list and the same vector serve both cases, so the rank of the first must not be
        // left for the second.
        _cachedRanks.clear();
        Build(board);
        RunFrames(3);
        // Already in the first frames the working order is that of the board. In a climb the
        // player would still stand at the old index.
        EXPECT_EQ(_list->WorkingParticipants(), board->Entries);
        Settle();
        EXPECT_EQ(ShownIds(), Ids(*board));
        // The new place is reported even when nothing is animated.
        EXPECT_EQ(_cachedRanks, std::vector<int>{c.position});
    }
}

TEST_F(LeaderboardTest, ARememberedPlacePastTheEndOfTheBoardStartsTheClimbFromTheLastRow) {
    // The last index of this board is 5, so a remembered 40 has to be brought down to it before it
    // can name a row.
    const auto board = std::make_shared<Board>(6, 2, 40);
    Build(board);
    ASSERT_TRUE(RunUntil([&] { return _list->IsAnimatingRankUp(); }, 10));
    EXPECT_EQ(_list->WorkingParticipants().back()->Id(), Me);
    Settle();
    EXPECT_EQ(ShownIds(), Ids(*board));
    EXPECT_EQ(_cachedRanks, std::vector<int>{2});
}

TEST_F(LeaderboardTest, AClimbOnABoardRebuiltWithFewerParticipantsStillEnds) {
    // The first board leaves twelve rows behind. The second uses five of them, so the climb from
    // index 4 to 1 runs with seven spare rows in the list.
    Build(std::make_shared<Board>(12, 0, 0));
    Settle();
    const auto smaller = std::make_shared<Board>(5, 1, 4);
    Build(smaller);
    Settle();
    EXPECT_EQ(ShownIds(), Ids(*smaller));
    // Only the second build shows up here: on the first board the place was 0 before and after,
    // and an unchanged place is not reported.
    EXPECT_EQ(_cachedRanks, std::vector<int>{1});
}

TEST_F(LeaderboardTest, ThePlayersRowStaysPinnedWhenScrolledAwayAndATapOnItBringsTheRealRowBack) {
    Build(std::make_shared<Board>(50, 2, 2));
    Settle();
    // The copy exists once the list has settled, even while the real row is in view.
    const UILeaderboard::Row pinned = _list->PlayerCellOutsideView();
    ASSERT_TRUE(pinned);
    const Ref<ScrollView> scroll = _list->GetNode()->Find("scroll")->Get<ScrollView>();
    // Vertical position 1 is the top of the list and 0 the bottom. Going to the bottom of 50 rows
    // moves index 2 out past the upper edge, hence topPosition below.
    scroll->SetVerticalPosition(0);
    RunFrames();
    EXPECT_TRUE(pinned->GetNode()->IsActive());
    const Ref<Node> top = _list->GetNode()->Find("topPosition");
    EXPECT_NEAR(pinned->GetNode()->Position().y, top->Position().y, 1);

    // The event is static and belongs to no single row, so raising it stands for a tap without
    // touch input. The half second lets the scroll arrive.
    UILeaderboardParticipantItem::OnClickRow.Raise();
    RunSeconds(0.5);
    EXPECT_NEAR(scroll->VerticalPosition(), _list->GetNormalizedScrollPositionForItem(2), 1e-4);
    const UILeaderboard::Row real = _list->OrderedParticipantItems()[2];
    // With the player's row back in view, the copy lies over it instead of at the edge.
    EXPECT_NEAR(pinned->GetNode()->Position().y, real->GetNode()->Position().y, 1);
}

TEST_F(LeaderboardTest, ARowPinnedByTheRowsStandsAtTheEdgeTheyNameAndGoesWhileTheRealOneIsInView) {
    // In this mode the copy obeys SetPlayerRowSide and not the scroll position. The flag is set
    // before Build.
    _list->pinnedByRows = true;
    Build(std::make_shared<Board>(50, 20, 20));
    Settle();
    const UILeaderboard::Row pinned = _list->PlayerCellOutsideView();
    ASSERT_TRUE(pinned);
    EXPECT_FALSE(pinned->GetNode()->IsActive()) << "no row has said that it is out of view";
    for (const auto& [side, marker] : {std::pair{ListSide::Above, "topPosition"}, {ListSide::Below, "bottomPosition"}}) {
        // No frame is run before the checks, so the call itself has to show the copy and move it
        // to the marker.
        _list->SetPlayerRowSide(side);
        EXPECT_TRUE(pinned->GetNode()->IsActive()) << marker;
        EXPECT_NEAR(pinned->GetNode()->Position().y, _list->GetNode()->Find(marker)->Position().y, 1) << marker;
    }
    _list->SetPlayerRowSide(ListSide::Visible);
    EXPECT_FALSE(pinned->GetNode()->IsActive());
    // At the bottom, row 20 of 50 is out of view, which would pin the copy if the list followed
    // the scroll.
    _list->GetNode()->Find("scroll")->Get<ScrollView>()->SetVerticalPosition(0);
    RunFrames();
    EXPECT_FALSE(pinned->GetNode()->IsActive()) << "a scroll alone does not pin it";
}

TEST_F(LeaderboardTest, AListWithoutAClimbOpensAtTheTopUnlessItOpensAtThePlayer) {
    const Ref<ScrollView> scroll = _list->GetNode()->Find("scroll")->Get<ScrollView>();
    // Last known and actual place are both 40, so no climb moves the list. The second round reuses
    // the list that the first left at the top.
    for (const bool atPlayer : {false, true}) {
        _list->opensAtPlayer = atPlayer;
        Build(std::make_shared<Board>(50, 40, 40));
        Settle();
        EXPECT_NEAR(scroll->VerticalPosition(), atPlayer ? _list->GetNormalizedScrollPositionForItem(40) : 1.0f, 1e-3)
            << atPlayer;
    }
}

TEST_F(LeaderboardTest, ARowWithNoPointsWearsNoMedalAndNoGiftWhereTheListAsksForPoints) {
    for (const bool needsPoints : {false, true}) {
        SCOPED_TRACE(needsPoints);
        _list->rewardsNeedPoints = needsPoints;
        // The player leads; the second and third have brought nothing yet.
        const auto board = std::make_shared<Board>(5, 0, 0);
        // Only the scores change, not the order: indices 1 and 2 now have 0 points above bots with
        // 997 and 996. The places still have rewards, so points alone decide the outcome.
        for (const size_t nothing : {1u, 2u})
            std::static_pointer_cast<SocialEventPlayersData>(board->Entries[nothing])->Score = 0;
        Build(board);
        Settle();
        const std::vector<UILeaderboard::Row>& rows = _list->OrderedParticipantItems();
        for (size_t place = 0; place < 3; ++place) {
            // The leader has 1000 points and earns under both settings; the other two earn only
            // when points are not asked for.
            const bool earns = place == 0 || !needsPoints;
            EXPECT_EQ(rows[place]->HasReward(), earns) << place;
            // The medal is judged by the alpha of its tint, not by whether its node is active.
            EXPECT_EQ(rows[place]->GetNode()->Find("content/card/medal")->Get<Image>()->Tint.a > 0, earns) << place;
        }
    }
}

/// Whether any part of `row` that lies under `cover` is drawn: points of their overlap tried against the row's clip.
bool DrawnUnder(const UILeaderboard::Row& row, const Rect& cover) {
    const Rect box = row->Rect()->WorldRect();
    // The overlap of the two boxes: heights 0 to 100 and 80 to 180 share 80 to 100.
    const Vec2 low = glm::max(box.Min(), cover.Min()), high = glm::min(box.Max(), cover.Max());
    // Boxes that merely touch share no area and count as not drawn.
    if (low.x >= high.x || low.y >= high.y) return false;
    for (const UiTree::Entry* entry : UiTree::Entries()) {
        // Only entries owned by the row's own node are looked at, not those of its children. A row
        // without an entry counts as not drawn.
        if (entry->Owner != row->GetNode().Get()) continue;
        constexpr int Steps = 6;
        for (int i = 0; i <= Steps; ++i)
            for (int j = 0; j <= Steps; ++j) {
                // Steps of a sixth from 0 to 1 give a grid of 7 by 7 points, including the
                // corners.
                const Vec2 point = glm::mix(low, high, Vec2(float(i), float(j)) / float(Steps));
                // Points on the rim are pulled in by one unit, so that a clip which ends exactly
                // at the edge of the cover does not count as drawing beneath it.
                const Vec2 inside = glm::clamp(point, low + 1.0f, high - 1.0f);
                // An entry without a clip is drawn in full, so one such entry or one point inside
                // a clip settles the answer.
                if (!entry->Inherited.Clip || entry->Inherited.Clip->Contains(inside)) return true;
            }
    }
    return false;
}

TEST_F(LeaderboardTest, NoRowIsDrawnUnderThePinnedCopyAndEveryRowComesBackWhenItGoes) {
    struct Case {
        const char* name;
        bool pinnedByRows;
        int player;
        float scrollTo;
        ListSide side;
    };
    // In the first two cases the scroll pins the copy: index 2 leaves at the top, index 45 lies
    // below the view. Their side is not used. In the last two the side is named by hand at the
    // middle of the list.
    const Case cases[] = {
        {"follows, pinned at the top", false, 2, 0, ListSide::Visible},
        {"follows, pinned at the bottom", false, 45, 1, ListSide::Visible},
        {"by rows, above", true, 20, 0.5f, ListSide::Above},
        {"by rows, below", true, 20, 0.5f, ListSide::Below},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _list->pinnedByRows = c.pinnedByRows;
        Build(std::make_shared<Board>(50, c.player, c.player));
        Settle();
        const Ref<ScrollView> scroll = _list->GetNode()->Find("scroll")->Get<ScrollView>();
        scroll->SetVerticalPosition(c.scrollTo);
        RunFrames();
        if (c.pinnedByRows) _list->SetPlayerRowSide(c.side);
        // A frame passes between naming the side and reading UiTree's entries, as DrawnUnder sees
        // only what those hold.
        RunFrames();
        const UILeaderboard::Row pinned = _list->PlayerCellOutsideView();
        ASSERT_TRUE(pinned && pinned->GetNode()->IsActive());
        const Rect cover = pinned->Rect()->WorldRect();
        // Counts the rows that really lie under the copy; without it the loop would also pass if
        // there were none.
        int beneath = 0;
        for (const UILeaderboard::Row& row : _list->OrderedParticipantItems()) {
            if (!row->GetNode()->IsActive()) continue;
            const Rect box = row->Rect()->WorldRect();
            if (box.Overlaps(cover)) ++beneath;
            EXPECT_FALSE(DrawnUnder(row, cover)) << row->ParticipantData()->Id();
        }
        EXPECT_GT(beneath, 0) << "the case puts rows under the pinned copy";

        // Back in the middle with nothing pinned, the rows at both edges are drawn again.
        _list->SetPlayerRowSide(ListSide::Visible);
        // Where the copy follows the scroll, the list goes back to the player's row. In the other
        // mode it stays at the middle.
        if (!c.pinnedByRows) UILeaderboardParticipantItem::OnClickRow.Raise();
        RunSeconds(0.5);
        const Rect area = scroll->Viewport()->WorldRect();
        // The copy may still be active over the real row, so rows that touch it are left out
        // below, as is the player's own row.
        const Rect copy = pinned->GetNode()->IsActive() ? pinned->Rect()->WorldRect() : Rect{};
        for (const UILeaderboard::Row& row : _list->OrderedParticipantItems()) {
            if (!row->GetNode()->IsActive() || row == _list->OrderedParticipantItems()[size_t(c.player)]) continue;
            const Rect box = row->Rect()->WorldRect();
            // The part of the row inside the viewport. DrawnUnder is now used the other way round:
            // that part has to be drawn.
            const Rect shown = Rect::FromMinMax(glm::max(box.Min(), area.Min()), glm::min(box.Max(), area.Max()));
            // DrawnUnder moves its points in by one unit from each side, so the part must be more
            // than two units wide and high.
            if (shown.width > 2 && shown.height > 2 && !box.Overlaps(copy))
                EXPECT_TRUE(DrawnUnder(row, shown)) << row->ParticipantData()->Id();
        }
    }
}

TEST_F(LeaderboardTest, WithoutThePlayersOwnRecordNoRowIsPinned) {
    const auto board = std::make_shared<Board>(30, 2, 2);
    // The entry with the player's id stays on the board; just the separate record is missing. The
    // player is still listed, but there is no copy to pin.
    board->Own = nullptr;
    Build(board);
    Settle();
    _list->GetNode()->Find("scroll")->Get<ScrollView>()->SetVerticalPosition(0);
    RunFrames();
    EXPECT_FALSE(_list->PlayerCellOutsideView());
    EXPECT_EQ(ShownIds(), Ids(*board));
}

TEST_F(LeaderboardTest, AShortBoardWithNoEntranceRestsAtTheTopAndCanBeScrolled) {
    _list->shouldPlayEntryAnimation = false;
    int ready = 0;
    // The subscription comes before Build so that a signal during the build would be counted too.
    // None is expected without an entrance, although the list can be scrolled.
    _list->OnScrollReady.Subscribe(_list, [&] { ++ready; });
    Build(std::make_shared<Board>(2, 1, 1));
    RunSeconds(0.5);
    EXPECT_TRUE(_list->IsScrollInteractable());
    // The position of the last of two rows is still the top.
    EXPECT_EQ(_list->GetNormalizedScrollPositionForItem(1), 1.0f);
    EXPECT_EQ(ready, 0);
}

TEST_F(LeaderboardTest, EachRowOfAClimbTakesLongerTheLongerTheClimb) {
    const UILeaderboardAnimationsConfigSo config;
    // The time per row depends on the whole length of the climb: 0.6 s at 1 and 5 rows, 0.9 s at 6
    // and 10, 1.2 s at 11 and 1.5 s at 21. The higher rate holds for all rows of the climb, so six
    // rows take 6 x 0.9 = 5.4 s and not 3 + 0.9.
    const std::vector<std::pair<int, float>> cases = {{0, 0}, {1, 0.6f},   {5, 3},      {6, 5.4f},
                                                      {10, 9}, {11, 13.2f}, {21, 31.5f}};
    for (const auto& [rows, seconds] : cases)
        EXPECT_NEAR(config.GetPlayerRankChangeMoveDuration(rows), seconds, 1e-4) << rows;
}

} // namespace
} // namespace pitfold
