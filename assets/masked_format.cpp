/*
 * Converts index records to and from their 56 bytes on disk: 12 of name, then 44 of header, at
 * fixed offsets with no separator. A file name goes through SingleByteName before MakeBaseName, so
 * the cut at 12 bytes cannot split a character.
 */
#include "assets/masked_format.h"

#include <algorithm>

namespace tripfield {

RecordBytes EncodeRecord(const IndexRecord& record) {
  RecordBytes bytes{};
  std::copy(record.BaseName.begin(), record.BaseName.end(), bytes.begin());
  std::copy(record.WaveHeader.begin(), record.WaveHeader.end(), bytes.begin() + BaseNameSize);
  return bytes;
}

IndexRecord DecodeRecord(const RecordBytes& bytes) {
  IndexRecord record;
  std::copy_n(bytes.begin(), BaseNameSize, record.BaseName.begin());
  std::copy_n(bytes.begin() + BaseNameSize, WaveHeaderSize, record.WaveHeader.begin());
  return record;
}

RecordBytes EndRecord() {
  // The restore compares all 56 bytes with this record, so the space filling matters as much as
  // the backslashes.
  RecordBytes bytes;
  bytes.fill(' ');
  std::fill_n(bytes.begin(), 3, '\\');
  return bytes;
}

std::string MaskedFileName(int recordNumber) {
  return std::to_string(1000 + recordNumber) + ".VXA";
}

std::array<char, BaseNameSize> MakeBaseName(std::string_view baseName) {
  std::array<char, BaseNameSize> field;
  field.fill(' ');
  std::copy_n(baseName.begin(), std::min(baseName.size(), BaseNameSize), field.begin());
  return field;
}

namespace {

// Length of the UTF-8 sequence that starts at `at`, or 0 when it is not a valid one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  std::size_t length = 0;
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the name is invalid; this also keeps the loop below inside
  // the text.
  if (at + length > text.size()) return 0;
  for (std::size_t i = at + 1; i < at + length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string SingleByteName(std::string_view fileName) {
  std::string result;
  result.reserve(fileName.size());
  std::size_t at = 0;
  while (at < fileName.size()) {
    auto c = static_cast<unsigned char>(fileName[at]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      result += static_cast<char>(c);
      ++at;
    } else {
      result += '?';
      std::size_t length = c >= 0x80 ? Utf8SequenceLength(fileName, at) : 0;
      // An invalid byte moves on by one only, so the byte after it is judged by itself: C3 A9
      // gives one '?', while C3 followed by 'A' gives "?A".
      at += length == 0 ? 1 : length;
    }
  }
  return result;
}

}  // namespace tripfield
