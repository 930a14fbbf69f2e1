#pragma once

#include <cstddef>

namespace tripfield::test {

// The most heap that operator new held at once since this object was made, beyond what it held
// then. The binary that links heap_peak.cpp replaces the global operator new to keep the count;
// allocations of C libraries (OpenAL's own buffers, libsndfile) go to malloc and are not in it.
class HeapPeak {
 public:
  HeapPeak();
  std::size_t Bytes() const;

 private:
  std::ptrdiff_t start_;
};

}  // namespace tripfield::test
