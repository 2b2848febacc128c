/*
 * Wraps one non-blocking IPv4 socket so that time is spent only in poll, while reads and writes
 * take what is possible now. A caller waits for readiness, then reads or writes, and repeats for
 * the bytes a write did not take. The handle is the whole state, and -1 means no connection.
 */
#include "LoopbackConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackConnection::~LoopbackConnection()
{
    close();
}

bool LoopbackConnection::connect (int port, int timeoutMs)
{
    // Closes an earlier connection first; overwriting its handle would leak the descriptor.
    close();

    handle = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return false;

    // Requests are small and answered one at a time: send them at once.
    const int one = 1;
    ::setsockopt (handle, IPPROTO_TCP, TCP_NODELAY, &one, sizeof (one));

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((uint16_t) port);
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);

    if (::connect (handle, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0)
        return true;

    // A non-blocking connect usually reports EINPROGRESS. The socket becomes writable when the
    // attempt ends, whether it worked or not, so SO_ERROR has to tell: 0 is connected,
    // ECONNREFUSED means nobody listens on the port.
    if (errno == EINPROGRESS && waitFor (POLLOUT, timeoutMs) == Wait::ready)
    {
        int error = 0;
        socklen_t length = sizeof (error);
        if (::getsockopt (handle, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            return true;
    }

    close();
    return false;
}

LoopbackConnection::Wait LoopbackConnection::waitUntilReadable (int timeoutMs)
{
    return waitFor (POLLIN, timeoutMs);
}

LoopbackConnection::Wait LoopbackConnection::waitUntilWritable (int timeoutMs)
{
    return waitFor (POLLOUT, timeoutMs);
}

LoopbackConnection::Wait LoopbackConnection::waitFor (short events, int timeoutMs)
{
    if (handle < 0)
        return Wait::failed;

    pollfd entry { handle, events, 0 };
    for (;;)
    {
        // A negative timeout would make poll wait without limit; clamped to 0 it only looks. EINTR
        // is a signal, not a failure, and loops back here.
        const int n = ::poll (&entry, 1, juce::jmax (0, timeoutMs));
        if (n > 0)
        {
            // A closed or reset peer makes the socket readable: the read that
            // follows tells which. For writing, a hang-up is a broken connection.
            if ((entry.revents & events) != 0)
                return Wait::ready;
            return Wait::failed;
        }
        if (n == 0)
            return Wait::timedOut;
        if (errno != EINTR)
            return Wait::failed;
    }
}

int LoopbackConnection::read (void* dest, int maxBytes)
{
    if (handle < 0)
        return -1;

    for (;;)
    {
        // Wait until readable before calling: with nothing to read, recv fails with EAGAIN, which
        // comes back as -1 just like a broken connection.
        const auto n = ::recv (handle, dest, (size_t) maxBytes, MSG_DONTWAIT);
        if (n >= 0)
            return (int) n;
        if (errno != EINTR)
            return -1;
    }
}

int LoopbackConnection::write (const void* source, int numBytes)
{
    if (handle < 0)
        return -1;

    for (;;)
    {
        const auto n = ::send (handle, source, (size_t) numBytes, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0)
            return (int) n;
        // A full send buffer is no error: 0 tells the caller to wait until writable and offer the
        // bytes again.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

bool LoopbackConnection::hasUnreadBytes()
{
    if (handle < 0)
        return false;

    char probe = 0;
    // Peeking leaves the byte for the next read. A closed peer (0) and an error (-1) both count as
    // nothing unread.
    return ::recv (handle, &probe, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

void LoopbackConnection::close()
{
    if (handle >= 0)
    {
        ::close (handle);
        // Makes a second close do nothing, such as the destructor's after an explicit one.
        handle = -1;
    }
}
