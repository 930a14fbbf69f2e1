#pragma once

#include <vector>

namespace tripfield::test {

// Measures on an interleaved stereo mix rendered at `rate` frames per second.
struct Mix {
  std::vector<float> samples;
  int rate = 0;

  double Seconds() const;
  void Append(const Mix& more);
  // The level of one channel (0 left, 1 right) between two times, in dB of a sine's amplitude:
  // a sine of amplitude 0.5 gives -6.02. Silence gives -200.
  double LevelDb(int channel, double from, double to) const;
  // The time just after the last frame louder than `threshold` on either channel; 0 when silent.
  double EndOfSound(float threshold = 0.01f) const;
  // The pitch of a steady tone on one channel between two times, in Hz, from its rising zero
  // crossings; 0 when there are fewer than two.
  double PitchHz(int channel, double from, double to) const;
  // The lowest level of either channel in 10 ms windows between two times: shows gaps.
  double QuietestDb(double from, double to) const;
};

// The level, in dB, of a sine of this amplitude.
double AmplitudeDb(double amplitude);

}  // namespace tripfield::test
