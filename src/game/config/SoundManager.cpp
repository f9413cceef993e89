/*
 * Plays music on two sources that swap roles for a cross-fade, and effects on pooled sources that
 * a routine takes back when they fall silent. The static functions of `ISoundManager` find the one
 * live `SoundManager` and forward to it, or do nothing without one. `OnCreate` must have run
 * first, as it makes the sources and the pool.
 */
#include "game/config/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Scenes.h"

namespace pitfold {
namespace {

constexpr double MinRepeatSeconds = 0.05;
constexpr double ReleaseCheckSeconds = 0.1;
constexpr float CrossFadeSeconds = 0.3f;
constexpr size_t MaxPooledSources = 10000;

} // namespace

REGISTER_TYPE(SoundManager);

void SoundManager::Describe(Fields& fields) {
    fields("_soundParameters", _soundParameters);
}

void SoundManager::OnCreate() {
    // A second manager, as when its scene loads again, removes itself before it creates any
    // sources; the first one stays in charge.
    if (_instance) return GetNode()->Destroy();
    _instance = this;
    Scenes::KeepAcrossLoads(GetNode());

    _musicSourceMain = CreateSource("Music");
    _musicSourceSecondary = CreateSource("Music");
    _sfxSourcePool =
        Pool<Ref<AudioSource>>({.Create = [this] { return CreateSource("Effect"); },
                                .OnTake = [](const Ref<AudioSource>& source) { source->SetActive(true); },
                                .OnRelease = [](const Ref<AudioSource>& source) { source->SetActive(false); },
                                .OnDiscard = [](const Ref<AudioSource>& source) { source->GetNode()->Destroy(); }},
                               MaxPooledSources);
}

Ref<AudioSource> SoundManager::CreateSource(std::string name) {
    return Node::Create(std::move(name), GetNode())->Add<AudioSource>();
}

const SoundParameters& ISoundManager::Sounds() {
    const Ref<SoundManager>& instance = SoundManager::_instance;
    // Gives callers a valid reference even without a manager or its asset. Its entries hold no
    // clip, so `PlaySFX` returns null for them.
    static const SoundParameters silence;
    return instance && instance->_soundParameters ? *instance->_soundParameters : silence;
}

Ref<AudioSource> ISoundManager::PlaySFX(const AudioData& clip, bool loop) {
    const Ref<SoundManager>& instance = SoundManager::_instance;
    return instance && instance->_soundsEnabled && clip.Audio ? instance->StartEffect(clip, loop) : nullptr;
}

Ref<AudioSource> SoundManager::StartEffect(const AudioData& clip, bool loop) {
    const auto previous = _previousSFXTime.find(clip.Audio.Key());
    // The same clip within 0.05 s is dropped, and a dropped call does not move the recorded time:
    // of calls at 0, 0.03 and 0.06 s, the first and third play.
    if (previous != _previousSFXTime.end() && Time::Now() - previous->second < MinRepeatSeconds) return {};

    const Ref<AudioSource> source = _sfxSourcePool.Take();
    // Its last user may have faded or tuned it.
    Tween::Kill(source);
    // Full volume here, because the clip's own volume is passed to `PlayOneShot`.
    source->Volume = 1;
    source->Pitch = 1;
    source->Loop = loop;
    source->PlayOneShot(clip.Audio, clip.Volume);
    StartRoutine(ReleaseWhenSilent(source));
    _previousSFXTime[clip.Audio.Key()] = Time::Now();
    return source;
}

// The source is taken by value, so the routine keeps its own reference across each wait. A looping
// effect stays out of the pool until someone stops it.
Routine SoundManager::ReleaseWhenSilent(Ref<AudioSource> source) {
    while (source && source->IsPlaying())
        co_await WaitRealSeconds(ReleaseCheckSeconds);
    _sfxSourcePool.Release(source);
}

void ISoundManager::PlayMusic(const AudioData& clip, bool loop) {
    const Ref<SoundManager>& instance = SoundManager::_instance;
    if (instance) instance->StartTune(clip, loop);
}

void SoundManager::StartTune(const AudioData& clip, bool loop) {
    const bool crossFade = _musicSourceMain->IsPlaying();
    // After the swap the main source is the one to start, and the secondary still plays the old
    // tune.
    if (crossFade) std::swap(_musicSourceMain, _musicSourceSecondary);

    const Ref<AudioSource> incoming = _musicSourceMain;
    // Ends a fade left from an earlier change; otherwise it would go on changing the volume of the
    // new tune.
    Tween::Kill(incoming);
    incoming->Clip = clip.Audio;
    incoming->Loop = loop;
    incoming->Volume = crossFade ? 0 : clip.Volume;
    incoming->Play();
    if (!crossFade) return;

    const Ref<AudioSource> outgoing = _musicSourceSecondary;
    Tween::Kill(outgoing);
    incoming->FadeTo(clip.Volume, CrossFadeSeconds).Unscaled();
    // Captures the source itself, as another tune within 0.3 s would swap the members.
    outgoing->FadeTo(0, CrossFadeSeconds).Unscaled().OnComplete([outgoing] { outgoing->Stop(); });
}

void ISoundManager::EnableMusic(bool state) {
    const Ref<SoundManager>& instance = SoundManager::_instance;
    if (instance && instance->_musicEnabled != state) instance->ApplyMusic(state);
}

void SoundManager::ApplyMusic(bool state) {
    _musicEnabled = state;
    _musicSourceSecondary->SetEnabled(state);
    _musicSourceMain->SetEnabled(state);
    // A background tune comes back with the switch; a jingle that has had its moment does not.
    if (state && _musicSourceMain->Loop && !_musicSourceMain->IsPlaying()) _musicSourceMain->Play();
}

void ISoundManager::ReapplyAudioSettings(bool musicEnabled, bool soundsEnabled) {
    const Ref<SoundManager>& instance = SoundManager::_instance;
    if (!instance) return;
    // Not through `EnableMusic`, which does nothing when the setting is unchanged, while here the
    // sources must be set again.
    instance->ApplyMusic(musicEnabled);
    EnableSounds(soundsEnabled);
}

void ISoundManager::EnableSounds(bool state) {
    const Ref<SoundManager>& instance = SoundManager::_instance;
    if (!instance) return;
    instance->_soundsEnabled = state;
    // Inactive sources are included because idle effects wait in the pool switched off; left out,
    // they would keep the old setting when next taken.
    for (const Ref<AudioSource>& source : instance->GetAllInChildren<AudioSource>(Search::IncludeInactive))
        if (source != instance->_musicSourceMain && source != instance->_musicSourceSecondary)
            source->SetEnabled(state);
}

} // namespace pitfold
