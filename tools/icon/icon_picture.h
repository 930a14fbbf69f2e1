#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tripfield {

// The game's icon, as packaging/tripfield.svg draws it: a dark square with rounded corners,
// eight tiles round the centre and a red mine in it. size x size pixels, RGBA, row by row.
std::vector<std::uint8_t> DrawIcon(int size);

// A PNG file of an RGBA picture. The pixel data is stored without compression (an icon is a
// few kilobytes), so no compression library is needed.
std::string EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace tripfield
