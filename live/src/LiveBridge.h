// The process-wide link to the Remote Script inside Live.
//
// One background thread performs queued requests strictly one after another
// over one kept loopback connection: each request is one Live command written
// as one JSON object and answered by one JSON object. Results come back on the
// message thread. Made only through getSharedLiveBridge.
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class LoopbackConnection;

class LiveBridge : public juce::Thread
{
public:
    enum State { disconnected = 0, connecting = 1, connected = 2 };

    /** The outcome handed to a callback. */
    struct Result
    {
        bool ok = false;
        juce::var value;      // the reply's "result"; void when absent or when the request failed
        juce::String error;   // empty on success
        int rttMs = 0;        // from the bridge taking the request to the outcome
    };

    using Callback = std::function<void (const Result&)>;

    /** One queued command. */
    struct Request
    {
        juce::String type;
        juce::var params;     // anything but an object is sent as {}
        Callback callback;    // may be empty
        int timeoutMs = 0;    // for the whole exchange, connecting included
    };

    /** The script's own limit on one request (MAX_REQUEST_BYTES); our
        requests are ASCII, so its characters are our bytes. */
    static constexpr size_t maxRequestBytes = 1024u * 1024u;

    LiveBridge();
    ~LiveBridge() override;

    /** Queues a command and returns at once; any thread. The callback, when
        given, later runs once on the message thread. */
    void send (const juce::String& type, const juce::var& params, Callback callback, int timeoutMs);

    /** {connected, status, liveVersion, remoteVersion, lastError, port,
        bundledVersion, installedVersion, installed, scriptDir,
        defaultScriptDir, platform}, built on the calling thread. */
    juce::var getStatus();

    /** A copy of the stamped trace lines, newest last. */
    juce::StringArray getTrace() const;

    //==============================================================================
    // Settings (live-bridge.json) and the script installer.

    static juce::File getSettingsFile();
    void loadSettings();
    void saveSettings();

    int getPort() const;
    /** Converts and clamps like the settings file; used from the next connect on. */
    void setPort (const juce::var& value);

    /** The configured folder: empty text for the default, else a full path.
        A relative path is refused with a sentence and changes nothing. */
    bool setScriptDir (const juce::String& path, juce::String& error);

    static juce::File defaultScriptDir();
    juce::File getScriptDir() const;
    static const char* findBundledScript (int& numBytes);
    static juce::String parseBridgeVersion (const juce::String& text);
    juce::String getInstalledVersion() const;
    bool installScript (juce::String& error);

private:
    void run() override;
    void perform (Request& request, Result& result);
    bool ensureConnected (juce::String& error);
    void disconnect();
    void failRequest (const Request& request, Result& result, juce::uint32 t0, const juce::String& message);
    void addTrace (const juce::String& line);

    enum class Await { ready, again, failed };
    Await awaitSocket (bool forWriting, const Request& request, Result& result, juce::uint32 t0);
    bool sendRequest (const Request& request, Result& result, juce::uint32 t0, const std::string& text);
    void takeReply (const Request& request, Result& result, juce::uint32 t0, const juce::var& reply, size_t numBytes);

    juce::CriticalSection queueLock;
    std::deque<Request> queue;
    juce::WaitableEvent wake;
    std::unique_ptr<LoopbackConnection> socket;
    std::atomic<int> state { disconnected };

    juce::CriticalSection infoLock;
    juce::String lastError;
    std::deque<juce::String> trace;
    juce::String liveVersion;
    juce::String remoteVersion;
    int port;
    juce::File scriptDir;

    JUCE_DECLARE_NON_COPYABLE (LiveBridge)
};
