/*
 * Runs the game binary as a child process with its output sent to temporary files, and picks the
 * report out of them once the child has ended or been killed. With files instead of pipes, the
 * child cannot block on a full pipe while the parent only polls for its exit. Separate helpers
 * read a folder's files into memory and build per-process recording paths.
 */
#include "tests/e2e/bot/Replays.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/DrivenGame.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

std::vector<std::string> ReplayOutcome::ErrorLines() const {
  std::vector<std::string> out;
  std::istringstream in(errorOutput);
  // Searching backwards from position 0 matches a tag only at the start of the line.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[error]", 0) == 0 || line.rfind("[exception]", 0) == 0) out.push_back(line);
  return out;
}

ReplayOutcome Replay(const std::string& file, const std::string& dataDir, const std::vector<std::string>& extra,
                     double timeoutSeconds) {
  ReplayOutcome r;
  std::error_code ec;
  fs::path outDir = fs::temp_directory_path(ec) / ("parking-replay-out-" + std::to_string(getpid()));
  fs::create_directories(outDir, ec);
  static int serial = 0;
  std::string tag = std::to_string(++serial);
  fs::path out = outDir / ("out-" + tag), err = outDir / ("err-" + tag);
  pid_t pid = fork();
  if (pid == 0) {
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    // _exit skips the exit handlers and stream buffers copied from the parent; 126 here and 127
    // after a failed execv reach the caller as ordinary statuses.
    if (o < 0 || e < 0 || in < 0) _exit(126);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    std::vector<std::string> all = {testsupport::GameBinary(), "--replay", file};
    if (!dataDir.empty()) all.insert(all.end(), {"--data-dir", dataDir});
    all.insert(all.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, which must stay unchanged until execv.
    for (auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) return r;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  int status = 0;
  for (;;) {
    pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) {
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child so no zombie stays; r.status keeps its -1, and output written so
      // far is still read.
      waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::string text = ReadAll(out);
  r.errorOutput = ReadAll(err);
  fs::remove_all(outDir, ec);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // With exceptions off, a line that is not JSON yields a non-object and is skipped.
    engine::Json j = engine::Json::parse(line, nullptr, false);
    if (j.is_object() && j.contains("replay")) {
      r.report = j;
      break;
    }
  }
  return r;
}

std::map<std::string, std::string> FolderFiles(const std::string& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  // A folder that cannot be opened gives an empty map.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files[it->path().filename().string()] = ReadAll(it->path());
  return files;
}

// In process 4321, "soak" gives parking-soak-4321.replay.jsonl; repeating a name there repeats the
// path.
std::string RecordingPath(const std::string& name) {
  std::error_code ec;
  return (fs::temp_directory_path(ec) / ("parking-" + name + "-" + std::to_string(getpid()) + ".replay.jsonl"))
      .string();
}

}  // namespace e2e
