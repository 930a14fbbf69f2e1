#include "tools/soundpack/music.h"

#include <array>

#include "tools/soundpack/synth_kit.h"

namespace tripfield {
namespace {

constexpr double BeatSeconds = 1.0;
constexpr double ChordSeconds = 8.0 * BeatSeconds;

double NoteHz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Smooth rise and fall (raised cosine) for the pads, so no chord change is heard as a step.
double Swell(double t, double attack, double hold, double release) {
  if (t < 0.0) return 0.0;
  if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
  if (t < attack + hold) return 1.0;
  double r = t - attack - hold;
  if (r < release) return 0.5 + 0.5 * std::cos(std::numbers::pi * r / release);
  return 0.0;
}

// Adds one note into the loop; what lies past the end wraps to the start.
template <typename Voice>
void AddNote(Samples& loop, double startSeconds, double lengthSeconds, Voice voice) {
  auto size = static_cast<long>(loop.size());
  long signedStart = std::lround(startSeconds * PackSampleRate) % size;
  auto start = static_cast<std::size_t>(signedStart < 0 ? signedStart + size : signedStart);
  std::size_t length = std::min(SampleCount(lengthSeconds), loop.size());
  for (std::size_t i = 0; i < length; ++i) {
    loop[(start + i) % loop.size()] += static_cast<float>(voice(TimeOf(i)));
  }
}

struct Chord {
  int bass;
  std::array<int, 3> pad;
  std::array<int, 8> arpeggio;  // one note a beat over two bars; 0 rests
};

// A minor, F, C, G.
constexpr std::array<Chord, 4> Progression = {{
    {45, {57, 60, 64}, {69, 72, 76, 72, 69, 72, 76, 0}},
    {41, {53, 57, 60}, {65, 69, 72, 69, 65, 69, 74, 0}},
    {48, {55, 60, 64}, {64, 67, 72, 67, 64, 67, 71, 0}},
    {43, {55, 59, 62}, {62, 67, 71, 67, 62, 67, 74, 0}},
}};

}  // namespace

Samples SynthesiseSong() {
  Samples loop(SampleCount(SongSeconds));
  for (std::size_t c = 0; c < Progression.size(); ++c) {
    const Chord& chord = Progression[c];
    double chordStart = double(c) * ChordSeconds;

    // Pads swell in over the end of the chord before: each lasts its chord plus the overlap.
    constexpr double attack = 2.0;
    constexpr double release = 2.5;
    for (int midi : chord.pad) {
      double f = NoteHz(midi);
      AddNote(loop, chordStart - attack / 2, ChordSeconds + attack / 2 + release, [f](double t) {
        double phase = TwoPi * f * t;
        double tone = std::sin(phase) + std::sin(phase * 1.003) + 0.2 * std::sin(2 * phase);
        return 0.05 * tone * Swell(t, attack, ChordSeconds - attack / 2, release);
      });
    }

    // The bass, once a bar.
    double bass = NoteHz(chord.bass);
    for (int bar = 0; bar < 2; ++bar) {
      AddNote(loop, chordStart + bar * 4.0 * BeatSeconds, 4.5, [bass](double t) {
        double phase = TwoPi * bass * t;
        double tone = std::sin(phase) + 0.3 * std::sin(2 * phase);
        return 0.16 * tone * Pluck(t, 0.05, 1.6) * Gate(t, 4.5, 0.3);
      });
    }

    // A slow, quiet arpeggio of plain sines.
    for (std::size_t beat = 0; beat < chord.arpeggio.size(); ++beat) {
      if (chord.arpeggio[beat] == 0) continue;
      double f = NoteHz(chord.arpeggio[beat]);
      AddNote(loop, chordStart + double(beat) * BeatSeconds, 2.5, [f](double t) {
        double phase = TwoPi * f * t;
        double tone = std::sin(phase) + 0.15 * std::sin(2 * phase);
        return 0.07 * tone * Pluck(t, 0.012, 0.6) * Gate(t, 2.5, 0.2);
      });
    }
  }
  return loop;
}

}  // namespace tripfield
