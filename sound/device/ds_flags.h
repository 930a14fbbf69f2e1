#pragma once

#include <cstdint>

namespace tripfield {

// PlaySound's requests. Bit 0x10 and the bits from 0x1000 up mean nothing.
inline constexpr std::int16_t FlagFreshCopy = 0x1;          // never reuse an idle slot holding it
inline constexpr std::int16_t FlagProtectAlways = 0x2;      // protection 3
inline constexpr std::int16_t FlagPrepareOnly = 0x4;        // do everything but start it
inline constexpr std::int16_t FlagLoop = 0x8;               // play looping
inline constexpr std::int16_t FlagRestart = 0x20;           // reuse its slot even while it plays
inline constexpr std::int16_t FlagProtectTwoPasses = 0x40;  // protection 2
inline constexpr std::int16_t FlagProtectOnePass = 0x80;    // protection 1
inline constexpr std::int16_t FlagReuseFirst = 0x100;       // protection -1
inline constexpr std::int16_t FlagNotStatic = 0x200;        // buffer without DSBCAPS_STATIC
inline constexpr std::int16_t Flag3D = 0x400;               // the slot gets a 3D buffer
inline constexpr std::int16_t FlagNoOverlap = 0x800;        // nothing while it plays

// Protection levels of a slot, as the allocation scan reads them.
inline constexpr std::int16_t ProtectionReuseFirst = -1;
inline constexpr std::int16_t ProtectionNever = 3;

}  // namespace tripfield
