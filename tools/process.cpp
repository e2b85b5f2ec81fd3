// crossings' process plumbing: output errors, the interrupt handler.
#include "tools/process.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

volatile std::sig_atomic_t progressShown = 0;

// Output goes through stdio's buffer; a failed write shows up in the stream's error flag.
void CheckOutput() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
  const int error = errno;
  if (error != EPIPE)
    std::fprintf(stderr, "crossings: cannot write the output: %s\n", std::strerror(error));
  std::exit(exitOutputLost);
}

namespace {

extern "C" void Interrupted(int signal) {
  if (progressShown != 0) {
    const char wipe[] = "\r\033[K";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, wipe, sizeof wipe - 1);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void CatchInterrupt() {
  struct sigaction current = {};
  sigaction(SIGINT, nullptr, &current);
  if (current.sa_handler == SIG_IGN)  // started in the background by a shell: stay immune
    return;
  struct sigaction action = {};
  action.sa_handler = Interrupted;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}
