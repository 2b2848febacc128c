/*
 * Takes commands from any thread and exchanges them with the Remote Script from a single
 * background thread. send appends to the queue and wakes that thread; run pops a request, perform
 * connects if needed, writes the JSON and collects the reply, and postResult passes the outcome to
 * the message thread. The socket belongs to the background thread until the destructor's own
 * disconnect. queueLock guards the queue, and infoLock the settings, versions, last error and
 * trace; neither is held during a network wait. When leftover bytes could be mistaken for a later
 * answer, the connection is dropped.
 */
#include "LiveBridge.h"

#include "BridgeSettings.h"
#include "JsonInput.h"
#include "LoopbackConnection.h"
#include "ReplyAssembler.h"
#include "RequestJson.h"
#include "ScriptInstaller.h"

#include <juce_events/juce_events.h>

namespace
{
constexpr int connectTimeoutMs = 1500;
constexpr int longestWaitMs = 500;  // a shut-down or a time-out is noticed within this
// send signals the event, so this only bounds a wait with nothing queued.
constexpr int idleWaitMs = 2000;
// A stop request can find the thread in a connect of up to 1500 ms or a socket wait of up to 500
// ms; this leaves room for either.
constexpr int stopTimeoutMs = 3000;
constexpr size_t maxTraceLines = 300;
constexpr int readSize = 8192;

const char* const bridgeClosed = "Bridge closed";
const char* const notSent = "Could not send to Live; the connection was lost.";
const char* const timedOut = "Live did not answer in time. A dialog open in Live blocks its scripts; close it and try again.";
const char* const connectionLost = "The connection to Live was lost.";
const char* const peerClosed = "Live closed the connection.";
const char* const notAReply = "Live sent something that is not a reply object.";
const char* const nestedTooDeep = "Live's reply was nested more than 256 levels deep, so it was dropped.";
const char* const errorWithoutMessage = "Live reported an error.";

// The unsigned subtraction stays right when the millisecond counter wraps: from 4294967290 to 10
// it gives 16.
int elapsedSince (juce::uint32 t0)
{
    return (int) (juce::Time::getMillisecondCounter() - t0);
}

// The script answers these when it could not frame what it received: its
// buffer no longer lines up with our requests, and more replies may follow.
bool isFramingError (const juce::String& message)
{
    return message == "Request is not UTF-8" || message == "Request too large"
        || message == "Invalid JSON" || message == "Request must be an object";
}

// The callback must not be empty, so callers test it first. The result is copied into the lambda
// because the caller's own is gone by the time the message thread runs it.
void postResult (LiveBridge::Callback callback, const LiveBridge::Result& result)
{
    juce::MessageManager::callAsync ([callback = std::move (callback), result] { callback (result); });
}
} // namespace

LiveBridge::LiveBridge()
    : juce::Thread ("Tessiva Live bridge"),
      port (BridgeSettings::defaultPort)
{
    // Loaded before the thread starts, so the first connect already uses the stored port.
    loadSettings();
    startThread();
}

LiveBridge::~LiveBridge()
{
    // The exit flag is set before the wake-up, so a thread roused from its idle wait sees it and
    // leaves the loop instead of waiting again.
    signalThreadShouldExit();
    wake.signal();
    stopThread (stopTimeoutMs);
    disconnect();

    // Includes the request that run put back at the front, so callbacks are posted in queue order.
    // The swap keeps the lock short and the posting outside it.
    std::deque<Request> unanswered;
    {
        const juce::ScopedLock guard (queueLock);
        unanswered.swap (queue);
    }

    for (auto& request : unanswered)
    {
        if (request.callback)
        {
            Result closed;
            closed.error = bridgeClosed;
            postResult (std::move (request.callback), closed);
        }
    }
}

void LiveBridge::send (const juce::String& type, const juce::var& params, Callback callback, int timeoutMs)
{
    {
        const juce::ScopedLock guard (queueLock);
        queue.push_back ({ type, params, std::move (callback), timeoutMs });
    }
    // A signal sent just before the thread starts to wait is kept by the event, so a request
    // queued in that gap is not left until the idle wait ends.
    wake.signal();
}

