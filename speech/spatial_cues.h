#pragma once

#include <cstdint>

namespace tripfield {

// Whether the cell sounds are placed, and on which field: the column is heard in stereo, the
// row in the pitch of the short sounds.
struct SpatialCues {
  bool On = false;
  std::int16_t Rows = 0;
  std::int16_t Cols = 0;
};

// Where a sound is heard: a pan in hundredths of a decibel and a factor of the file's own rate.
struct SoundPlace {
  std::int16_t Pan = 0;
  double Pitch = 1.0;
};

// The field's columns span -FieldPan..FieldPan, first column left; the edge ring lies
// EdgeBeyond further out, so a bump is heard past the last cell.
inline constexpr std::int16_t FieldPan = 1500;
inline constexpr std::int16_t EdgeBeyond = 300;
// Each row up raises the short sounds by this share of their rate; the middle row keeps it.
inline constexpr double PitchPerRow = 0.02;

// The place of the sounds of cell (row, col), the edge ring included; centred when the cues
// are off. Cells further out than the ring are heard on the ring.
SoundPlace PlaceOfCell(const SpatialCues& cues, int row, int col);

}  // namespace tripfield
