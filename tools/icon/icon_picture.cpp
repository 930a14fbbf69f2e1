/*
 * Draws the icon from plain geometry and packs it as a PNG. DrawIcon samples the picture through
 * At, which gives the topmost colour at a point, and averages the samples into RGBA bytes.
 * EncodePng puts a filter byte before each row, wraps the rows in a zlib stream and frames header,
 * pixels and end mark as chunks.
 */
#include "tools/icon/icon_picture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tripfield {

namespace {

struct Colour {
  std::uint8_t r, g, b;
};

constexpr Colour Background{0x1d, 0x35, 0x57};
constexpr Colour Tile{0xa8, 0xda, 0xdc};
constexpr Colour Mine{0xe6, 0x39, 0x46};

// Inside a rectangle with rounded corners, in the SVG's 64 x 64 units.
bool InRoundedBox(double x, double y, double left, double top, double side, double radius) {
  if (x < left || y < top || x > left + side || y > top + side) return false;
  // Clamping gives the nearest point of the box shrunk by the radius, which near a corner is the
  // centre of its arc. For a tile at 10, 10 with radius 2, the point 10, 10 clamps to 12, 12 and
  // is outside (8 > 4); 10, 16 clamps to 12, 16 and is inside (4 <= 4).
  const double cx = std::clamp(x, left + radius, left + side - radius);
  const double cy = std::clamp(y, top + radius, top + side - radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// What lies at one point of the picture; nothing (transparent) outside the square.
const Colour* At(double x, double y) {
  // Tested from the top layer down, since the background square also contains the mine and the
  // tiles.
  if (std::hypot(x - 32, y - 32) <= 5) return &Mine;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if ((row != 1 || col != 1) && InRoundedBox(x, y, 10 + 16 * col, 10 + 16 * row, 12, 2))
        return &Tile;
    }
  }
  if (InRoundedBox(x, y, 2, 2, 60, 10)) return &Background;
  return nullptr;
}

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xffffffffu;
  for (char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out += static_cast<char>((value >> shift) & 0xff);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  // The length counts the data alone, while the checksum covers type and data.
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::string typed = type + data;
  out += typed;
  PutBigEndian(out, Crc32(typed));
}

// A zlib stream of stored (uncompressed) blocks.
std::string StoredZlib(const std::string& data) {
  std::string out = "\x78\x01";
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (char c : data) {
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  std::size_t at = 0;
  // Runs at least once, so empty data still gets its final block. A block's length has 16 bits: a
  // 512 x 512 icon has 512 rows of 2049 bytes, 1049088 in all, and takes 16 full blocks and one of
  // 528.
  do {
    const std::size_t length = std::min<std::size_t>(data.size() - at, 65535);
    out += static_cast<char>(at + length == data.size() ? 1 : 0);
    out += static_cast<char>(length & 0xff);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xff);
    out += static_cast<char>((~length >> 8) & 0xff);
    out.append(data, at, length);
    at += length;
  } while (at < data.size());
  PutBigEndian(out, (b << 16) | a);
  return out;
}

}  // namespace

std::vector<std::uint8_t> DrawIcon(int size) {
  const auto side = static_cast<std::size_t>(size);
  std::vector<std::uint8_t> rgba(side * side * 4);
  constexpr int Samples = 4;  // per side of a pixel, for smooth edges
  const double unit = 64.0 / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<double, 4> sum{};
      for (int sy = 0; sy < Samples; ++sy) {
        for (int sx = 0; sx < Samples; ++sx) {
          const Colour* c =
              At((x + (sx + 0.5) / Samples) * unit, (y + (sy + 0.5) / Samples) * unit);
          if (c == nullptr) continue;
          sum[0] += c->r;
          sum[1] += c->g;
          sum[2] += c->b;
          sum[3] += 1;
        }
      }
      std::uint8_t* pixel =
          &rgba[(static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)) * 4];
      // Colour is averaged over the covered samples only, as PNG alpha is not premultiplied;
      // counting transparent samples would darken the edges. With 8 of 16 samples covered, the
      // colour keeps its strength and alpha becomes 128.
      for (std::size_t i = 0; i < 3; ++i)
        pixel[i] = sum[3] > 0 ? static_cast<std::uint8_t>(std::lround(sum[i] / sum[3])) : 0;
      pixel[3] = static_cast<std::uint8_t>(std::lround(255 * sum[3] / (Samples * Samples)));
    }
  }
  return rgba;
}

std::string EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // The length is given because the bytes contain zeros, at which a plain literal would end.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
  PutChunk(png, "IHDR", header);
  std::string rows;
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    rows += '\0';  // no filter
    rows.append(reinterpret_cast<const char*>(&rgba[y * stride]), stride);
  }
  PutChunk(png, "IDAT", StoredZlib(rows));
  PutChunk(png, "IEND", "");
  return png;
}

}  // namespace tripfield
