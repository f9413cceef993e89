/*
 * Tests how AdManager waits for an interstitial and what happens to the sound around it. The
 * fixture builds a real ConfigService and Adverts over a one-unit catalogue and puts a fake
 * provider, or none, underneath. A test shows an ad through AdManager and then raises AdHidden on
 * the provider by hand, which makes the moment of closing its own choice. AdManager and
 * Nimbra::Adverts are global, so each test sets them up through Start and the fixture's destructor
 * takes them down.
 */
#include <gmock/gmock.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "game/ads/AdManager.h"
#include "game/config/SoundManager.h"
#include "game/save/states/ApplicationState.h"
#include "sdk/Nimbra.h"
#include "sdk/ads/Adverts.h"
#include "sdk/config/ConfigService.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Loads at once, and shows until the test says that the ad was closed. Like a phone's ad, it takes the sound.
class ClosableInterstitials final : public IInterstitialAdProvider {
public:
    Task<> InitializeAsync() override { return {}; }
    bool CanShowAd(const std::string&) override { return true; }
    // Keeps the info before raising AdShown, so a test can later close the ad with the same
    // object. AdHidden is not raised here, which leaves the caller's wait open.
    void ShowAd(const std::string& adId, const std::string& placementName) override {
        shown = AdInfo::Make(adId, placementName);
        Audio::Interrupt();
        AdShown.Raise(shown);
    }
    Task<bool> LoadAdAsync(std::string) override { return Task<bool>::Completed(true); }

    AdInfoRef shown;
};

class AdManagerTest : public SavedGameTest {
protected:
    ~AdManagerTest() override {
        // AdManager lets go first, while the Adverts that it was initialised with still exists.
        AdManager::Instance().Deinitialize();
        Nimbra::Adverts.reset();
    }

    struct OneUnit final : ICatalogProvider {
        std::string GetCatalog() override {
            return R"({"sdk-ads-interstitial-waterfall": {"Ads": [{"AdUnitId": "unit"}]}})";
        }
    };

    // The order matters: the config has to be loaded before Adverts is built on it, and Adverts
    // has to be in place before AdManager initialises. A null provider stands for a module that
    // cannot show ads.
    void Start(std::shared_ptr<IInterstitialAdProvider> provider) {
        const auto config =
            std::make_shared<ConfigService>(std::make_shared<OneUnit>(), std::vector<std::shared_ptr<IPatchSource>>{});
        Await(config->Initialize());
        Nimbra::Adverts = std::make_shared<Adverts>(config, nullptr, std::move(provider), nullptr);
        AdManager::Instance().Initialize();
    }
};

TEST_F(AdManagerTest, ARefusedShowEndsTheWaitAtOnceAndLeavesNothingShowing) {
    Start(nullptr);
    // The second placement shows that the first refusal left nothing behind: it fails with the
    // same error, not with one about an ad already being displayed.
    for (const char* placement : {"on_win", "on_exit"}) {
        const Task<> shown = AdManager::Instance().TryShowInterstitial(placement);
        EXPECT_TRUE(shown.IsDone()) << placement;
        EXPECT_EQ(AdManager::Instance().CurrentInterstitialName, "");
    }
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Ad show failed: ModuleNotInitialized"),
                                          HasSubstr("Ad show failed: ModuleNotInitialized")));
    TakeWarnings();
}

TEST_F(AdManagerTest, OneInterstitialAtATimeAndAnyEndEndsTheWait) {
    const auto provider = std::make_shared<ClosableInterstitials>();
    Start(provider);
    Await(Nimbra::Adverts->InitializeAsync());
    // Loading is waited for in frames, because a show before an ad is available would be refused
    // and the test would prove nothing about closing.
    ASSERT_TRUE(RunUntil([] { return Nimbra::Adverts->Interstitial().IsAdAvailable(); }));

    const Task<> first = AdManager::Instance().TryShowInterstitial("on_win");
    ASSERT_TRUE(provider->shown);
    EXPECT_FALSE(first.IsDone());
    const Task<> second = AdManager::Instance().TryShowInterstitial("on_exit");
    EXPECT_TRUE(second.IsDone()) << "refused, not queued";
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Can't show interstitial \"on_exit\" because another interstitial "
                                                    "\"on_win\" is already being displayed.")));
    // The closing event names a placement other than on_win, yet the wait has to end: a mismatch
    // in the info must not leave the caller hanging.
    provider->AdHidden.Raise(AdInfo::Make("unit", "elsewhere"));
    RunFrames(2);
    EXPECT_TRUE(first.IsDone());
    EXPECT_EQ(AdManager::Instance().CurrentInterstitialName, "");
}

TEST_F(AdManagerTest, AfterAnAdTheMusicAndEffectsAreBackAsThePlayerSetThem) {
    Spawn(R"({"use": "config/App"})");
    const SoundParameters& sounds = SoundManager::Sounds();
    const auto provider = std::make_shared<ClosableInterstitials>();
    Start(provider);
    Await(Nimbra::Adverts->InitializeAsync());
    // Only a looping source that plays counts as the tune, so a one-shot effect cannot be mistaken
    // for music.
    const auto tunePlays = [] {
        return std::ranges::any_of(SoundManager::Instance()->GetAllInChildren<AudioSource>(),
                                   [](const Ref<AudioSource>& source) { return source->IsPlaying() && source->Loop; });
    };

    // All four pairs of settings run on the same Adverts and provider, so each round also starts
    // from what the previous ad left behind.
    for (const auto [music, effects] : {std::pair{true, true}, {false, true}, {true, false}, {false, false}}) {
        ApplicationState& settings = PfdSaveGame::Get<ApplicationState>();
        // The saved settings and the running SoundManager get the same values, so the expected
        // result does not depend on which of them the sound is restored from.
        settings.IsMusicEnabled = music;
        settings.IsSoundsEnabled = effects;
        SoundManager::EnableMusic(music);
        SoundManager::EnableSounds(effects);
        // Music is requested even when it is switched off; the check below then makes sure that
        // the setting keeps it silent before the ad too.
        SoundManager::PlayMusic(sounds.Music_Home, true);
        RunSeconds(1);
        ASSERT_EQ(tunePlays(), music);
        ASSERT_TRUE(RunUntil([] { return Nimbra::Adverts->Interstitial().IsAdAvailable(); }));

        const Task<> shown = AdManager::Instance().TryShowInterstitial("on_win");
        RunFrames(2);
        EXPECT_FALSE(tunePlays()) << "the ad has the sound";
        provider->AdHidden.Raise(provider->shown);
        RunFrames(2);
        ASSERT_TRUE(shown.IsDone());
        EXPECT_EQ(tunePlays(), music) << "music " << music << ", effects " << effects;
        // PlaySFX gives a result that tests false when no effect was started, so this checks the
        // effects setting apart from the music.
        EXPECT_EQ(bool(SoundManager::PlaySFX(sounds.SFX_Menu_Bubble)), effects) << "music " << music;
        RunSeconds(1);
    }
}

} // namespace
} // namespace pitfold
