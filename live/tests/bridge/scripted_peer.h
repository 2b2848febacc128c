// A stand-in for the Remote Script's server on 127.0.0.1: each accepted
// connection plays its own script of steps (receive so many bytes, send these
// bytes, pause, close, reset, stall) and records every byte it receives, also
// after its script has ended, until the other side closes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct PeerStep
{
    enum class Kind { receive, send, pause, close, reset, stall } kind;
    std::string bytes;
    size_t count = 0;
    int ms = 0;
};

PeerStep receive (size_t numBytes);
PeerStep receive (const std::string& expected); // as many bytes as expected holds
PeerStep send (std::string bytes);
PeerStep pause (int ms);
PeerStep closeConnection();
PeerStep resetConnection();
PeerStep stall(); // neither reads nor writes until the peer is destroyed

using PeerScript = std::vector<PeerStep>;

class ScriptedPeer
{
public:
    /** scripts[i] is played on the i-th accepted connection; later ones only record.
        A receive buffer size > 0 is set on the listening socket (to show a peer that stops reading). */
    explicit ScriptedPeer (std::vector<PeerScript> scripts, int receiveBufferBytes = 0);
    ~ScriptedPeer();

    int port() const { return listenPort; }
    int connectionsAccepted() const;

    /** Every byte received on connection i so far. */
    std::string received (size_t connection) const;

    /** Waits until connection i has played its whole script. */
    bool waitForScript (size_t connection, int timeoutMs) const;

    /** Waits until connection i has received at least numBytes. */
    bool waitForBytes (size_t connection, size_t numBytes, int timeoutMs) const;

private:
    struct Connection
    {
        int handle = -1;
        std::string received;
        bool scriptDone = false;
        std::thread thread;
    };

    void acceptLoop();
    void play (size_t index, PeerScript script);
    bool readInto (size_t index, size_t wanted);
    void sendAll (int handle, const std::string& bytes);

    std::vector<PeerScript> scripts;
    int listenHandle = -1;
    int listenPort = 0;
    std::atomic<bool> stopping { false };

    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::vector<std::unique_ptr<Connection>> connections;
    std::thread acceptor;
};

/** A port on 127.0.0.1 where nothing listens. */
int unusedPort();
