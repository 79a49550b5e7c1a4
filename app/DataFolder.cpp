#include "app/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

DataFolder::~DataFolder() {
  if (mLockFd >= 0) ::close(mLockFd);
}

bool DataFolder::MakeWritable(std::string& reason) const {
  std::error_code ec;
  fs::create_directories(mPath, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  if (!fs::is_directory(mPath, ec)) {
    reason = "it is not a folder";
    return false;
  }
  // The permission bits do not tell (a read-only mount, root, access lists):
  // only a file that is really made proves it.
  const std::string probe = (fs::path(mPath) / (".write-test-" + std::to_string(::getpid()))).string();
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  const bool wrote = ::write(fd, "x", 1) == 1;
  const int writeErrno = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  if (!wrote) {
    reason = std::strerror(writeErrno);  // a full disk takes the name but not the bytes
    return false;
  }
  return true;
}

bool DataFolder::Lock(std::string& reason) {
  const std::string path = (fs::path(mPath) / LOCK_FILE).string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason = std::string("cannot open ") + LOCK_FILE + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      char buf[32] = {};
      const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
      const std::string pid = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
      const bool digits = !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos;
      reason = "another cashpress is using it" + (digits ? " (process " + pid + ")" : std::string());
    } else {
      reason = std::string("cannot lock ") + LOCK_FILE + ": " + std::strerror(err);
    }
    ::close(fd);
    return false;
  }
  // The holder's process id, for the message the next one prints.
  const std::string pid = std::to_string(::getpid());
  if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // Only the message would lack the id; the lock holds all the same.
  }
  mLockFd = fd;
  return true;
}
