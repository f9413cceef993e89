/*
 * Drives the profile screen as a player would, by tapping and typing, and checks what reaches the
 * account, the save files and the texts on screen. The fixture puts a profile under a canvas, and
 * Edit opens its editor on a known account, from which a test tries on names, pictures and frames
 * and then saves or closes. The last tests look at other players' cards and at which art an id
 * leads to, with the shipped collections and with those that a backend's prefab names.
 */
#include "engine/ui/Image.h"
#include "engine/ui/controls/TextInput.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/meta/daily/DailyRewardsState.h"
#include "game/save/states/AccountState.h"
#include "game/ui/home/profile/AvatarFramesCollection.h"
#include "game/ui/home/profile/ProfileArt.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/home/profile/UIExternalProfile.h"
#include "game/ui/home/profile/UIProfile.h"
#include "game/ui/widgets/onboarding/OnboardingConstants.h"
#include "game/ui/widgets/rewards/PlayfabSpriteCollectionParameters.h"
#include "support/BackendTest.h"
#include "support/UiDriving.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::IsSupersetOf;
using testing::UnorderedElementsAre;

class ProfileTest : public BackendTest {
protected:
    static AccountState& Account() { return PfdSaveGame::Get<AccountState>(); }

    // Runs 40 frames after the tap, so that what the button opens or closes has had time to do so
    // before the next step looks for it.
    static void Press(std::string_view button) {
        Ui::Tap(button);
        Ui::Frames(40);
    }

    // The account is set before Show, so the editor starts from these values. Calling it again
    // resets what an earlier case saved.
    void Edit() {
        Account().SetDisplayName("Ann");
        Account().SetAvatarPictureID("ap_01");
        Account().SetAvatarFrameID("af_01");
        profile->Show();
        Ui::Frames(30);
        Press("editButton");
    }

    // Sets the text straight into the first TextInput under the profile, so the editor must be
    // open; no single keys are simulated.
    void TypeName(const std::string& name) {
        Press("newDisplayNameInput");
        profile->GetInChildren<TextInput>()->SetText(name);
    }

    // Members are initialized in the order of their declaration, and the profile is instantiated
    // under the canvas, so the canvas has to stay first.
    Ref<Node> canvas = Prefab<>(std::string("kit/canvas")).Instantiate();
    Ref<UIProfile> profile = Prefab<UIProfile>(std::string("screens/profile/profile")).Instantiate(canvas);
};

TEST_F(ProfileTest, OnlyAGivenNameIsAskedAboutUpToLevel18AndFrom500) {
    // A given name is "Player" followed by a number; a word, nothing at all or another name before
    // the number doesn't count. Both ends of the range are tried: 18 asks and 19 doesn't, 499
    // doesn't and 500 does.
    const std::tuple<const char*, int, bool> cases[] = {{"Player 48213", 1, true},   {"Player 48213", 18, true},
                                                        {"Player 48213", 19, false}, {"Player 48213", 499, false},
                                                        {"Player 48213", 500, true}, {"Player One", 18, false},
                                                        {"Player", 18, false},       {"Ann 7", 18, false}};
    for (const auto& [name, level, asks] : cases) {
        Account().SetDisplayName(name);
        // The save counts levels from zero, while the table has them as the player sees them, from
        // one.
        Player().SetLevel(level - 1);
        EXPECT_EQ(profile->ShouldShowForceNameChange(), asks) << name << " at " << level;
    }
}

TEST_F(ProfileTest, WhatIsTriedOnAndNotSavedIsPutBack) {
    Edit();
    TypeName("Bea");
    Press("ap_07");
    Press("framesTab");
    Press("af_09");
    // A picture that is tried on goes into the account at once, before any save. Closing the
    // editor therefore has to undo it, not merely forget it.
    EXPECT_EQ(Account().AvatarPictureId(), "ap_07");
    Press("editPopup/closeButton");

    // Opens the editor again and saves without a change. Had it kept the abandoned name, picture
    // or frame, this save would write them.
    Press("editButton");
    Press("saveButton");
    EXPECT_EQ(Account().DisplayName(), "Ann");
    EXPECT_EQ(Account().AvatarPictureId(), "ap_01");
    EXPECT_EQ(Account().AvatarFrameId(), "af_01");
    EXPECT_EQ(profile->GetInChildren<UIAvatar>()->PictureId(), "ap_01");
}

