#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tripfield {

// Finds files without regard to letter case, as the game's sound names expect: the engine asks
// for upper-case names while the files may be named in any case. Each folder is listed once and
// the listing kept; a name the listing does not hold makes it read the folder again, once.
class FileLookup {
 public:
  // The path of the file that `path` names, matched case-insensitively in its folder; `path`
  // itself when it exists as given or nothing matches.
  std::string Resolve(const std::string& path);
  // The path of the file that `path` names, matched as Resolve does; nothing when none does.
  std::optional<std::string> Find(const std::string& path);

 private:
  struct Listing {
    std::multimap<std::string, std::string> byLowerName;  // lower-case name -> real name
  };
  static Listing Read(const std::string& folder);
  static const std::string* Match(const Listing& listing, const std::string& name);

  std::map<std::string, Listing> folders_;
};

}  // namespace tripfield
