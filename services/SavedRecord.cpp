/*
 * Keeps a copy of a saved text that did not read cleanly, before Load writes the mended record
 * over it. The copy goes into the store first and is flushed, then into a file if a data folder is
 * set, so a failed file write leaves the stored copy in place. One error line names both places.
 */
#include "services/SavedRecord.h"

#include <spdlog/spdlog.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "save/JsonConverter.h"

namespace {

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

}  // namespace

std::string SavedRecord::KeepDamagedText(std::string_view key, const std::string& text,
                                         const std::vector<std::string>& problems) {
  engine::KeyValueStore& store = engine::KeyValueStore::Instance();
  const std::string stamp = Timestamp();
  const std::string prefix = std::string(key) + ".damaged.";
  // Two damaged loads within one second must not overwrite each other.
  std::string backup = prefix + stamp;
  // The first backup has no number; a second in the same second ends in "-2", a third in "-3".
  for (int n = 2; store.HasKey(backup); ++n) backup = prefix + stamp + "-" + std::to_string(n);
  store.SetString(backup, text);
  store.Save();

  std::string fileNote;
  const std::string& folder = JsonConverter::GetDataFolder();
  if (!folder.empty()) {
    namespace fs = std::filesystem;
    const std::string filePrefix = std::string(key) + ".damaged-" + stamp;
    fs::path file = fs::path(folder) / (filePrefix + ".json");
    std::error_code ec;
    // With an error code, exists returns false on failure instead of throwing, which also ends the
    // loop.
    for (int n = 2; fs::exists(file, ec); ++n)
      file = fs::path(folder) / (filePrefix + "-" + std::to_string(n) + ".json");
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // Tested after close, so a failed open, write or final flush shows up here.
    fileNote = out ? " and in '" + file.string() + "'" : " (writing '" + file.string() + "' failed)";
  }
  std::string what;
  for (const std::string& p : problems) what += (what.empty() ? "" : "; ") + p;
  spdlog::error("SavedRecord : the saved record '{}' {}; the damaged text is kept under the key '{}'{}", key, what,
                backup, fileNote);
  return backup;
}