juce::var LiveBridge::getStatus()
{
    const int now = state.load();
    juce::String live, remote, error;
    int currentPort = 0;
    {
        const juce::ScopedLock guard (infoLock);
        live = liveVersion;
        remote = remoteVersion;
        error = lastError;
        currentPort = port;
    }

    // Fetched after infoLock is released, so the look-up does not hold up the bridge thread, which
    // takes that lock for its trace lines. An empty version is reported as not installed.
    const auto installedVersion = getInstalledVersion();

    auto* status = new juce::DynamicObject();
    status->setProperty ("connected", now == connected);
    status->setProperty ("status", now == connected ? "connected" : now == connecting ? "connecting" : "disconnected");
    status->setProperty ("liveVersion", live);
    status->setProperty ("remoteVersion", remote);
    status->setProperty ("lastError", error);
    status->setProperty ("port", currentPort);
    status->setProperty ("bundledVersion", ScriptInstaller::bundledVersion());
    status->setProperty ("installedVersion", installedVersion);
    status->setProperty ("installed", installedVersion.isNotEmpty());
    status->setProperty ("scriptDir", getScriptDir().getFullPathName());
    status->setProperty ("defaultScriptDir", defaultScriptDir().getFullPathName());
    status->setProperty ("platform", "windows");
    return juce::var (status);
}

juce::StringArray LiveBridge::getTrace() const
{
    juce::StringArray lines;
    const juce::ScopedLock guard (infoLock);
    for (const auto& line : trace)
        lines.add (line);
    return lines;
}

//==============================================================================
void LiveBridge::run()
{
    // The queue is looked at again after every request and every wake-up, because one signal may
    // stand for several sends: three requests queued during an exchange are all taken in turn
    // without waiting.
    while (! threadShouldExit())
    {
        Request request;
        bool taken = false;
        {
            const juce::ScopedLock guard (queueLock);
            if (! queue.empty())
            {
                request = std::move (queue.front());
                queue.pop_front();
                taken = true;
            }
        }

        if (! taken)
        {
            wake.wait (idleWaitMs);
            continue;
        }

        Result result;
        perform (request, result);

        // A result that arrives during shut-down is discarded, even a successful one. The callback
        // has not been moved out yet, so it goes back with the request and is posted once, with
        // "Bridge closed".
        if (threadShouldExit())
        {
            // The destructor answers it with the rest of the queue.
            const juce::ScopedLock guard (queueLock);
            queue.push_front (std::move (request));
            break;
        }

        if (request.callback)
            postResult (std::move (request.callback), result);
    }

    disconnect();
}

void LiveBridge::perform (Request& request, Result& result)
{
    // The request's time starts here, so waiting in the queue does not count but connecting does:
    // with a limit of 5000 ms, a connect that takes 1200 leaves 3800 for sending and receiving.
    const auto t0 = juce::Time::getMillisecondCounter();

    if (threadShouldExit())
        return failRequest (request, result, t0, bridgeClosed);

    // Beyond the script's limit the script answers "Request too large" for
    // each piece it has read and then reads the rest as new requests: such a
    // request never leaves.
    const auto text = RequestJson::build (request.type, request.params);
    if (text.size() > maxRequestBytes)
        return failRequest (request, result, t0,
                            "This request is too large to send to Live (" + juce::String ((juce::int64) text.size())
                                + " bytes; the limit is " + juce::String ((juce::int64) maxRequestBytes) + ").");

    juce::String error;
    if (! ensureConnected (error))
        return failRequest (request, result, t0, error);

    // On failure sendRequest has already filled result and dropped the connection.
    if (! sendRequest (request, result, t0, text))
        return;

    ReplyAssembler reply;
    char chunk[readSize];
    for (;;)
    {
        // A reply may come in many chunks. Each pass checks the exit flag and the remaining time
        // again, so a slow trickle of bytes cannot stretch the request past its limit by more than
        // a pass.
        const auto wait = awaitSocket (false, request, result, t0);
        if (wait == Await::failed)
            return;
        if (wait == Await::again)
            continue;

        const int n = socket->read (chunk, readSize);
        if (n <= 0)
        {
            disconnect();
            return failRequest (request, result, t0, peerClosed);
        }

        const auto progress = reply.append (chunk, (size_t) n);
        if (progress == ReplyAssembler::Progress::incomplete)
            continue;
        if (progress == ReplyAssembler::Progress::tooLarge)
        {
            // The rest of the oversized reply may still be on its way and would otherwise be read
            // as the next answer.
            disconnect();
            return failRequest (request, result, t0,
                                "Live's reply was larger than "
                                    + juce::String ((juce::int64) (ReplyAssembler::maxReplyBytes / (1024 * 1024)))
                                    + " MB, so it was dropped.");
        }
        break;
    }

    // Taken before parsing, so a successful request reports the time until its reply was complete;
    // failRequest overwrites it with its own reading.
    result.rttMs = elapsedSince (t0);

    // Bytes that cannot be framed, or that came after the reply, would be read
    // as the answer to the next request: that one starts on a fresh connection.
    juce::var value;
    if (const auto parsed = reply.parse (value); parsed.failed())
    {
        disconnect();
        return failRequest (request, result, t0, jsonInput::isTooDeep (parsed) ? nestedTooDeep : notAReply);
    }
    if (reply.hasTrailingBytes())
    {
        // The reply itself parsed, so it still counts; only the connection is given up.
        disconnect();
        addTrace (request.type + ": bytes came after the reply; the connection was dropped");
    }

    takeReply (request, result, t0, value, reply.getNumBytes());
}

