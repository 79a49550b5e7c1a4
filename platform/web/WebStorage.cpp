#include "platform/web/WebStorage.h"

#include <emscripten.h>
#include <sqlite3.h>

namespace {

// Runs inside the commit, before the data is written; the page's sync waits
// for the end of the frame, when the commit is on the file.
int OnCommit(void*) {
  EM_ASM({ if (Module.cashpressScheduleSync) Module.cashpressScheduleSync(); });
  return 0;  // never vetoes the commit
}

int InstallCommitHook(sqlite3* db, const char**, const struct sqlite3_api_routines*) {
  sqlite3_commit_hook(db, &OnCommit, nullptr);
  return SQLITE_OK;
}

// Every connection the game opens gets the hook, without the store knowing.
[[maybe_unused]] const bool HOOKED = [] {
  return sqlite3_auto_extension(reinterpret_cast<void (*)()>(&InstallCommitHook)) == SQLITE_OK;
}();

}  // namespace

namespace engine::WebStorage {

void Started() {
  EM_ASM({ if (Module.cashpressStarted) Module.cashpressStarted(); });
}

void Finished(const std::string& reportFile) {
  EM_ASM({ if (Module.cashpressFinished) Module.cashpressFinished(UTF8ToString($0)); }, reportFile.c_str());
}

void Failed(const std::string& reason) {
  EM_ASM({ if (Module.cashpressFailed) Module.cashpressFailed(UTF8ToString($0)); }, reason.c_str());
}

}  // namespace engine::WebStorage
