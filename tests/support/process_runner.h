// Runs a program as a user would: arguments, standard input, and what it
// writes to standard output and standard error, and its exit status.
#pragma once

#if defined(_WIN32)
// Windows: the same through CreateProcessW, with UTF-8 arguments.
#include <optional>
#include <string>
#include <vector>

#include "io/native_path.h"
#include "windows_process.h"

namespace trimlet_test {

struct ProcessResult {
  int status = -1;  // exit code
  std::string out;
  std::string err;
};

struct ProcessLimits {};

inline ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input = "",
                                const ProcessLimits& = {}) {
  std::vector<std::wstring> wide;
  for (const std::string& argument : argv) wide.push_back(lib::widePath(argument));
  WindowsProcessResult run = runWindowsProcess(wide, input);
  return ProcessResult{static_cast<int>(run.status), std::move(run.out), std::move(run.err)};
}

}  // namespace trimlet_test
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace trimlet_test {

struct ProcessResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

struct ProcessLimits {
  // The largest file the program may write, in bytes (RLIMIT_FSIZE): a
  // full disk for a program that ignores SIGXFSZ, whoever runs the test.
  std::optional<rlim_t> fileSizeBytes;
};

namespace detail {

// Forks a child whose standard streams are the given descriptors (every
// other one given is closed), applies the limits and runs the program.
inline pid_t spawn(const std::vector<std::string>& argv, int in, int out, int err, const std::vector<int>& toClose,
                   const ProcessLimits& limits) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    for (int fd : toClose) close(fd);
    if (limits.fileSizeBytes) {
      const rlimit limit{*limits.fileSizeBytes, *limits.fileSizeBytes};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

}  // namespace detail

// Waits for a child and gives its exit status, or 128 + the signal that
// ended it.
inline int waitForProcess(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Starts a program in the background with its standard streams on
// /dev/null; the caller waits for it (or kills it) by its id.
inline pid_t startProcess(const std::vector<std::string>& argv, const ProcessLimits& limits = {}) {
  const int null = open("/dev/null", O_RDWR);
  if (null < 0) throw std::runtime_error("cannot open /dev/null");
  const pid_t pid = detail::spawn(argv, null, null, null, {null}, limits);
  close(null);
  return pid;
}

inline ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input = "",
                                const ProcessLimits& limits = {}) {
  // A program that ends before reading all its input must not end the test.
  signal(SIGPIPE, SIG_IGN);
  int inPipe[2], outPipe[2], errPipe[2];
  if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) throw std::runtime_error("pipe failed");
  const std::vector<int> all = {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]};
  const pid_t pid = detail::spawn(argv, inPipe[0], outPipe[1], errPipe[1], all, limits);
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);

  ProcessResult result;
  std::size_t written = 0;
  fcntl(inPipe[1], F_SETFL, O_NONBLOCK);
  if (input.empty()) {
    close(inPipe[1]);
    inPipe[1] = -1;
  }
  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    pollfd fds[3] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}, {inPipe[1], POLLOUT, 0}};
    poll(fds, inPipe[1] >= 0 ? 3 : 2, -1);
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(got));
      } else {
        (i == 0 ? outOpen : errOpen) = false;
      }
    }
    if (inPipe[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t put = write(inPipe[1], input.data() + written, input.size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
      if (put < 0 || written == input.size()) {
        close(inPipe[1]);
        inPipe[1] = -1;
      }
    }
  }
  if (inPipe[1] >= 0) close(inPipe[1]);
  close(outPipe[0]);
  close(errPipe[0]);
  result.status = waitForProcess(pid);
  return result;
}

}  // namespace trimlet_test
#endif
