/*
 * Replaces the global operator new and delete with versions that keep a running total of live heap
 * bytes and the highest total seen. Every form below goes through Allocate and Free, which share
 * two atomic counters across all threads. A HeapPeak notes the total at its start, resets the peak
 * to it, and later reports the difference.
 */
#include "heap_peak.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::ptrdiff_t> live{0};
std::atomic<std::ptrdiff_t> peak{0};

void* Allocate(std::size_t size) noexcept {
  // malloc may return null for zero bytes, which would look like a failure.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) return nullptr;
  // Counts the block's usable size, which Free can ask for again, so both sides move the total by
  // the same amount.
  const std::ptrdiff_t now = live += static_cast<std::ptrdiff_t>(malloc_usable_size(block));
  std::ptrdiff_t seen = peak.load();
  // A failed exchange reloads seen, so the loop ends once this total is stored or another thread
  // has stored one at least as high.
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return block;
}

void Free(void* block) noexcept {
  if (block == nullptr) return;
  live -= static_cast<std::ptrdiff_t>(malloc_usable_size(block));
  std::free(block);
}

void* AllocateOrThrow(std::size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

// Aligned forms are left to the library: they are rare and pair among themselves.
void* operator new(std::size_t size) {
  return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  Free(block);
}
void operator delete[](void* block) noexcept {
  Free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  Free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  Free(block);
}

namespace tripfield::test {

HeapPeak::HeapPeak() : start_(live.load()) {
  // The peak is shared: making a second HeapPeak resets it for the first as well.
  peak.store(start_);
}

std::size_t HeapPeak::Bytes() const {
  return static_cast<std::size_t>(peak.load() - start_);
}

}  // namespace tripfield::test
