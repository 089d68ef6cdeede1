/*
 * Runs the game as a child process and exchanges lines with it over two pipes, one to its standard
 * input and one from its standard output. Answers carry no tag and are matched to commands by
 * order alone, so after a Post the next SendLine returns the posted command's answer. Bytes read
 * past a newline stay in buffer_ for the following call. A pid_ of -1 means there is no child left
 * to wait for.
 */
#include "tests/support/DrivenGame.h"

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

std::string GameBinary() { return PARKING_GAME_BINARY; }

DrivenGame::DrivenGame(const std::vector<std::string>& args) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0 && !std::getenv("PARKING_TEST_STDERR")) dup2(devnull, 2);
    close(toChild[1]);
    close(fromChild[0]);
    std::vector<std::string> all = {GameBinary(), "--headless", "--drive"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached when execv fails; _exit skips the exit handlers and stream buffers copied from the
    // test process.
    _exit(127);
  }
  // If the parent kept the write end of the child's output, read would not report the end of that
  // pipe after the child exits.
  close(toChild[0]);
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  // This holds for the whole test process: writing to an ended game gives an error instead of
  // killing the tests.
  signal(SIGPIPE, SIG_IGN);
}

DrivenGame::~DrivenGame() {
  if (pid_ > 0) {
    Close();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
}

std::string DrivenGame::SendLine(const std::string& line) {
  std::string l = line + "\n";
  if (in_ < 0 || write(in_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return "";
  for (;;) {
    size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      std::string answer = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return answer;
    }
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 120000) <= 0) return "";  // a hung program fails the test instead of hanging it
    char buf[65536];
    ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return "";
    buffer_.append(buf, static_cast<size_t>(n));
  }
}

engine::Json DrivenGame::Send(const engine::Json& command) {
  std::string reply = SendLine(command.dump());
  engine::Json j = engine::Json::parse(reply, nullptr, false);
  if (j.is_discarded()) return engine::Json{{"ok", false}, {"error", "no answer from the game: \"" + reply + "\""}};
  return j;
}

bool DrivenGame::Post(const engine::Json& command) {
  std::string l = command.dump() + "\n";
  return in_ >= 0 && write(in_, l.data(), l.size()) == static_cast<ssize_t>(l.size());
}

bool DrivenGame::AnswerWaiting(int ms) {
  // An answer may already sit in buffer_, where poll on the pipe would not see it.
  if (buffer_.find('\n') != std::string::npos) return true;
  if (out_ < 0) return true;
  pollfd p{out_, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

int DrivenGame::Kill() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
  in_ = out_ = -1;
  buffer_.clear();
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int DrivenGame::Close() {
  if (pid_ <= 0) return -1;  // killed or closed before: never wait for some other child
  if (in_ >= 0) {
    close(in_);
    in_ = -1;
  }
  int status = 0;
  // Checks 600 times with 50 ms between, about 30 s; on a timeout pid_ stays set, so the
  // destructor can still kill the child.
  for (int i = 0; i < 600; ++i) {
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      if (out_ >= 0) close(out_);
      out_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    usleep(50000);
  }
  return -1;
}

}  // namespace testsupport
