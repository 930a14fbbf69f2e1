#pragma once

#include <vector>

namespace tripfield::bench {

// A stretch of an interleaved stereo mix, in frames.
struct Span {
  long begin = 0;
  long end = 0;
};

// ITU-R BS.1770 loudness in LUFS of the spans of a stereo mix taken one after another, gated
// as integrated loudness is; -200 when there is less than one 400 ms block.
double IntegratedLufs(const std::vector<float>& mix, int rate, const std::vector<Span>& spans);
// The same, ungated, over one span however short: a single word's loudness.
double SpanLufs(const std::vector<float>& mix, int rate, Span span);

}  // namespace tripfield::bench
