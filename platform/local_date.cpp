#include "platform/local_date.h"

#include <cstdio>
#include <ctime>

namespace tripfield {

std::string LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r: the thread-safe form; a clock it cannot read gives the epoch's date.
  if (localtime_r(&now, &local) == nullptr) return "1970-01-01";
  char text[40];  // room for any int, so the format is never cut
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  return text;
}

}  // namespace tripfield
