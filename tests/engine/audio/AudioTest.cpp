/*
 * Checks synthesised sounds, the mixer and audio sources without a sound device. Tests either pull
 * samples from the mixer themselves and look at the spectrum, or let simulated time pass and ask a
 * source whether it still plays.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Synthesiser.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using AudioTest = EngineTest;

TEST_F(AudioTest, ANoteIsHeardAtItsPitch) {
    // The width of a spectrum bin in hertz. The loudest bin places a tone no more finely than
    // this, so it is the tolerance too.
    constexpr float BinWidth = float(Audio::SampleRate) / Mixer::HistorySize;
    const std::tuple<const char*, float, float> cases[] = {{"A5", 1, 880}, {"C#7", 1, 2217}, {"1500", 2, 3000}};
    for (auto [note, pitch, frequency] : cases) {
        SoundRecipe recipe{.Step = 1, .Voices = {{.Notes = note}}};
        Mixer::Output().Start(1, std::make_shared<std::vector<float>>(Synthesise(recipe)), {.Pitch = pitch});
        std::vector<float> buffer(4096);
        Mixer::Output().Mix(buffer);
        std::array<float, Audio::SpectrumSize> bins;
        Audio::GetSpectrum(bins);
        EXPECT_NEAR(float(std::ranges::max_element(bins) - bins.begin()) * BinWidth, frequency, BinWidth) << note;
        Mixer::Output().Stop(1);
        Mixer::Output().Mix(buffer);
    }
}

TEST_F(AudioTest, ASourceKeepsTimeWithoutADevice) {
    Ref<AudioSource> source =
        Spawn(R"({"AudioSource": {"clip": {"step": 0.25, "voices": [{"notes": "C4 -"}]}}})")->Get<AudioSource>();
    source->Play();
    // Two steps of 0.25 s make half a second: the source must still play at 0.5 s and be done by
    // 0.6 s.
    RunSeconds(0.5);
    EXPECT_TRUE(source->IsPlaying());
    RunSeconds(0.1);
    EXPECT_FALSE(source->IsPlaying());

    source->Loop = true;
    source->Play();
    RunSeconds(3);
    EXPECT_TRUE(source->IsPlaying());
    Audio::Interrupt();
    RunFrames(2);
    EXPECT_FALSE(source->IsPlaying()) << "the sound was taken";
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, EveryShippedSoundIsAudibleAndNeitherClipsNorClicks) {
    std::vector<std::string> keys = Assets::KeysUnder("sounds/");
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        std::vector<float> samples = Synthesise(Assets::Load<AudioClip>(key)->Recipe);
        ASSERT_FALSE(samples.empty()) << key;
        // The projection only ranks the samples, and max returns the winner with its sign, so -0.5
        // beats 0.3 and needs the outer abs.
        float peak = std::abs(std::ranges::max(samples, {}, [](float sample) { return std::abs(sample); }));
        EXPECT_GT(peak, 0.08f) << key;
        EXPECT_LT(peak, 0.9f) << key;
        // A jump from the last sample to the first would click when the sound loops.
        EXPECT_NEAR(samples.front(), samples.back(), 0.05f) << key;
    }
}

} // namespace
} // namespace pitfold