// Sends the text in as many pieces as the socket accepts. If the first write of 10000 bytes takes
// 4096, the next starts at offset 4096 with 5904 left. The int cast fits because perform has
// refused anything above maxRequestBytes.
bool LiveBridge::sendRequest (const Request& request, Result& result, juce::uint32 t0, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size())
    {
        const auto wait = awaitSocket (true, request, result, t0);
        if (wait == Await::failed)
            return false;
        if (wait == Await::again)
            continue;

        const int n = socket->write (text.data() + sent, (int) (text.size() - sent));
        // A write of 0 bytes is not an error: the loop waits again, still bound by the request's
        // time limit.
        if (n < 0)
        {
            disconnect();
            failRequest (request, result, t0, notSent);
            return false;
        }
        sent += (size_t) n;
    }
    return true;
}

// Waits for one slice at most. ready means the socket can be used, again means the caller should
// loop, and failed means the connection is gone and result is filled, so the caller just returns.
// Shut-down is tested first and so wins over a time-out.
LiveBridge::Await LiveBridge::awaitSocket (bool forWriting, const Request& request, Result& result, juce::uint32 t0)
{
    const char* failure = nullptr;
    const int remaining = request.timeoutMs - elapsedSince (t0);

    if (threadShouldExit())
        failure = bridgeClosed;
    else if (remaining <= 0)
        failure = timedOut;
    else if (socket == nullptr || ! socket->isConnected())
        failure = forWriting ? notSent : connectionLost;
    else
    {
        // With 700 ms left, the waits are at most 500 and then about 200 ms.
        const int slice = juce::jmin (remaining, longestWaitMs);
        const auto wait = forWriting ? socket->waitUntilWritable (slice) : socket->waitUntilReadable (slice);
        if (wait == LoopbackConnection::Wait::ready)
            return Await::ready;
        if (wait == LoopbackConnection::Wait::timedOut)
            return Await::again;
        failure = forWriting ? notSent : connectionLost;
    }

    // After a time-out the answer may still come; dropping the connection keeps it from being
    // taken for the next request's reply.
    disconnect();
    failRequest (request, result, t0, failure);
    return Await::failed;
}

// Only the string "success" in "status" counts as success; any other object is an error, with its
// "message" or a general sentence as the text.
void LiveBridge::takeReply (const Request& request, Result& result, juce::uint32 t0, const juce::var& reply, size_t numBytes)
{
    auto* object = reply.getDynamicObject();
    if (object == nullptr)
        return failRequest (request, result, t0, notAReply);

    const auto& status = object->getProperty ("status");
    if (status.isString() && status.toString() == "success")
    {
        result.ok = true;
        result.value = object->getProperty ("result");
        result.error.clear();
        addTrace (request.type + " ok in " + juce::String (result.rttMs) + " ms (" + juce::String ((juce::int64) numBytes) + " bytes)");

        // Versions are taken from a hello reply alone and stay stored after a disconnect, so
        // getStatus can report them while disconnected.
        const juce::ScopedLock guard (infoLock);
        if (request.type == "hello" && result.value.isObject())
        {
            liveVersion = result.value.getProperty ("live_version", {}).toString();
            remoteVersion = result.value.getProperty ("version", {}).toString();
        }
        lastError.clear();
        return;
    }

    const auto message = object->hasProperty ("message") ? object->getProperty ("message").toString()
                                                          : juce::String (errorWithoutMessage);
    // Other errors come in a properly framed reply, so the connection is kept for the next
    // request.
    if (isFramingError (message))
        disconnect();

    failRequest (request, result, t0, message);
}

