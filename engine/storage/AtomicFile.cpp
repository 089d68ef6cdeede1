/*
 * Small file helpers that report failure by return value. WriteFileAtomically writes a temporary
 * file, flushes it and renames it over the target, so a reader sees the old text or the new one,
 * never a part.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Always returns false. Call it before close or unlink, which may change errno.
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

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
  std::filesystem::path target(path);
  std::string folder = target.parent_path().string();
  // The process id keeps two programs on the same folder (a test and the game) apart.
  std::string temp = path + ".tmp" + std::to_string(::getpid());
  // The temporary file sits beside the target because rename cannot cross file systems. Truncation
  // clears a leftover of the same name.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create " + temp);
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    // Interrupted by a signal before anything was written, so try again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      bool ok = Fail(error, "cannot write " + temp);
      ::close(fd);
      ::unlink(temp.c_str());
      return ok;
    }
    // write may take only part of the text; go on with the rest.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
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
  // An empty file passes this check and gives an empty text. On failure text keeps its old value.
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
  // Asks for the end state, since create_directories also returns false when the folder already
  // exists.
  return std::filesystem::is_directory(path, ec);
}

}  // namespace engine