TEST_F(ProfileTest, ANameIsCleanedCutBetweenCharactersOrRefusedWithTheEditorLeftOpenToSayWhy) {
    struct Case {
        std::string typed, kept;
        const char* refusal;
    };
    // The emoji and the outer spaces are dropped first, so a name of emoji alone ends up empty and
    // is refused. The last one is too long: é takes two bytes in UTF-8, and a cut by bytes could
    // leave half a character.
    const Case cases[] = {{"  Bea 🦊 ", "Bea", nullptr},
                          {"🦊🦊", "Ann", "Please type a name first."},
                          {"sh1t", "Ann", "That name won't do. Please try another one."},
                          {"éééééééééééééééééééé", "éééééééééééééééé", nullptr}};
    for (const Case& c : cases) {
        Edit();
        TypeName(c.typed);
        Press("saveButton");
        // After a refusal the editor is still open with its message and has to be closed by hand.
        // After a save just the profile itself is left to close.
        if (c.refusal) {
            EXPECT_THAT(Ui::Texts(), Contains(c.refusal)) << c.typed;
            Press("editPopup/closeButton");
        }
        EXPECT_EQ(Account().DisplayName(), c.kept);
        EXPECT_THAT(Ui::Texts(), Contains(c.kept));
        Press("container/closeButton");
    }
}

TEST_F(ProfileTest, AProfileSavedAndKilledAfterAnyFileKeepsTheNameWithItsMarkAndAnotherClaimWithItsRecord) {
    int coins = 0;
    // The first function prepares the save, the second does the work whose writes are cut short,
    // and the third checks what is left after a cut.
    const int files = CutEachWrite(
        [&] {
            // Read anew in each preparation, so that the check compares with the balance before
            // the claim and not with a fixed number.
            coins = Player().Coins();
            Account().SetDisplayName("Ann");
            PfdSaveGame::SetDirty<AccountState>();
        },
        [&] {
            // Another claim has just paid its coins and marked its day, and the save that takes both waits its turn.
            Player().AddCoins(100);
            PfdSaveGame::SetDirty<PlayerState>();
            PfdSaveGame::Get<DailyRewardsState>().CurrentDayToClaim = 2;
            PfdSaveGame::SetDirty<DailyRewardsState>();
            profile->Show();
            Ui::Frames(30);
            Press("editButton");
            TypeName("Bea");
            Press("saveButton");
            RunSeconds(1);
        },
        [&](int cut) {
            SCOPED_TRACE(fmt::format("killed after {} files", cut));
            // The check passes with both or with neither: a cut may lose the new name, but it must
            // not part the name from its mark.
            const bool named = Account().DisplayName() == "Bea";
            EXPECT_EQ(Player().HasFlag(OnboardingConstants::SET_NAME_FIRST_TIME), named)
                << "the name is on the disk if and only if the mark that the player chose one is";
            EXPECT_EQ(Player().Coins() == coins + 100,
                      PfdSaveGame::Get<DailyRewardsState>().CurrentDayToClaim == 2)
                << "the other claim's coins are on the disk if and only if its day is";
        });
    // If nothing were written there would be no cut to check, and the test would pass without
    // having tested anything.
    EXPECT_GT(files, 0) << "the profile is saved";
}

TEST_F(ProfileTest, AnotherPlayersCardShowsTheirOwnFrameWhereARowShowsGold) {
    const auto other = std::make_shared<PlayerProfileData>();
    // The tags are part of the names and have to appear as plain text. If the label obeyed them,
    // another player could change how the card looks.
    other->DisplayName = "<size=900>Bo";
    other->TeamName = "<b>Moles";
    other->Score = 41;
    other->AvatarFrameId = "af_02";
    other->HasSeasonPass = true;
    Manager().CacheModule->SetProfileData("other", other);

    const auto card = Prefab<UIExternalProfile>(std::string("screens/profile/external")).Instantiate(canvas);
    card->Show("stranger");
    // No profile is cached under this id, so the card stays hidden instead of showing empty
    // fields.
    EXPECT_FALSE(card->GetNode()->IsActive());
    card->Show("other");
    Ui::Frames(30);
    // The score counts from zero like the level: 41 is shown as 42.
    EXPECT_THAT(Ui::Texts(), IsSupersetOf({"<size=900>Bo", "<b>Moles", "42"}));

    const Ref<UIAvatar> avatar = card->GetInChildren<UIAvatar>();
    EXPECT_EQ(avatar->FrameId(), "af_02");
    // The same data through FromPlayerProfile, as a row uses it: the season pass puts the golden
    // frame in place of the player's af_02.
    avatar->FromPlayerProfile(*other);
    EXPECT_EQ(avatar->FrameId(), "af_golden");
}

