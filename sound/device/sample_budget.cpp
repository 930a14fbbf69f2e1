/*
 * Counts bytes held against a limit; each claim's deleter gives its bytes back.
 */
#include "sound/device/sample_budget.h"

namespace tripfield {

SampleBudget::Claim SampleBudget::Take(std::uint64_t bytes) {
  Ledger& ledger = *ledger_;
  // Subtracting from the limit avoids overflow in held + bytes.
  if (bytes > ledger.limit || ledger.held > ledger.limit - bytes) return nullptr;
  ledger.held += bytes;
  return Claim(static_cast<const void*>(ledger_.get()),
               [ledger = ledger_, bytes](const void*) { ledger->held -= bytes; });
}

}  // namespace tripfield
