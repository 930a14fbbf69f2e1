/*
 * Gives the fuzz targets a uniquely named scratch folder, whole-file reads and writes, and one way
 * to stop on a failed check. A failed write aborts, while a file that cannot be opened for reading
 * comes back as an empty string.
 */
#include "fuzz/fuzz_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace tripfield::fuzz {

FuzzFolder::FuzzFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) Fail("cannot make a temporary folder");
  path_ = name.data();
}

FuzzFolder::~FuzzFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void FuzzFolder::Empty() const {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(path_, error))
    std::filesystem::remove_all(entry.path(), error);
}

void WriteBytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closing flushes the buffered bytes, so the check below also catches a late write error.
  out.close();
  if (!out) Fail("cannot write " + path.string());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  WriteBytes(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  // abort runs no destructors, so a live FuzzFolder stays on disk.
  std::abort();
}

}  // namespace tripfield::fuzz
