// The bridge status object and what exchanges leave in it: versions from
// hello, the last error, the connection state and the trace.
#include "bridge_test_support.h"
#include "scripted_peer.h"

#include <regex>

namespace
{
struct StatusTest : BridgeFixture {};

// Returns the property names in the order the object stores them. The var must hold a
// DynamicObject, because the pointer is used without a null test.
juce::StringArray keysOf (const juce::var& v)
{
    juce::StringArray keys;
    for (const auto& p : v.getDynamicObject()->getProperties())
        keys.add (p.name.toString());
    return keys;
}
} // namespace

TEST_F (StatusTest, FreshBridgeInAnEmptyHome)
{
    const auto s = status();
    // Joining the names checks order and completeness together: a key that is added, dropped or
    // moved changes the string.
    EXPECT_EQ (keysOf (s).joinIntoString (","),
               "connected,status,liveVersion,remoteVersion,lastError,port,bundledVersion,"
               "installedVersion,installed,scriptDir,defaultScriptDir,platform");

    // The expected path is built from the fixture's home folder, so the result does not depend on
    // the user's real one.
    const auto defaultDir = home.folder().getChildFile ("Documents/Ableton/User Library/Remote Scripts").getFullPathName();
    int carriedBytes = 0;
    const char* carried = LiveBridge::findBundledScript (carriedBytes);
    ASSERT_NE (carried, nullptr);

    EXPECT_FALSE ((bool) s["connected"]);
    EXPECT_EQ (s["status"].toString(), "disconnected");
    EXPECT_EQ (s["liveVersion"].toString(), "");
    EXPECT_EQ (s["remoteVersion"].toString(), "");
    EXPECT_EQ (s["lastError"].toString(), "");
    EXPECT_TRUE (s["port"].isInt());
    EXPECT_EQ ((int) s["port"], 9879);
    // The expected version is parsed out of the carried script itself, so a new script version
    // needs no edit here. The line after it matters too: two empty strings would pass this
    // comparison.
    EXPECT_EQ (s["bundledVersion"].toString(), LiveBridge::parseBridgeVersion (juce::String::fromUTF8 (carried, carriedBytes)));
    EXPECT_NE (s["bundledVersion"].toString(), "");
    EXPECT_EQ (s["installedVersion"].toString(), "");
    EXPECT_FALSE ((bool) s["installed"]);
    EXPECT_EQ (s["scriptDir"].toString(), defaultDir);
    EXPECT_EQ (s["defaultScriptDir"].toString(), defaultDir);
    EXPECT_EQ (s["platform"].toString(), "windows");

    juce::String error;
    ASSERT_TRUE (bridge->installScript (error)) << error;
    // A second status is needed because s was taken before the install and is not read again here.
    const auto after = status();
    EXPECT_TRUE ((bool) after["installed"]);
    EXPECT_EQ (after["installedVersion"].toString(), after["bundledVersion"].toString());
}

TEST_F (StatusTest, ExchangesSetVersionsErrorsAndTrace)
{
    const auto hello = plainRequest ("hello");
    const auto tracks = plainRequest ("get_tracks");
    const std::string helloReply = R"({"status": "success", "result": {"live_version": "12.1", "version": "0.9.0"}})";
    // One connection carries all four exchanges, in this order: an error, a full hello, another
    // error, and a hello whose result is a plain number. An extra or reordered request would not
    // match the script.
    ScriptedPeer peer ({ { receive (tracks), send (R"({"status": "error", "message": "Track 9 does not exist"})"),
                           receive (hello), send (helloReply),
                           receive (tracks), send (R"({"status": "error", "message": "No song"})"),
                           receive (hello), send (R"({"status": "success", "result": 5})") } });
    usePort (peer.port());

    EXPECT_FALSE (request (*bridge, "get_tracks").ok);
    auto s = status();
    EXPECT_EQ (s["lastError"].toString(), "Track 9 does not exist");
    // An error reply is still a complete answer, so the error text and a live connection stand
    // side by side.
    EXPECT_TRUE ((bool) s["connected"]);
    EXPECT_EQ (s["status"].toString(), "connected");
    EXPECT_EQ ((int) s["port"], peer.port());

    const auto ok = request (*bridge, "hello");
    EXPECT_TRUE (ok.ok);
    s = status();
    EXPECT_EQ (s["liveVersion"].toString(), "12.1");
    EXPECT_EQ (s["remoteVersion"].toString(), "0.9.0");
    // The successful hello has wiped the error left by get_tracks.
    EXPECT_EQ (s["lastError"].toString(), "");

    // A hello whose result is not an object keeps the versions and still clears the error.
    EXPECT_FALSE (request (*bridge, "get_tracks").ok);
    EXPECT_TRUE (request (*bridge, "hello").ok);
    s = status();
    EXPECT_EQ (s["liveVersion"].toString(), "12.1");
    EXPECT_EQ (s["remoteVersion"].toString(), "0.9.0");
    EXPECT_EQ (s["lastError"].toString(), "");

    const auto trace = bridge->getTrace();
    // Four exchanges leave four lines, oldest first, so index 0 is the failed get_tracks and index
    // 1 the first hello.
    ASSERT_EQ (trace.size(), 4);
    const std::regex failed (R"(\d\d:\d\d:\d\d get_tracks failed after \d+ ms: Track 9 does not exist)");
    const std::regex succeeded (R"(\d\d:\d\d:\d\d hello ok in (\d+) ms \((\d+) bytes\))");
    EXPECT_TRUE (std::regex_match (trace[0].toStdString(), failed)) << trace[0];
    std::smatch m;
    const auto second = trace[1].toStdString();
    ASSERT_TRUE (std::regex_match (second, m, succeeded)) << second;
    // The trace must agree with what the caller saw: the same round-trip time as in the Result,
    // and the byte count of the whole reply text, not just of its result member.
    EXPECT_EQ (std::stoi (m[1]), ok.rttMs);
    EXPECT_EQ (std::stoul (m[2]), helloReply.size());
}

TEST_F (StatusTest, PortChangesReachTheNextConnect)
{
    const auto ping = plainRequest ("ping");
    const std::string pong = R"({"status": "success", "result": "pong"})";
    // The first peer is scripted for two pings, so it can answer the request made after the port
    // has changed.
    ScriptedPeer first ({ { receive (ping), send (pong), receive (ping), send (pong) } });
    ScriptedPeer second ({ { receive (ping), send (pong) } });
    usePort (first.port());
    EXPECT_TRUE (request (*bridge, "ping").ok);

    // An open connection stays open on the old port.
    usePort (second.port());
    // Status reports the new setting at once, although the open connection still leads to the
    // first peer. The two checks at the end prove it: both pings reached the first peer, and the
    // second accepted no connection.
    EXPECT_EQ ((int) status()["port"], second.port());
    EXPECT_TRUE (request (*bridge, "ping").ok);
    EXPECT_EQ (first.received (0), ping + ping);
    EXPECT_EQ (second.connectionsAccepted(), 0);
}
