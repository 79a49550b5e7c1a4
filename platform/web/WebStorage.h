#pragma once
// The browser build's data folder is IndexedDB (emscripten's IDBFS mounted at
// the page's data folder, loaded before main runs, see cashpress_pre.js).
// Every committed SQLite transaction asks the page to write the folder back to
// IndexedDB once the current frame is done, so progress survives a reload or
// a closed tab.
#include <string>

namespace engine::WebStorage {

// The game is running: the page hides its loading screen.
void Started();
// The run has ended (an autoplayed page): the page writes the data folder
// back, then prints the report from `reportFile` and says it is done.
void Finished(const std::string& reportFile);
// The game could not start; the page shows why.
void Failed(const std::string& reason);

}  // namespace engine::WebStorage
