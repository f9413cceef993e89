/*
 * Keeps the time of a playing clip while the output mixer makes it heard. Playing takes a new
 * voice number and renders the clip; once the samples are there, they go to the mixer under that
 * number. Each late update then passes on volume, pitch and loop and moves the clock.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"

namespace pitfold {
namespace {

// Shared by all sources, so that no two sounds have one number in the mixer.
uint64_t lastVoice = 0;

} // namespace

REGISTER_TYPE(AudioSource);

void AudioSource::Describe(Fields& fields) {
    fields("clip", Clip);
    fields("volume", Volume);
    fields("pitch", Pitch);
    fields("loop", Loop);
    fields("mute", Mute);
    fields("playOnEnable", PlayOnEnable);
}

void AudioSource::OnEnable() {
    if (PlayOnEnable) Play();
}

void AudioSource::Play() {
    PlayOneShot(Clip);
}

void AudioSource::PlayOneShot(AssetRef<AudioClip> clip, float volumeScale) {
    if (!IsActiveAndEnabled() || !clip.Get()) return;
    Stop();
    _voice = ++lastVoice;
    _interruptions = Audio::Interruptions();
    _volumeScale = volumeScale;
    _length = clip->Length();
    _position = 0;
    if (Audio::HasDevice()) StartVoice(clip.Shared(), _voice);
}

Task<> AudioSource::StartVoice(std::shared_ptr<AudioClip> clip, uint64_t voice) {
    AudioClip::Samples samples = co_await clip->Render();
    // While the clip was being made, the source may have been stopped or played again, which
    // changes `_voice`.
    if (voice != _voice || !IsPlaying()) co_return;
    _position = 0;
    Mixer::Output().Start(_voice, std::move(samples), {HeardVolume(), Pitch, Loop});
}

void AudioSource::Stop() {
    if (_voice != 0) Mixer::Output().Stop(std::exchange(_voice, 0));
}

bool AudioSource::IsPlaying() const {
    return _voice != 0 && _interruptions == Audio::Interruptions();
}
float AudioSource::HeardVolume() const {
    return Mute ? 0 : Volume * _volumeScale;
}

Tween AudioSource::FadeTo(float volume, float seconds) {
    return Tween::To<float>(this, [this] { return Volume; }, [this](float value) { Volume = value; }, volume, seconds);
}

void AudioSource::LateUpdate() {
    if (!IsPlaying()) {
        _voice = 0;
        return;
    }
    Mixer::Output().Tune(_voice, {HeardVolume(), Pitch, Loop});
    // A clip of 2 seconds at pitch 2 ends after 1 second; a negative pitch holds the clock still.
    _position += Time::UnscaledDelta() * std::max(Pitch, 0.0f);
    if (_position < _length) return;
    // The device lags a little behind, and ends the voice by itself.
    if (Loop)
        _position = 0;
    else
        _voice = 0;
}

} // namespace pitfold
