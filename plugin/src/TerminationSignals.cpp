#include "TerminationSignals.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// A signal handler may do almost nothing: it writes one byte that wakes the
// message loop, which then asks the application to quit.
int wakePipe[2] = { -1, -1 };

void onSignal (int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write (wakePipe[1], &byte, 1);
}
} // namespace

void quitOnTerminationSignals()
{
    if (wakePipe[0] >= 0 || ::pipe2 (wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    juce::LinuxEventLoop::registerFdCallback (wakePipe[0], [] (int fd) {
        char bytes[16];
        while (::read (fd, bytes, sizeof (bytes)) > 0)
        {
        }
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction (SIGTERM, &action, nullptr);
    ::sigaction (SIGINT, &action, nullptr);
}
