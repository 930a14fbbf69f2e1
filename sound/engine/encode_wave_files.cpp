#include "assets/encoder.h"
#include "sound/engine/form1.h"

namespace tripfield {

// The encoder is the window's operation; its work, and its report, belong to the assets.
void Form1::EncodeWaveFiles() {
  tripfield::EncodeWaveFiles(globals_.AppPath, platform_);
}

}  // namespace tripfield
