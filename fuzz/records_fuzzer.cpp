// The records file's reader on any bytes: what it accepts holds only what the file may hold,
// and writes and reads back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_folder.h"
#include "game/records_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tripfield;
  using namespace tripfield::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Result<Records> records = ParseRecords(text);
  // Refusing the input is a valid outcome; only accepted records are checked further.
  if (!records) return 0;
  for (const BoardRecords& board : records->Boards) {
    for (std::int32_t count : {board.Won, board.Lost, board.HelpedWon, board.HelpedLost}) {
      // Both ends of the range are allowed.
      if (count < 0 || count > RecordsMaxCount) Fail("a count outside 0..RecordsMaxCount");
    }
    if (board.Best.size() > BestTimesKept) Fail("more best times than are kept");
    for (std::size_t i = 0; i < board.Best.size(); ++i) {
      const BestTime& time = board.Best[i];
      if (time.Seconds < 0 || time.Seconds > RecordsMaxSeconds) Fail("a time out of range");
      if (time.Date.size() != 10) Fail("a date that is not YYYY-MM-DD");
      // Equal neighbours pass: 125, 125, 301 is in order, 125, 90 is not.
      if (i > 0 && board.Best[i - 1].Seconds > time.Seconds) Fail("best times out of order");
    }
  }
  // The input itself is not compared with this text, since an accepted file may be spelled
  // differently from what FormatRecords writes. The records must survive the round trip, and from
  // the first write on the text must stay the same too.
  const std::string written = FormatRecords(*records);
  const Result<Records> again = ParseRecords(written);
  if (!again) Fail("a file we wrote is refused");
  if (!(*again == *records)) Fail("write then read changed the records");
  if (FormatRecords(*again) != written) Fail("a second write differs from the first");
  return 0;
}
