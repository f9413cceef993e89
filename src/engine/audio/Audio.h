#pragma once

#include <span>

/// The sound output.
namespace pitfold::Audio {

inline constexpr int SampleRate = 44100;
inline constexpr int SpectrumSize = 512;

/// For the host, once. Until then, and if there is no device (which gives false), the game is silent.
bool OpenDevice();
void CloseDevice();
bool HasDevice();

/// Something else has taken the sound, as a phone's full-screen ad does: every voice fades out, and a source that
/// was playing stays silent until it is played again.
void Interrupt();
/// How many times the sound has been taken so far.
uint64_t Interruptions();

/// The strength of what is being heard, in up to `SpectrumSize` bins of `SampleRate / 1024` hertz each.
void GetSpectrum(std::span<float> bins);

} // namespace pitfold::Audio