TEST_F(ProfileTest, EveryIdThatABotCanDrawHasItsOwnArt) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(ProfileArt::AvatarPictures().Sprites.contains(fmt::format("ap_0{}", i)));
        // An unknown frame id gives the default frame instead of failing, so it is the returned id
        // that tells whether the frame has art of its own.
        EXPECT_EQ(ProfileArt::AvatarFrames().GetWithId(fmt::format("af_0{}", i)).Id(), fmt::format("af_0{}", i));
    }
    // The logos run from b_00000 to b_00038, padded to five digits.
    for (int i = 0; i < 39; ++i)
        EXPECT_TRUE(ProfileArt::TeamLogos().Sprites.contains(fmt::format("b_{:05}", i)));
    EXPECT_EQ(ProfileArt::AvatarFrames().GetWithId("unknown").Id(), "af_00");
}

TEST_F(ProfileTest, TheArtIsTheOneThatTheBackendsPrefabNamesAndTheShippedArtOnlyWhereItNamesNone) {
    // The test art crosses its ids on purpose: ap_01 leads to the sprite of ap_02, so a result
    // from the shipped art can't be mistaken for one from these files.
    MountFiles({{"test/pictures.json", R"({"$type": "PlayfabSpriteCollectionParameters",
                                          "DefaultSprite": "sprites/profile/avatars/ap_03",
                                          "Sprites": {"ap_01": "sprites/profile/avatars/ap_02"}})"},
                {"test/frames.json", R"({"$type": "AvatarFramesCollection", "goldenFrameId": "af_05",
                                        "Default": {"sprite": "sprites/profile/frames/af_04"},
                                        "Frames": [{"sprite": "sprites/profile/frames/af_05"}]})"},
                {"test/logos.json", R"({"$type": "PlayfabSpriteCollectionParameters",
                                       "DefaultSprite": "sprites/profile/emblems/b_00007", "Sprites": {}})"}});
    // The instance is global. It is kept here and put back at the end, since every call of backend
    // replaces it.
    const Ref<PlayfabManager> running = PlayfabManager::Instance();
    // A backend whose prefab names other art, or names some or none.
    const auto backend = [](const char* art) {
        // Doubled braces are fmt's way to write a literal one; the two single pairs take the
        // template's key and the art.
        const Ref<Node> node =
            Spawn(fmt::format(R"({{"use": "{}", "ProfileArtCollections": {}}})", PlayfabManager::TemplateKey, art));
        PlayfabManager::InitializeInstance(node->Get<PlayfabManager>());
    };
    const Ref<UIAvatar> avatar = profile->GetInChildren<UIAvatar>(Search::IncludeInactive);
    PlayerProfileData gold;
    gold.AvatarPictureId = "ap_01";
    gold.HasSeasonPass = true;
    const auto shown = [&] {
        avatar->FromPlayerProfile(gold);
        std::vector<std::string> sprites;
        // Inactive images are searched too, and those without a sprite are skipped. The order in
        // which they are found doesn't matter to the checks.
        for (const Ref<Image>& image : avatar->GetAllInChildren<Image>(Search::IncludeInactive))
            if (image->GetSprite()) sprites.push_back(image->GetSprite().Key());
        return sprites;
    };

    backend(R"({"AvatarPictures": "test/pictures", "AvatarFrames": "test/frames", "TeamLogos": "test/logos"})");
    EXPECT_THAT(shown(), UnorderedElementsAre("sprites/profile/avatars/ap_02", "sprites/profile/frames/af_05"));
    EXPECT_EQ(avatar->FrameId(), "af_05");
    // The collection has no ap_09, so its default sprite is given. The logos have no entries at
    // all, so any id there leads to their default.
    EXPECT_EQ(ProfileArt::AvatarPictures().GetSpriteWithId("ap_09").Key(), "sprites/profile/avatars/ap_03");
    EXPECT_EQ(ProfileArt::TeamLogos().GetSpriteWithId("b_00001").Key(), "sprites/profile/emblems/b_00007");

    // A prefab that names only the pictures, and one that names none: the rest is the shipped art.
    backend(R"({"AvatarPictures": "test/pictures", "AvatarFrames": null, "TeamLogos": null})");
    EXPECT_THAT(shown(), UnorderedElementsAre("sprites/profile/avatars/ap_02", "sprites/profile/frames/af_golden"));
    backend("null");
    EXPECT_THAT(shown(), UnorderedElementsAre("sprites/profile/avatars/ap_01", "sprites/profile/frames/af_golden"));
    EXPECT_EQ(ProfileArt::TeamLogos().GetSpriteWithId("b_00001").Key(), "sprites/profile/emblems/b_00001");
    PlayfabManager::InitializeInstance(running);
}

} // namespace
} // namespace pitfold