// Reuses the open connection if nothing unread waits on it, else makes a new one. The port is read
// only for a new connection, so a changed port has no effect while the old connection lasts.
bool LiveBridge::ensureConnected (juce::String& error)
{
    if (socket != nullptr && socket->isConnected())
    {
        // Bytes waiting before we asked anything belong to no request of ours.
        if (! socket->hasUnreadBytes())
            return true;
        addTrace ("Live sent bytes nobody asked for; connecting anew");
        disconnect();
    }

    state = connecting;
    socket = std::make_unique<LoopbackConnection>();

    int target = 0;
    {
        // The port is copied out so that the connect, which may take 1500 ms, runs without the
        // lock that getStatus and getPort need.
        const juce::ScopedLock guard (infoLock);
        target = port;
    }

    if (socket->connect (target, connectTimeoutMs))
    {
        state = connected;
        return true;
    }

    error = "Live is not answering on port " + juce::String (target)
          + ". Is Live open with TessivaLive selected as a Control Surface?";
    disconnect();
    return false;
}

// Works without a socket too, so several paths may call it in a row. The last error and the
// versions are left alone.
void LiveBridge::disconnect()
{
    socket.reset();
    state = disconnected;
}

// Fills result and records the message, which stays in lastError until a request succeeds. It
// neither drops the connection nor posts the callback: a request refused for its size leaves an
// open connection in use.
void LiveBridge::failRequest (const Request& request, Result& result, juce::uint32 t0, const juce::String& message)
{
    result.ok = false;
    result.value = juce::var();
    result.error = message;
    result.rttMs = elapsedSince (t0);
    {
        const juce::ScopedLock guard (infoLock);
        lastError = message;
    }
    addTrace (request.type + " failed after " + juce::String (result.rttMs) + " ms: " + message);
}

void LiveBridge::addTrace (const juce::String& line)
{
    const auto stamped = juce::Time::getCurrentTime().formatted ("%H:%M:%S ") + line;
    const juce::ScopedLock guard (infoLock);
    trace.push_back (stamped);
    // The oldest line goes when the 301st comes in.
    while (trace.size() > maxTraceLines)
        trace.pop_front();
}

//==============================================================================
juce::File LiveBridge::getSettingsFile()
{
    return BridgeSettings::getSettingsFile();
}

// Without a readable object nothing changes. Otherwise a missing "port" keeps the current one,
// while a missing, empty or relative "scriptDir" resets the folder to the default.
void LiveBridge::loadSettings()
{
    const auto settings = BridgeSettings::read (getSettingsFile());
    auto* object = settings.getDynamicObject();
    if (object == nullptr)
        return;

    const auto dir = object->getProperty ("scriptDir").toString();

    const juce::ScopedLock guard (infoLock);
    if (object->hasProperty ("port"))
        port = BridgeSettings::toPort (object->getProperty ("port"));
    scriptDir = BridgeSettings::isUsableScriptDir (dir) ? juce::File (dir) : juce::File();
}

void LiveBridge::saveSettings()
{
    int currentPort = 0;
    juce::File currentDir;
    {
        // Both values are copied under one lock, so they belong together, and the file is written
        // after it is released.
        const juce::ScopedLock guard (infoLock);
        currentPort = port;
        currentDir = scriptDir;
    }
    BridgeSettings::write (getSettingsFile(), currentPort, currentDir);
}

int LiveBridge::getPort() const
{
    const juce::ScopedLock guard (infoLock);
    return port;
}

void LiveBridge::setPort (const juce::var& value)
{
    const int converted = BridgeSettings::toPort (value);
    const juce::ScopedLock guard (infoLock);
    port = converted;
}

bool LiveBridge::setScriptDir (const juce::String& path, juce::String& error)
{
    if (path.isNotEmpty() && ! BridgeSettings::isUsableScriptDir (path))
    {
        error = "The script folder must be a full path, not \"" + path + "\".";
        return false;
    }

    // An empty juce::File stands for the default folder, which getScriptDir looks up on each call.
    // The choice reaches the file only through saveSettings.
    const auto folder = path.isEmpty() ? juce::File() : juce::File (path);
    const juce::ScopedLock guard (infoLock);
    scriptDir = folder;
    return true;
}

juce::File LiveBridge::defaultScriptDir()
{
    return ScriptInstaller::defaultScriptDir();
}

juce::File LiveBridge::getScriptDir() const
{
    juce::File configured;
    {
        const juce::ScopedLock guard (infoLock);
        configured = scriptDir;
    }
    return configured == juce::File() ? defaultScriptDir() : configured;
}

const char* LiveBridge::findBundledScript (int& numBytes)
{
    return ScriptInstaller::findBundledScript (numBytes);
}

juce::String LiveBridge::parseBridgeVersion (const juce::String& text)
{
    return ScriptInstaller::parseBridgeVersion (text);
}

juce::String LiveBridge::getInstalledVersion() const
{
    return ScriptInstaller::installedVersion (getScriptDir());
}

bool LiveBridge::installScript (juce::String& error)
{
    return ScriptInstaller::install (getScriptDir(), error);
}
