/*
 * Runs a script as a child process joined to the test by two pipes, and sets an alarm that ends a
 * stuck test. The constructor starts the child, go() sends it a newline, and finish() reaps it
 * before collecting its output. A pid_ of -1 means there is no child to wait for, because the
 * start failed or finish() has run; otherwise the destructor kills and reaps it.
 */
#include "person.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "time_limit.h"

extern char **environ;

Person::Person(const std::vector<std::string> &arguments) {
    signal(SIGPIPE, SIG_IGN);  // a person who already left must not end the test
    int input[2], output[2];
    // The child keeps only the dup2 copies, which lose the close-on-exec flag; an inherited
    // input[1] would keep its stdin from ever reaching end of file.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    std::vector<std::string> command{PERSON_SCRIPT};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (auto &word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, PERSON_SCRIPT, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    toPerson_ = input[1];
    fromPerson_ = output[0];
}

Person::~Person() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (toPerson_ >= 0) close(toPerson_);
    if (fromPerson_ >= 0) close(fromPerson_);
}

// A person who has gone already hears nothing; finish() tells why they went.
void Person::go() {
    if (toPerson_ < 0) return;
    const ssize_t sent = write(toPerson_, "\n", 1);
    static_cast<void>(sent);
}

int Person::finish() {
    if (pid_ <= 0) return -1;
    int status = 0;
    const auto giveUp = giveUpAfter(std::chrono::seconds(30));
    pid_t done = 0;
    // waitpid gives 0 while the child runs, so done is still 0 afterwards only when time ran out.
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    // The reaped pid may be reused, so the destructor must not signal it.
    pid_ = -1;
    char buffer[512];
    pollfd fd{fromPerson_, POLLIN, 0};
    // The zero timeout keeps a leftover process that still holds the pipe open from blocking this
    // loop.
    while (poll(&fd, 1, 0) > 0) {
        const ssize_t got = read(fromPerson_, buffer, sizeof buffer);
        if (got <= 0) break;
        report_.append(buffer, static_cast<std::size_t>(got));
    }
    return done != 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {
// Only write and _exit are used, as both may be called in a signal handler.
void onWatchdog(int) {
    const char message[] = "watchdog: the test is stuck (a dialog nobody dismissed?); giving up\n";
    const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    static_cast<void>(written);
    _exit(1);
}
}  // namespace

Watchdog::Watchdog(unsigned seconds) {
    // The handler goes in before the alarm, as SIGALRM's default action ends the process without
    // the message. A process has one alarm, so a second Watchdog replaces the first one's.
    signal(SIGALRM, onWatchdog);
    alarm(scaledSeconds(seconds));
}

Watchdog::~Watchdog() { alarm(0); }
