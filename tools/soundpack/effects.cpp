/*
 * Computes the effect sounds from formulas, sample by sample. A name is looked up in the recipe
 * table, and the function found there fills a buffer of fixed length with tones or noise, shaped
 * by Gate and mostly by Pluck as well. Frequencies are in hertz and times in seconds. Oscillators,
 * filters and noise sources are local to a call, so no recipe hands state to another.
 */
#include "tools/soundpack/effects.h"

#include <algorithm>

#include "tools/soundpack/synth_kit.h"

namespace tripfield {
namespace {

// A dull wooden knock, low with a few harmonics so that small speakers still carry it.
Samples Edge() {
  Samples out(SampleCount(0.16));
  Oscillator osc;
  Noise noise;
  LowPass knock;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    // Falls from 170 Hz towards 80, reaching about 113 after 0.03 s. A moving pitch needs a
    // running phase: sin(TwoPi * f * t) with a changing f would sound at other pitches than f.
    double phase = osc.Next(80.0 + 90.0 * std::exp(-t / 0.03));
    double body = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase);
    double click = knock.Next(noise.Next(), 2500.0) * std::exp(-t / 0.004);
    out[i] =
        static_cast<float>((body * Pluck(t, 0.002, 0.045) + 2.0 * click) * Gate(t, 0.16, 0.003));
  }
  return out;
}

// A short bright tick, one per cleared cell, four a second.
Samples ClearedTick() {
  Samples out(SampleCount(0.045));
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    // The pitch is fixed, so the phase can come straight from t.
    double tone = std::sin(TwoPi * 2600.0 * t) + 0.3 * std::sin(TwoPi * 3900.0 * t);
    out[i] = static_cast<float>(tone * Pluck(t, 0.0005, 0.008) * Gate(t, 0.045, 0.002));
  }
  return out;
}

// Two short low buzzes: a band-limited square wave.
Samples Error() {
  constexpr double pulse = 0.11;
  constexpr double gap = 0.05;
  Samples out(SampleCount(2 * pulse + gap));
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    // Time within the current buzz: it starts again at 0.16 s, so t = 0.20 gives 0.04. From 0.11
    // to 0.16 s it runs past the pulse length, where the gate has to be shut for the gap to be
    // silent.
    double local = t < pulse + gap ? t : t - pulse - gap;
    double square = 0.0;
    // Odd harmonics weighted by 1 / k build the square wave; stopping at 25 puts the highest at
    // 196 * 25 = 4900 Hz.
    for (int k = 1; k <= 25; k += 2)
      square += std::sin(TwoPi * 196.0 * k * t) / k;
    out[i] = static_cast<float>(square * Gate(local, pulse, 0.004));
  }
  return out;
}

// A light, hollow ping: the cell is open and nothing is near.
Samples Empty() {
  Samples out(SampleCount(0.09));
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    double tone = std::sin(TwoPi * 1320.0 * t) + 0.35 * std::sin(TwoPi * 1980.0 * t);
    out[i] = static_cast<float>(tone * Pluck(t, 0.001, 0.025) * Gate(t, 0.09, 0.003));
  }
  return out;
}

// A soft, round boop, falling a little: the most frequent sound of the game, so plain and short.
Samples Unknown() {
  Samples out(SampleCount(0.12));
  Oscillator osc;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    double phase = osc.Next(440.0 - 40.0 * t / 0.12);
    double tone = std::sin(phase) + 0.1 * std::sin(3 * phase);
    out[i] = static_cast<float>(tone * Pluck(t, 0.005, 0.05) * Gate(t, 0.12, 0.004));
  }
  return out;
}

// Two rising bell notes, as of a flag planted.
Samples Flagged() {
  constexpr double first = 0.09;
  constexpr double length = 0.22;
  Samples out(SampleCount(length));
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    double note = t < first ? t : t - first;
    double freq = t < first ? 784.0 : 1047.0;
    double phase = TwoPi * freq * note;
    double bell = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
    // Each note is gated over its own length, 0.09 and 0.13 s, so that the first fades out before
    // the pitch jumps and the seam does not click.
    double gate = t < first ? Gate(t, first, 0.002) : Gate(note, length - first, 0.002);
    out[i] = static_cast<float>(bell * Pluck(note, 0.002, 0.06) * gate);
  }
  return out;
}

