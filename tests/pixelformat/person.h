// A person at the screen: person.sh in a child process, answering a dialog while the test's own thread
// waits inside it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class Person {
public:
    // Starts person.sh with these arguments (see the script for what they mean).
    explicit Person(const std::vector<std::string> &arguments);
    ~Person();
    Person(const Person &) = delete;
    Person &operator=(const Person &) = delete;

    // Lets a person started with --wait-for-go act.
    void go();
    // Waits, at most 30 s on an idle machine, for the person to finish; returns the exit code (-1 when killed).
    int finish();
    // What the person reported on stdout; complete once finish() has returned.
    const std::string &report() const { return report_; }

private:
    pid_t pid_ = -1;
    int toPerson_ = -1, fromPerson_ = -1;
    std::string report_;
};

// Ends the test process with a message if it is still running after the given time (on an idle machine;
// longer under load): a dialog nobody dismissed would otherwise keep the test waiting until ctest kills it,
// without a word.
class Watchdog {
public:
    explicit Watchdog(unsigned seconds);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;
};
