/*
 * Turns a cell's position into a stereo pan and a pitch factor, each linear across the field.
 */
#include "speech/spatial_cues.h"

#include <algorithm>
#include <cmath>

namespace tripfield {

SoundPlace PlaceOfCell(const SpatialCues& cues, int row, int col) {
  if (!cues.On) return {};
  SoundPlace place;
  if (col < 1) {
    place.Pan = -(FieldPan + EdgeBeyond);
  } else if (col > cues.Cols) {
    place.Pan = FieldPan + EdgeBeyond;
  } else if (cues.Cols > 1) {
    // Of 5 columns, column 2 has share 0.25 and pan -750; a single column stays centred, with no
    // division by zero.
    const double share = static_cast<double>(col - 1) / (cues.Cols - 1);
    place.Pan = static_cast<std::int16_t>(std::lround(FieldPan * (2.0 * share - 1.0)));
  }
  const double middle = (cues.Rows + 1) / 2.0;
  const int ringRow = std::clamp(row, 0, cues.Rows + 1);
  place.Pitch = 1.0 + PitchPerRow * (middle - ringRow);
  return place;
}

}  // namespace tripfield
