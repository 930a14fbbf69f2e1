#include "sound/speechd/orca_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/ascii_case.h"
#include "platform/file_replace.h"
#include "platform/user_data_folder.h"

namespace tripfield {

namespace {

using Json = nlohmann::json;

// A settings file is a few dozen kilobytes, even with many pronunciations and key bindings.
constexpr std::size_t MaxSettingsBytes = 4 << 20;

const Json* Member(const Json* object, const char* key) {
  if (object == nullptr || !object->is_object()) return nullptr;
  const auto found = object->find(key);
  return found == object->end() ? nullptr : &*found;
}

std::string Text(const Json* object, const char* key) {
  const Json* value = Member(object, key);
  return value != nullptr && value->is_string() ? value->get<std::string>() : "";
}

// The second entry of a [label, id] pair, as Orca names profiles and speech servers.
std::string Id(const Json* pair, const std::string& fallback) {
  if (pair == nullptr || !pair->is_array() || pair->size() < 2 || !(*pair)[1].is_string())
    return fallback;
  return (*pair)[1].get<std::string>();
}

// Orca's conversion of one of its values to speech-dispatcher's -100..100: clamped to Orca's
// range, scaled, and truncated toward zero as Python's int() does.
int Converted(const Json* value, double orcaDefault, double scale, double highest, double offset) {
  const double orca = value != nullptr && value->is_number() ? value->get<double>() : orcaDefault;
  return static_cast<int>(scale * std::clamp(orca, 0.0, highest) - offset);
}

struct Language {
  std::string language;
  std::string dialect;
};

// As Orca splits the locale Python reports: "de_DE.UTF-8" is de and DE; "C" and "POSIX" name no
// language, and Python takes "C.UTF-8" for en_US.
Language FromLocale(std::string name) {
  name = name.substr(0, name.find('@'));
  const std::string lower = AsciiLowercase(name);
  if (lower == "c.utf8" || lower == "c.utf-8") name = "en_US";
  name = name.substr(0, name.find('.'));
  if (name.empty() || name == "C" || name == "POSIX") return {};
  const auto first = name.find('_');
  if (first == std::string::npos) return {name, ""};
  if (name.find('_', first + 1) != std::string::npos) return {name.substr(0, first), ""};
  return {name.substr(0, first), name.substr(first + 1)};
}

}  // namespace

std::filesystem::path OrcaSettingsFile(const char* xdgDataHome, const char* home) {
  const std::string base = DataHomeFolder(xdgDataHome, home);
  if (base.empty()) return {};
  return std::filesystem::path(base) / "orca" / "user-settings.conf";
}

std::string OrcaLocale() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] == '\0') continue;
    const std::string name = value;
    return std::string(variable) == "LANGUAGE" ? name.substr(0, name.find(':')) : name;
  }
  return "";
}

std::optional<VoiceSettings> OrcaVoiceSettings(const std::string& text, const std::string& locale) {
  const Json root = Json::parse(text, nullptr, false);
  const Json* general = Member(&root, "general");
  if (general == nullptr || !general->is_object()) return std::nullopt;
  // Orca starts in the profile its general settings name; each setting of that profile
  // replaces general's whole.
  const Json* profile =
      Member(Member(&root, "profiles"), Id(Member(general, "startingProfile"), "default").c_str());
  const auto setting = [&](const char* key) {
    const Json* value = Member(profile, key);
    return value != nullptr ? value : Member(general, key);
  };
  const Json* voice = Member(setting("voices"), "default");
  const std::string server = Id(setting("speechServerInfo"), "default");

  VoiceSettings settings;
  if (server != "default") settings.outputModule = server;
  // Orca's scales and defaults: rate 0..99 (50), average pitch 0..9 (5), gain 0..9 (10, which
  // its clamp makes 9).
  settings.rate = Converted(Member(voice, "rate"), 50, 2, 99, 98);
  settings.pitch = Converted(Member(voice, "average-pitch"), 5, 20, 9, 90);
  settings.volume = Converted(Member(voice, "gain"), 10, 15, 9, 35);
  const Json* family = Member(voice, "family");
  Language language{Text(family, "lang"), Text(family, "dialect")};
  if (language.language.empty()) language = FromLocale(locale);
  if (!language.language.empty()) {
    settings.language = language.language;
    if (!language.dialect.empty()) *settings.language += "-" + language.dialect;
  }
  // Orca's own entry for the server's default voice names no voice of the daemon's.
  const std::string name = Text(family, "name");
  if (!name.empty() && name != server + " default voice") settings.synthesisVoice = name;
  return settings;
}

Result<VoiceSettings> ReadOrcaVoiceSettings(const std::filesystem::path& file,
                                            const std::string& locale) {
  if (file.empty()) return VoiceSettings{};
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) return VoiceSettings{};
  const Result<std::string> text = ReadWholeFile(file, MaxSettingsBytes);
  if (!text) {
    const bool other = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    return Failure{other ? "is not a file" : "cannot be read or is too large"};
  }
  std::optional<VoiceSettings> settings = OrcaVoiceSettings(*text, locale);
  if (!settings) return Failure{"is damaged"};
  return *settings;
}

VoiceSettings ReadOrcaVoiceSettings() {
  const std::filesystem::path file =
      OrcaSettingsFile(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  const Result<VoiceSettings> settings = ReadOrcaVoiceSettings(file, OrcaLocale());
  if (!settings) {
    std::fprintf(stderr,
                 "tripfield: Orca's settings %s %s; speaking in speech-dispatcher's voice\n",
                 file.c_str(), settings.reason().c_str());
  }
  return settings.value_or(VoiceSettings{});
}

}  // namespace tripfield
