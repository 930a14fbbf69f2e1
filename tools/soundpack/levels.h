#pragma once

#include <vector>

namespace tripfield {

// Every recording of the pack: mono, this rate, samples as floats in [-1, 1] until written.
inline constexpr int PackSampleRate = 22050;
using Samples = std::vector<float>;

// Integrated loudness (ITU-R BS.1770, gated) in LUFS. A sound shorter than one 400 ms gating
// block is measured whole, as one block, where the gated measure would have no block at all.
double LoudnessLufs(const Samples& samples);

double PeakDb(const Samples& samples);
double TruePeakDb(const Samples& samples);  // between the samples too, as a player's DAC makes it

// Cuts the silence before and after speech, keeping a short lead and a silent tail. Speech
// starts at the first sample within 40 dB of the peak and ends at the last within 45 dB; its
// last 40 ms fade out, so a voice that stops in mid-sound (or a sound cut off by the buffer's
// end) ends as smoothly as one that fades by itself.
void TrimSilence(Samples& samples);

inline constexpr double PackLoudnessLufs = -20.0;
// The game plays the speech at full volume and the music under it: 10 dB down at the title, 18 dB
// down in the menu, in play and in the legend. Every word must stand at least 18 dB over the
// music wherever it plays, with a decibel to spare: so the music is made at -29 LUFS, 19 dB under
// the speech at the title and 27 dB under everywhere else.
inline constexpr double LoudestMusicVolumeDb = -10.0;
inline constexpr double SpeechOverMusicDb = 19.0;
inline constexpr double MusicLoudnessLufs =
    PackLoudnessLufs - SpeechOverMusicDb - LoudestMusicVolumeDb;
inline constexpr double PackCeilingDb = -1.0;
// One gain for the whole sound: to the loudness asked, but its true peak never past the ceiling.
// For the effects and the music, whose attacks a limiter would blunt; speech is limited instead
// (limiter.h).
void Normalise(Samples& samples, double loudnessLufs);

}  // namespace tripfield
