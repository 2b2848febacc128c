// A TCP connection to a port on 127.0.0.1, for the bridge thread alone.
//
// Every call returns within the time it is given: the socket never blocks, so
// a peer that stops reading cannot hold a write, and a peer that resets the
// connection never raises SIGPIPE (the framework's socket sends without
// MSG_NOSIGNAL and blocks in write until everything is taken).
#pragma once

#include <juce_core/juce_core.h>

class LoopbackConnection
{
public:
    enum class Wait { ready, timedOut, failed };

    LoopbackConnection() = default;
    ~LoopbackConnection();

    /** Connects to 127.0.0.1 at port, giving up after timeoutMs. */
    bool connect (int port, int timeoutMs);

    bool isConnected() const noexcept     { return handle >= 0; }

    Wait waitUntilReadable (int timeoutMs);
    Wait waitUntilWritable (int timeoutMs);

    /** Bytes read (at most maxBytes), 0 when the peer closed, -1 when the read failed. */
    int read (void* dest, int maxBytes);

    /** Bytes the system took now (0 when its buffer is full), -1 when the connection is broken. */
    int write (const void* source, int numBytes);

    /** True when the peer has sent bytes that nobody has read yet. */
    bool hasUnreadBytes();

    void close();

private:
    Wait waitFor (short events, int timeoutMs);

    int handle = -1;

    JUCE_DECLARE_NON_COPYABLE (LoopbackConnection)
};
