/*
 * Plays scripted TCP conversations on the loopback address, with one thread accepting connections
 * and one more for each connection. The accept loop gives a connection the script of the same
 * index, and its thread walks through the steps, then goes on recording until the other side
 * closes. One mutex guards the connection list and the records in it, and a condition variable
 * announces each change to the waiting tests. Threads look at the stopping flag between short
 * polls, so destruction can join them.
 */
#include "scripted_peer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

PeerStep receive (size_t numBytes)             { return { PeerStep::Kind::receive, {}, numBytes, 0 }; }
// Only the length is used; a test that cares about the content compares received() itself.
PeerStep receive (const std::string& expected) { return receive (expected.size()); }
PeerStep send (std::string bytes)              { return { PeerStep::Kind::send, std::move (bytes), 0, 0 }; }
PeerStep pause (int ms)                        { return { PeerStep::Kind::pause, {}, 0, ms }; }
PeerStep closeConnection()                     { return { PeerStep::Kind::close, {}, 0, 0 }; }
PeerStep resetConnection()                     { return { PeerStep::Kind::reset, {}, 0, 0 }; }
PeerStep stall()                               { return { PeerStep::Kind::stall, {}, 0, 0 }; }

namespace
{
// Port 0 leaves the choice to the system; boundPort() then reads back which one it took.
sockaddr_in loopback (int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((uint16_t) port);
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    return address;
}

int boundPort (int handle)
{
    sockaddr_in address {};
    socklen_t length = sizeof (address);
    ::getsockname (handle, reinterpret_cast<sockaddr*> (&address), &length);
    return ntohs (address.sin_port);
}

// Longest time a poll blocks before the stopping flag is looked at again.
constexpr int sliceMs = 20;
// Limit for a receive step that waits for a given number of bytes; the open-ended recording after
// a script has none.
constexpr int receiveGuardMs = 10000;
} // namespace

int unusedPort()
{
    // The socket is bound to get a free port number but never listens, and is closed before the
    // number is returned.
    const int handle = ::socket (AF_INET, SOCK_STREAM, 0);
    auto address = loopback (0);
    ::bind (handle, reinterpret_cast<sockaddr*> (&address), sizeof (address));
    const int port = boundPort (handle);
    ::close (handle);
    return port;
}

