#pragma once

#include <string>

namespace tripfield {

// Today's date on this machine's own calendar, as "YYYY-MM-DD".
std::string LocalDate();

}  // namespace tripfield
