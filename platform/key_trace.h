#pragma once

namespace tripfield {

// Lines on the error output for a program that types into the game, asked for with
// TRIPFIELD_TRACE=keys: it can wait until the game listens, and until a key has been taken,
// instead of guessing with pauses. Without the variable nothing is written.
class KeyTrace {
 public:
  KeyTrace();  // reads TRIPFIELD_TRACE

  // "tripfield: waiting for a key", once per wait however often the wait wakes: a reader
  // counts the lines to know which key the game listens for.
  void Waiting();
  // "tripfield: key taken", for each key-down handed to the game.
  void Taken();

 private:
  bool on_;
  bool said_ = false;
};

}  // namespace tripfield
