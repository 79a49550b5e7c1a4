#pragma once
// The data folder a run writes into, checked before anything is written: it
// must exist (it is made when missing) and take new files, and only one game
// may use it at a time (two would overwrite each other's saves).
#include <string>

class DataFolder {
 public:
  explicit DataFolder(std::string path) : mPath(std::move(path)) {}
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // Makes the folder when missing and proves that a file can be created in it
  // (and removed again). false with the reason, as the system gives it.
  bool MakeWritable(std::string& reason) const;

  // Takes the folder's lock ("cashpress.lock") for the life of this object,
  // which the game keeps for the life of its process; the kernel lets go of it
  // when the process ends, however it ends. false when another process holds
  // it (reason names its process id when known) or the lock file cannot be opened.
  bool Lock(std::string& reason);

  const std::string& Path() const { return mPath; }

  static constexpr const char* LOCK_FILE = "cashpress.lock";

 private:
  std::string mPath;
  int mLockFd = -1;
};
