/*
 * Replaces a file by writing a temporary, flushing it and renaming it over the target, and sweeps
 * up temporaries left by dead processes. Both halves share one naming rule: TemporaryFor ends the
 * name in ".tmp" plus the process id, and TemporaryWriter reads that id back so StillRuns can
 * judge whether the writer is alive. Errors are reported as text built from errno.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {
namespace {

// Reads errno, so it must run before any cleanup call that could overwrite it; that is why the
// callers keep its result, false, and only then close and unlink.
bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

// Makes the rename itself durable; a folder that cannot be opened (some file systems) is not an
// error, the data file is already on disk.
void SyncFolder(const std::string& folder) {
#ifndef __EMSCRIPTEN__
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
#else
  (void)folder;
#endif
}

// The writer's process id in a temporary's name ("x.json.tmp1234"), or -1 when it is not one.
long TemporaryWriter(const std::string& name) {
  size_t at = name.rfind(".tmp");
  // Needs a name before ".tmp" and 1 to 18 digits after it, a length that cannot overflow a 64-bit
  // long. "x.json.tmp1234" has at = 6 and gives 1234.
  if (at == std::string::npos || at == 0 || at + 4 == name.size() || name.size() - at > 4 + 18) return -1;
  long pid = 0;
  for (size_t i = at + 4; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

bool StillRuns(long pid) {
#ifndef __EMSCRIPTEN__
  // Counting our own id as finished means a sweep must not overlap a write in this process. Ids of
  // 0 or less would make kill address process groups.
  if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;  // our own writes are done
  if (pid > static_cast<long>(INT32_MAX)) return false;
  // Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but
  // belongs to another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#else
  (void)pid;
  return false;  // one program per page
#endif
}

}  // namespace

std::string TemporaryFor(const std::string& path) {
  // The process id keeps two programs on the same folder (a test and the game) apart.
  return path + ".tmp" + std::to_string(::getpid());
}

int RemoveStaleTemporaries(const std::string& folder, bool recursive) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return 0;
  // Collected first and removed after the walk, so the folder does not change under the iterator.
  std::vector<fs::path> stale;
  auto consider = [&](const fs::directory_entry& e) {
    std::error_code fe;
    if (!e.is_regular_file(fe)) return;
    long pid = TemporaryWriter(e.path().filename().string());
    if (pid >= 0 && !StillRuns(pid)) stale.push_back(e.path());
  };
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      consider(*it);
  } else {
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
      consider(*it);
  }
  int removed = 0;
  for (const fs::path& p : stale)
    if (fs::remove(p, ec)) ++removed;
  return removed;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
  return WriteFileAtomically(path, TemporaryFor(path), std::filesystem::path(path).parent_path().string(), text, error);
}

bool WriteFileAtomically(const std::string& path, const std::string& temp, const std::string& folder,
                         const std::string& text, std::string* error) {
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create " + temp);
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    // A signal arrived before anything was written, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      bool ok = Fail(error, "cannot write " + temp);
      ::close(fd);
      ::unlink(temp.c_str());
      return ok;
    }
    // One write may take only part: if 4096 of 10000 bytes go out, the loop continues with the
    // remaining 5904.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Must come before the rename, or a power loss could leave the new name pointing at data that
  // never reached the disk.
  if (::fsync(fd) != 0) {
    bool ok = Fail(error, "cannot flush " + temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return ok;
  }
  if (::close(fd) != 0) {
    bool ok = Fail(error, "cannot close " + temp);
    ::unlink(temp.c_str());
    return ok;
  }
  // Rename replaces the target in one step only within one file system, hence a temporary beside
  // it.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    bool ok = Fail(error, "cannot replace " + path);
    ::unlink(temp.c_str());
    return ok;
  }
  SyncFolder(folder);
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  // Only a read error counts as failure: an empty file gives an empty text and true. On false,
  // `text` keeps its old value.
  if (in.bad()) return false;
  text = s.str();
  return true;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool MakeFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Asks for the final state because create_directories also returns false when the folder already
  // exists.
  return std::filesystem::is_directory(path, ec);
}

}  // namespace engine
