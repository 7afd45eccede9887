/*
 * Runs a program with the given bytes on its standard input and captures its output and how it
 * ended. run_process makes three close-on-exec pipes, spawns the child with its standard streams
 * duplicated onto the pipe ends, and closes the child's ends in the parent. exchange then writes
 * the input and reads both outputs until both reach end of file, and only after that does waitpid
 * collect the status.
 */
#include "tests/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

// Feeds the input and drains both outputs together, so that neither side can block on
// a full pipe whatever the sizes.
void exchange(int input_fd, int output_fd, int error_fd, const std::string& input,
              process_result& result) {
  std::size_t written = 0;
  // With no input, the write end closes at once so the child sees end of file immediately.
  if (input.empty()) {
    close(input_fd);
    input_fd = -1;
  }
  char buffer[4096];
  while (output_fd >= 0 || error_fd >= 0) {
    // poll ignores entries whose descriptor is negative, so closed streams can stay in the array
    // as -1.
    pollfd fds[3] = {{input_fd, POLLOUT, 0}, {output_fd, POLLIN, 0}, {error_fd, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    if (input_fd >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t n = write(input_fd, input.data() + written, input.size() - written);
      if (n > 0) {
        written += static_cast<std::size_t>(n);
      }
      // A failed write, such as a broken pipe once the child stops reading, ends feeding rather
      // than the whole exchange.
      if (n < 0 || written == input.size()) {
        close(input_fd);
        input_fd = -1;
      }
    }
    int* readers[2] = {&output_fd, &error_fd};
    std::string* sinks[2] = {&result.standard_output, &result.standard_error};
    for (int i = 0; i < 2; ++i) {
      if (*readers[i] >= 0 && (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        const ssize_t n = read(*readers[i], buffer, sizeof buffer);
        if (n > 0) {
          sinks[i]->append(buffer, static_cast<std::size_t>(n));
        } else {
          close(*readers[i]);
          *readers[i] = -1;
        }
      }
    }
  }
  if (input_fd >= 0) {
    close(input_fd);
  }
}

}  // namespace

process_result run_process(const std::string& program, const std::string& input) {
  process_result result;
  int input_pipe[2];
  int output_pipe[2];
  int error_pipe[2];
  if (pipe2(input_pipe, O_CLOEXEC) != 0 || pipe2(output_pipe, O_CLOEXEC) != 0 ||
      pipe2(error_pipe, O_CLOEXEC) != 0) {
    result.standard_error = "pipe: " + std::string(std::strerror(errno));
    return result;
  }
  // A child that exits before reading all its input must not kill the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input_pipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, error_pipe[1], STDERR_FILENO);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const int spawn_error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends, or the output pipes would never report end of file.
  close(input_pipe[0]);
  close(output_pipe[1]);
  close(error_pipe[1]);
  if (spawn_error != 0) {
    close(input_pipe[1]);
    close(output_pipe[0]);
    close(error_pipe[0]);
    result.standard_error = "spawn: " + std::string(std::strerror(spawn_error));
    return result;
  }

  exchange(input_pipe[1], output_pipe[0], error_pipe[0], input, result);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A status that is neither an exit nor a signal leaves exit_status at -1 and signal at 0.
  if (WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}
