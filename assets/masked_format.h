#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tripfield {

// The masked form of a sound pack: every wave file becomes "1001.VXA", "1002.VXA", ... whose
// first 44 bytes are covered by MaskText, and the index "SF.DM" keeps each file's name and the
// 44 bytes it lost, one 56-byte record per file, then the end record.

inline constexpr std::size_t WaveHeaderSize = 44;  // the canonical PCM wave header
inline constexpr std::size_t BaseNameSize = 12;
inline constexpr std::size_t IndexRecordSize = BaseNameSize + WaveHeaderSize;
inline constexpr int FirstMaskedNumber = 1001;

inline constexpr std::string_view MaskText = "ORLO TRIPFIELD MASKED SOUND - INDEX: SF.DM  ";
static_assert(MaskText.size() == WaveHeaderSize);
static_assert(MaskText.substr(42) == "  " && MaskText[41] != ' ');

// The index is looked up and deleted as "SF.DM" in any letter case, and written as "SF.dm".
inline constexpr std::string_view IndexName = "SF.DM";
inline constexpr std::string_view NewIndexName = "SF.dm";
inline constexpr std::string_view WaveExtension = ".WAV";

using WaveHeaderBytes = std::array<char, WaveHeaderSize>;
using RecordBytes = std::array<char, IndexRecordSize>;

struct IndexRecord {
  std::array<char, BaseNameSize> BaseName{};
  WaveHeaderBytes WaveHeader{};
};

RecordBytes EncodeRecord(const IndexRecord& record);
IndexRecord DecodeRecord(const RecordBytes& bytes);

// Three backslashes and 53 spaces; no file name of the pack can hold a backslash.
RecordBytes EndRecord();

// "1001.VXA" for record 1: the decimal number 1000 + k, no padding.
std::string MaskedFileName(int recordNumber);

// The base name filled with spaces to 12 bytes, or cut to its first 12.
std::array<char, BaseNameSize> MakeBaseName(std::string_view baseName);

// A file name in the index's single-byte text: each character that is not printable ASCII
// (a UTF-8 sequence, a byte that is not valid UTF-8, a control character) or that a Windows
// file name cannot hold as a name character (the backslash) becomes one '?'. A name that the
// original platform allows passes unchanged.
std::string SingleByteName(std::string_view fileName);

}  // namespace tripfield
