/*
 * Connects the mixer to an SDL sound device and computes a spectrum of what was played. SDL pulls
 * samples through `Feed` whenever it needs more, and the device follows the game's pause state.
 * Without a device the game goes on silently.
 */
#include "engine/audio/Audio.h"

#include <complex>

#include <SDL.h>

#include "engine/audio/Mixer.h"
#include "engine/scene/FrameLoop.h"

namespace pitfold::Audio {
namespace {

/// About 12 ms.
constexpr int BufferSamples = 512;

SDL_AudioDeviceID device = 0;
SubscriptionId pauseSubscription = SubscriptionId::None;
uint64_t interruptions = 0;

const FrameHook shutdownHook(FramePhase::Shutdown, CloseDevice);

// SDL calls this from its own audio thread. The length is in bytes: 512 mono samples arrive as
// 2048.
void Feed(void*, Uint8* stream, int bytes) {
    Mixer::Output().Mix({reinterpret_cast<float*>(stream), size_t(bytes) / sizeof(float)});
}

// A window over `t` from 0 to 1: about 0.00006 at both ends and 1 in the middle. Fading out the
// ends keeps the cut edges of the samples from smearing across the spectrum.
float BlackmanHarris(float t) {
    float angle = 2 * Math::Pi * t;
    return 0.35875f - 0.48829f * std::cos(angle) + 0.14128f * std::cos(2 * angle) - 0.01168f * std::cos(3 * angle);
}

/// The Fourier transform of `output.size()` samples, a power of two, that lie `stride` apart.
void Transform(const float* samples, size_t stride, std::span<std::complex<float>> output) {
    size_t half = output.size() / 2;
    if (half == 0) {
        output[0] = *samples;
        return;
    }
    // Doubling the stride splits the samples into even and odd ones, whose transforms fill the two
    // halves of the output.
    Transform(samples, stride * 2, output.first(half));
    Transform(samples + stride, stride * 2, output.last(half));
    for (size_t i = 0; i < half; ++i) {
        // Computed before either half is overwritten, as both results need it.
        std::complex<float> odd = output[half + i] * std::polar(1.0f, -Math::Pi * float(i) / float(half));
        output[half + i] = output[i] - odd;
        output[i] += odd;
    }
}

} // namespace

bool OpenDevice() {
    if (HasDevice()) return true;
    SDL_AudioSpec wanted{
        .freq = SampleRate, .format = AUDIO_F32SYS, .channels = 1, .samples = BufferSamples, .callback = Feed};
    bool hasDriver = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (hasDriver) device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!HasDevice()) {
        Log::Info("There is no sound device, so the game is silent: {}", SDL_GetError());
        // Undoes the initialisation only if it succeeded, since SDL counts these calls.
        if (hasDriver) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused, so playback has to be started.
    SDL_PauseAudioDevice(device, 0);
    pauseSubscription =
        FrameLoop::PauseChanged.Subscribe(Forever, [](bool paused) { SDL_PauseAudioDevice(device, paused); });
    return true;
}

void CloseDevice() {
    if (!HasDevice()) return;
    // Unsubscribed first, so that no pause change reaches a closed device.
    FrameLoop::PauseChanged.Unsubscribe(pauseSubscription);
    SDL_CloseAudioDevice(std::exchange(device, 0));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool HasDevice() {
    return device != 0;
}

void Interrupt() {
    ++interruptions;
    Mixer::Output().StopAll();
}

uint64_t Interruptions() {
    return interruptions;
}

void GetSpectrum(std::span<float> bins) {
    std::array<float, Mixer::HistorySize> samples = Mixer::Output().History();
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] *= BlackmanHarris(float(i) / float(samples.size() - 1));
    std::array<std::complex<float>, Mixer::HistorySize> spectrum;
    Transform(samples.data(), 1, spectrum);
    // Bins beyond `SpectrumSize` are set to zero, so a longer span is filled completely.
    for (size_t i = 0; i < bins.size(); ++i)
        bins[i] = i < SpectrumSize ? std::abs(spectrum[i]) / SpectrumSize : 0;
}

} // namespace pitfold::Audio
