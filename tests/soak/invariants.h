#pragma once

#include <stdexcept>
#include <string>

#include "game/game.h"
#include "sound/engine/form1.h"
#include "sound/simulated/simulated_device.h"

namespace tripfield::testing {

// A broken invariant: thrown out of the program's event pump, past the game's own failure
// handling (which catches only RuntimeFailure), to the soak's driver.
class InvariantBroken : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the game guarantees of its board at every event pump once a game has begun: the three
// sizes, the codes and the mines inside the field and the edge ring beyond it, revealed counts
// that match the mines around them, the cursor in the field, FlagsLeft matching the flags on
// the board, and the board of a lost or won game.
void CheckBoard(const GameState& state);

// PlaySound's slots are 1..SlotLimit only, every buffer the device holds is held by a slot, and
// every slot's buffer is alive. Answers the number of live buffers.
std::size_t CheckSlots(Form1& form1, SimulatedDevice& device);

}  // namespace tripfield::testing