// A questioning rise with a tremble: maybe a mine.
Samples Possibility() {
  constexpr double length = 0.32;
  Samples out(SampleCount(length));
  Oscillator osc;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    // The squared term makes the rise slow at first: 300 Hz at the start, 355 halfway and 520 at
    // the end.
    double phase = osc.Next(300.0 + 220.0 * (t / length) * (t / length));
    double triangle = 0.0;
    // The sign is plus for k = 1 and 5 and minus for 3 and 7, which together with 1 / (k * k)
    // gives a triangle wave.
    for (int k = 1; k <= 7; k += 2) {
      triangle += ((k / 2) % 2 == 0 ? 1.0 : -1.0) * std::sin(k * phase) / (k * k);
    }
    double tremolo = 0.75 + 0.25 * std::sin(TwoPi * 14.0 * t);
    out[i] = static_cast<float>(triangle * tremolo * Gate(t, length, 0.015));
  }
  return out;
}

// A low, growling drone: a mine lies here.
Samples Bomb() {
  constexpr double length = 0.5;
  Samples out(SampleCount(length));
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    double saw = 0.0;
    for (int k = 1; k <= 12; ++k)
      saw += std::sin(TwoPi * 110.0 * k * t) / k;
    // Swings between 0.4 and 1, nine times a second.
    double growl = 0.7 + 0.3 * std::sin(TwoPi * 9.0 * t);
    out[i] = static_cast<float>(saw * growl * Pluck(t, 0.005, 0.25) * Gate(t, length, 0.01));
  }
  return out;
}

// A crack, then a long rumbling roar that darkens as it dies away.
Samples Explosion() {
  constexpr double length = 1.6;
  Samples out(SampleCount(length));
  Noise noise;
  LowPass first;
  LowPass second;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    // Sinks from 3000 Hz towards 200, passing about 1230 after 0.25 s. The noise goes through two
    // filters in a row, which cut more steeply than one.
    double cutoff = 200.0 + 2800.0 * std::exp(-t / 0.25);
    double roar = second.Next(first.Next(noise.Next(), cutoff), cutoff);
    double rumble = std::sin(TwoPi * 45.0 * t) + 0.6 * std::sin(TwoPi * 70.0 * t);
    double crack = noise.Next() * std::exp(-t / 0.01);
    double body = 3.0 * roar + 0.4 * rumble * std::exp(-t / 0.6);
    out[i] = static_cast<float>((body * Pluck(t, 0.002, 0.45) + crack) * Gate(t, length, 0.01));
  }
  return out;
}

struct EffectRecipe {
  std::string_view name;
  Samples (*make)();
};

// Sized by the name list, so one recipe too many does not compile. One too few would leave an
// entry with an empty name and a null function, which the check below catches.
constexpr std::array<EffectRecipe, EffectSounds.size()> Recipes = {{
    {EdgeSound, Edge},
    {ClearedTickSound, ClearedTick},
    {ErrorSound, Error},
    {EmptySound, Empty},
    {UnknownSound, Unknown},
    {FlaggedSound, Flagged},
    {PossibilitySound, Possibility},
    {BombSound, Bomb},
    {ExplosionSound, Explosion},
}};

constexpr bool EveryEffectHasARecipe() {
  for (std::string_view name : EffectSounds) {
    bool found = false;
    for (const EffectRecipe& recipe : Recipes)
      found = found || recipe.name == name;
    if (!found) return false;
  }
  return true;
}
static_assert(EveryEffectHasARecipe());

// Null when no recipe matches. IsEffect and SynthesiseEffect both ask here, so they accept the
// same names.
const EffectRecipe* FindRecipe(std::string_view name) {
  auto found = std::find_if(Recipes.begin(), Recipes.end(), [name](const EffectRecipe& recipe) {
    return SameSoundFileName(recipe.name, name);
  });
  return found == Recipes.end() ? nullptr : &*found;
}

}  // namespace

bool IsEffect(std::string_view name) {
  return FindRecipe(name) != nullptr;
}

Samples SynthesiseEffect(std::string_view name) {
  const EffectRecipe* recipe = FindRecipe(name);
  return recipe == nullptr ? Samples{} : recipe->make();
}

}  // namespace tripfield
