/*
 * Draws the icon, encodes it as a PNG and takes that apart again with a small reader, so that the
 * rows can be compared byte for byte with the pixels drawn. A second test looks at single pixels
 * of the picture.
 */
#include "tools/icon/icon_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tripfield {
namespace {

// The cast keeps bytes from 0x80 up from being sign-extended. The caller makes sure that four
// bytes are there.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The rows of a PNG as EncodePng writes it, read back by the format's own rules: each chunk's
// CRC, the zlib header, stored blocks and Adler-32. Empty when any of them is wrong.
std::string StoredRows(const std::string& png) {
  if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return "";
  std::string idat;
  // A chunk is 12 bytes plus its data: length, type and CRC take 4 each. The CRC covers type and
  // data but not the length.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = BigEndian(png, at);
    const std::string typed = png.substr(at + 4, 4 + length);
    std::uint32_t crc = 0xffffffffu;
    for (char c : typed) {
      crc ^= static_cast<unsigned char>(c);
      for (int bit = 0; bit < 8; ++bit)
        crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    if (~crc != BigEndian(png, at + 8 + length)) return "";
    if (typed.compare(0, 4, "IDAT") == 0) idat += typed.substr(4);
    at += 12 + length;
  }
  // Two header bytes and four of Adler-32 are the least possible. The header, read as one number,
  // must divide by 31.
  if (idat.size() < 6 ||
      (static_cast<unsigned char>(idat[0]) * 256 + static_cast<unsigned char>(idat[1])) % 31 != 0) {
    return "";
  }
  std::string rows;
  std::size_t at = 2;
  for (bool last = false; !last;) {
    last = (idat[at] & 1) != 0;
    // The length is little-endian, unlike the PNG's own numbers. Its two bytes, their complement
    // and the block's first byte make the 5 skipped.
    const std::size_t length =
        static_cast<unsigned char>(idat[at + 1]) + 256u * static_cast<unsigned char>(idat[at + 2]);
    rows += idat.substr(at + 5, length);
    at += 5 + length;
  }
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (char c : rows) {
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  return BigEndian(idat, at) == ((b << 16) | a) ? rows : "";
}

TEST(Icon, APngOfThePictureThatReadsBack) {
  for (int size : {16, 48, 200}) {  // 200 x 200 needs more than one stored block
    const std::vector<std::uint8_t> rgba = DrawIcon(size);
    const std::string png = EncodePng(rgba, size, size);
    // The width follows the 8-byte signature and the first chunk's length and type.
    EXPECT_EQ(BigEndian(png, 16), std::uint32_t(size));
    const std::string rows = StoredRows(png);
    // Each row is a filter byte and 4 bytes a pixel: 16 x 65 = 1040 for size 16.
    ASSERT_EQ(rows.size(), std::size_t(size) * (1 + 4 * std::size_t(size))) << size;
    const std::size_t stride = 1 + 4 * std::size_t(size);
    for (std::size_t y = 0; y < std::size_t(size); ++y) {
      // Filter 0 leaves the row's bytes as they are, so they compare directly.
      EXPECT_EQ(rows[y * stride], '\0');
      EXPECT_EQ(rows.substr(y * stride + 1, stride - 1),
                std::string(rgba.begin() + long(y * (stride - 1)),
                            rgba.begin() + long((y + 1) * (stride - 1))));
    }
  }
}

TEST(Icon, TransparentCornersARedMineInTheMiddleAndTiles) {
  const int size = 64;
  const std::vector<std::uint8_t> rgba = DrawIcon(size);
  auto pixel = [&](int x, int y) {
    const std::size_t at = (std::size_t(y) * size + std::size_t(x)) * 4;
    return std::vector<int>{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
  };
  EXPECT_EQ(pixel(0, 0)[3], 0);
  EXPECT_EQ(pixel(32, 32), (std::vector<int>{0xe6, 0x39, 0x46, 255}));
  EXPECT_EQ(pixel(16, 16), (std::vector<int>{0xa8, 0xda, 0xdc, 255}));
  EXPECT_EQ(pixel(24, 4), (std::vector<int>{0x1d, 0x35, 0x57, 255}));
}

}  // namespace
}  // namespace tripfield
