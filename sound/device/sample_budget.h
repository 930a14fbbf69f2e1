#pragma once

#include <cstdint>
#include <memory>

namespace tripfield {

// The decoded samples of all loaded sounds together. A recording at the length limit takes about
// 440 MB, so a folder of them could take all memory; past this, a load fails like a missing file.
// Decoding adds only a few runs of frames on top (no whole copy), so this bounds the peak too.
inline constexpr std::uint64_t DecodedSampleBudgetBytes = 512ULL * 1024 * 1024;

// One device's account of the memory its decoded samples hold.
class SampleBudget {
 public:
  explicit SampleBudget(std::uint64_t limitBytes = DecodedSampleBudgetBytes)
      : ledger_(std::make_shared<Ledger>(Ledger{limitBytes, 0})) {}

  // A hold on `bytes`, given back when its last copy goes (it may outlive the budget object).
  // Null when they do not fit beside what is held.
  using Claim = std::shared_ptr<const void>;
  Claim Take(std::uint64_t bytes);
  std::uint64_t HeldBytes() const { return ledger_->held; }

 private:
  struct Ledger {
    std::uint64_t limit;
    std::uint64_t held;
  };
  std::shared_ptr<Ledger> ledger_;
};

}  // namespace tripfield