ScriptedPeer::ScriptedPeer (std::vector<PeerScript> s, int receiveBufferBytes)
    : scripts (std::move (s))
{
    listenHandle = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt (listenHandle, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
    // Set before listen() because accepted sockets take their buffer size from the listening one.
    if (receiveBufferBytes > 0)
        ::setsockopt (listenHandle, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof (receiveBufferBytes));

    auto address = loopback (0);
    if (::bind (listenHandle, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
        || ::listen (listenHandle, 8) != 0)
        throw std::runtime_error ("the scripted peer could not listen");

    listenPort = boundPort (listenHandle);
    // Started last, when the socket listens and the port is known; if the constructor throws
    // above, no thread is running.
    acceptor = std::thread ([this] { acceptLoop(); });
}

ScriptedPeer::~ScriptedPeer()
{
    {
        std::lock_guard<std::mutex> guard (lock); // a stalled connection must not miss this
        stopping = true;
    }
    changed.notify_all();
    // The acceptor is joined first, so the list cannot grow while the loops below walk it. Handles
    // are closed only after every connection thread has ended, since those threads still read and
    // write them.
    acceptor.join();

    for (auto& c : connections)
        c->thread.join();
    for (auto& c : connections)
        ::close (c->handle);
    ::close (listenHandle);
}

void ScriptedPeer::acceptLoop()
{
    while (! stopping)
    {
        pollfd entry { listenHandle, POLLIN, 0 };
        if (::poll (&entry, 1, sliceMs) <= 0)
            continue;

        const int handle = ::accept4 (listenHandle, nullptr, nullptr, SOCK_CLOEXEC);
        if (handle < 0)
            continue;

        // Sends small pieces at once instead of letting the system gather them, so separate send
        // steps are not held back to be merged.
        const int one = 1;
        ::setsockopt (handle, IPPROTO_TCP, TCP_NODELAY, &one, sizeof (one));

        // Held until the record is in the list: the new thread begins by taking the same lock, so
        // it cannot look up its index too early.
        std::lock_guard<std::mutex> guard (lock);
        const size_t index = connections.size();
        auto connection = std::make_unique<Connection>();
        connection->handle = handle;
        auto script = index < scripts.size() ? scripts[index] : PeerScript {};
        connection->thread = std::thread ([this, index, script] { play (index, script); });
        connections.push_back (std::move (connection));
        changed.notify_all();
    }
}

void ScriptedPeer::play (size_t index, PeerScript script)
{
    // Copied under the lock because another connection may be added meanwhile and move the
    // vector's storage; the records stay put behind their pointers.
    int handle = 0;
    {
        std::lock_guard<std::mutex> guard (lock);
        handle = connections[index]->handle;
    }

    bool open = true;
    for (const auto& step : script)
    {
        if (! open || stopping)
            break;

        switch (step.kind)
        {
            case PeerStep::Kind::receive:
            {
                std::unique_lock<std::mutex> guard (lock);
                // readInto() takes a running total, not a count: with 10 bytes recorded, a step
                // for 5 waits for 15. The lock is released first because readInto() takes it
                // itself.
                const size_t wanted = connections[index]->received.size() + step.count;
                guard.unlock();
                open = readInto (index, wanted);
                break;
            }
            case PeerStep::Kind::send:    sendAll (handle, step.bytes); break;
            case PeerStep::Kind::pause:   std::this_thread::sleep_for (std::chrono::milliseconds (step.ms)); break;
            // Ends the connection but keeps the descriptor, which the destructor closes, so its
            // number cannot pass to a new connection meanwhile.
            case PeerStep::Kind::close:   ::shutdown (handle, SHUT_RDWR); open = false; break;
            case PeerStep::Kind::reset:
            {
                // Lingering switched on with a time of zero makes close() send a reset and drop
                // unsent data, instead of an orderly end.
                const linger abort { 1, 0 };
                ::setsockopt (handle, SOL_SOCKET, SO_LINGER, &abort, sizeof (abort));
                ::close (handle);
                std::lock_guard<std::mutex> guard (lock);
                // The number may be given out again after the close, so the destructor must not
                // find it here.
                connections[index]->handle = -1;
                open = false;
                break;
            }
            case PeerStep::Kind::stall:
            {
                std::unique_lock<std::mutex> guard (lock);
                // Set before the wait, so waitForScript() returns while the stall is still going
                // on.
                connections[index]->scriptDone = true;
                changed.notify_all();
                changed.wait (guard, [this] { return stopping.load(); });
                open = false;
                break;
            }
        }
    }

    {
        std::lock_guard<std::mutex> guard (lock);
        // Also reached when the other side closed early and steps were skipped: it says the script
        // is over, not that each step was carried out.
        connections[index]->scriptDone = true;
        changed.notify_all();
    }

    // Everything after the script is recorded too, until the bridge closes.
    if (open)
        readInto (index, std::string::npos);
}

bool ScriptedPeer::readInto (size_t index, size_t wanted)
{
    int handle = 0;
    {
        std::lock_guard<std::mutex> guard (lock);
        handle = connections[index]->handle;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (receiveGuardMs);
    char chunk[65536];
    for (;;)
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            if (connections[index]->received.size() >= wanted)
                return true;
        }
        if (stopping || (wanted != std::string::npos && std::chrono::steady_clock::now() > deadline))
            return false;

        pollfd entry { handle, POLLIN, 0 };
        if (::poll (&entry, 1, sliceMs) <= 0)
            continue;

        std::lock_guard<std::mutex> guard (lock);
        auto& got = connections[index]->received;
        // Takes no more than the step still lacks: with 15 wanted and 12 recorded, 3 bytes are
        // read and the rest waits for a later step.
        const size_t room = wanted == std::string::npos ? sizeof (chunk) : std::min (sizeof (chunk), wanted - got.size());
        // Does not block, because the lock is held here and the tests need it.
        const auto n = ::recv (handle, chunk, room, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (n > 0)
            got.append (chunk, (size_t) n);
        changed.notify_all();
    }
}

void ScriptedPeer::sendAll (int handle, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size() && ! stopping)
    {
        // May take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed connection
        // into an error return, where a signal would end the test process.
        const auto n = ::send (handle, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return; // the bridge has gone: what it did not take is lost, as with Live
        sent += (size_t) n;
    }
}

int ScriptedPeer::connectionsAccepted() const
{
    std::lock_guard<std::mutex> guard (lock);
    return (int) connections.size();
}

std::string ScriptedPeer::received (size_t connection) const
{
    // Returns a copy, since the connection's thread may append at any moment; an index not
    // accepted yet gives an empty string.
    std::lock_guard<std::mutex> guard (lock);
    return connection < connections.size() ? connections[connection]->received : std::string();
}

bool ScriptedPeer::waitForScript (size_t connection, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard (lock);
    // The index is tested first, so a test may start waiting before the connection has been
    // accepted.
    return changed.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&] {
        return connection < connections.size() && connections[connection]->scriptDone;
    });
}

bool ScriptedPeer::waitForBytes (size_t connection, size_t numBytes, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard (lock);
    return changed.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&] {
        return connection < connections.size() && connections[connection]->received.size() >= numBytes;
    });
}
