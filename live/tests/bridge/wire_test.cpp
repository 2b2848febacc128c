// The bridge against a scripted peer on loopback: the exact request bytes, how
// replies are framed, which failures drop the connection and what the next
// request then meets.
#include "bridge_test_support.h"
#include "ReplyAssembler.h"
#include "scripted_peer.h"

#include <regex>

namespace
{
// These sentences are compared word for word with Result::error, so a change of wording in the
// bridge has to be made here as well.
const std::string lost = "Live closed the connection.";
const std::string notAReply = "Live sent something that is not a reply object.";
const std::string timedOut = "Live did not answer in time. A dialog open in Live blocks its scripts; close it and try again.";
const std::string notSent = "Could not send to Live; the connection was lost.";

// The probe is sent after a case to find out whether the bridge kept its connection and whether
// the stream is clean.
const std::string probe = plainRequest ("ping");
const std::string probeReply = R"({"status": "success", "result": "pong"})";

// Builds a JSON object from name and value pairs. The var takes a counted reference to the new
// DynamicObject, which frees it with the last var. Members keep the order they are given in, and
// the byte comparisons below rely on that.
juce::var object (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    auto* o = new juce::DynamicObject();
    for (const auto& m : members)
        o->setProperty (m.first, m.second);
    return juce::var (o);
}

// One member for each kind of value the request writer has to handle. Names, order and values must
// stay in step with everyKindOfValueBytes, which spells out the result.
juce::var everyKindOfValue()
{
    // Raw bytes have no JSON form, so the expected text holds null for this member.
    juce::MemoryBlock binary ("ab", 2);
    return object ({
        { "int", 42 },
        { "int64", (juce::int64) 1 << 40 },
        { "double", 0.25 },
        { "tenth", 0.1 },
        { "whole", 2.0 },
        { "negative", -1.5 },
        { "nan", std::nan ("") },
        { "yes", true },
        { "no", false },
        { "none", juce::var() },
        { "undefined", juce::var::undefined() },
        { "text", "quote \" backslash \\ slash / newline \n tab \t return \r feed \f back \b bell \a unit \x1f del \x7f" },
        { "unicode", juce::String (juce::CharPointer_UTF8 ("\xc3\xa9 \xf0\x9d\x84\x9e")) },
        { "list", juce::Array<juce::var> { 1, "two", juce::Array<juce::var>(), object ({}) } },
        { "nested", object ({ { "a", object ({ { "b", juce::Array<juce::var>() } }) } }) },
        { "binary", binary },
    });
}

const std::string everyKindOfValueBytes =
    R"({"type": "set_clip_name", "params": {"int": 42, "int64": 1099511627776, "double": 0.25, "tenth": 0.1, )"
    R"("whole": 2.0, "negative": -1.5, "nan": null, "yes": true, "no": false, "none": null, "undefined": null, )"
    R"("text": "quote \" backslash \\ slash / newline \n tab \t return \r feed \f back \b bell \u0007 unit \u001f del \u007f", )"
    R"("unicode": "\u00e9 \ud834\udd1e", "list": [1, "two", [], {}], "nested": {"a": {"b": []}}, "binary": null}})";

// One row of the table: what is asked, how the peer answers, what the caller must get and whether
// the connection outlives the exchange.
struct WireCase
{
    const char* name;
    juce::var params;
    std::string request;        // the exact bytes the peer must receive
    // Played after the peer has received the request. The probe exchange is not part of it; the
    // test adds that itself.
    std::vector<PeerStep> reply;
    bool ok;
    std::string value;          // the result as single-line JSON
    std::string error;
    // Also decides how many connections the peer must have accepted by the end: 1 when kept, 2
    // when the probe needs a new one.
    bool keepsConnection;
};

// The rows show what decides the fate of the connection. A complete JSON value keeps it, even when
// it is an error or no object at all, and so does white space after it. A close, surplus bytes,
// text that does not parse, too deep nesting and the "Invalid JSON" error drop it. Params that are
// void, a number or an array must produce the same bytes as a plain request.
std::vector<WireCase> wireCases()
{
    const auto tracks = plainRequest ("get_tracks");
    const std::string one = R"({"status": "success", "result": 1})";
    return {
        { "void params", {}, tracks, { send (one) }, true, "1", "", true },
        { "number params", 5, tracks, { send (one) }, true, "1", "", true },
        { "array params", juce::Array<juce::var> { 1, 2 }, tracks, { send (one) }, true, "1", "", true },
        { "params of every type", everyKindOfValue(), everyKindOfValueBytes, { send (one) }, true, "1", "", true },
        { "success without result", {}, tracks, { send (R"({"status": "success"})") }, true, "null", "", true },
        { "object result", {}, tracks, { send (R"({"status": "success", "result": {"tracks": [{"name": "Bass }"}], "track_epoch": 3}})") },
          true, R"({"tracks": [{"name": "Bass }"}], "track_epoch": 3})", "", true },
        { "white space after the reply", {}, tracks, { send (one + " \r\n") }, true, "1", "", true },
        { "error reply", {}, tracks, { send (R"({"status": "error", "message": "Track 9 does not exist"})") },
          false, "null", "Track 9 does not exist", true },
        { "error with a null message", {}, tracks, { send (R"({"status": "error", "message": null})") }, false, "null", "", true },
        { "error without a message", {}, tracks, { send (R"({"status": "error"})") }, false, "null", "Live reported an error.", true },
        { "status with a capital letter", {}, tracks, { send (R"({"status": "Success", "result": 1})") },
          false, "null", "Live reported an error.", true },
        { "reply without a status", {}, tracks, { send (R"({"result": 1})") }, false, "null", "Live reported an error.", true },
        { "array reply", {}, tracks, { send ("[1, 2]") }, false, "null", notAReply, true },
        { "string reply", {}, tracks, { send ("\"}\"") }, false, "null", notAReply, true },
        { "peer closes", {}, tracks, { closeConnection() }, false, "null", lost, false },
        { "peer resets", {}, tracks, { resetConnection() }, false, "null", lost, false },
        { "peer closes after half a reply", {}, tracks, { send (R"({"status": "succ)"), pause (20), closeConnection() },
          false, "null", lost, false },
        // A stream that would hand the next request an earlier answer is dropped.
        { "two replies in one piece", {}, tracks, { send (one + R"({"status": "success", "result": 2})") }, true, "1", "", false },
        { "bytes after the reply", {}, tracks, { send (one + " x") }, true, "1", "", false },
        { "framing error reply", {}, tracks, { send (R"({"status": "error", "message": "Invalid JSON"})") },
          false, "null", "Invalid JSON", false },
        { "reply that is not JSON", {}, tracks, { send ("Traceback (most recent call last)") }, false, "null", notAReply, false },
        { "balanced but invalid object", {}, tracks, { send (R"({"status": success})") }, false, "null", notAReply, false },
        // The framework's reader would recurse once per level and overflow the bridge thread's stack.
        { "reply nested 100,000 levels deep", {}, tracks,
          { send (R"({"status": "success", "result": )" + std::string (100000, '[') + std::string (100000, ']') + "}") },
          false, "null", "Live's reply was nested more than 256 levels deep, so it was dropped.", false },
        { "reply holding bytes that are not UTF-8", {}, tracks, { send ("{\"status\": \"success\", \"result\": \"\xed\xa0\xbc\"}") },
          false, "null", notAReply, false },
    };
}

struct WireTest : BridgeFixture {};
} // namespace

// Runs each row against its own peer, then sends a ping to see what state the row left behind.
TEST_F (WireTest, TableOfCases)
{
    for (const auto& c : wireCases())
    {
        SCOPED_TRACE (c.name);

        // Script of the first connection. The probe exchange is added just for rows that should
        // keep the connection; in the others the ping has to arrive on the second one.
        PeerScript first { receive (c.request) };
        first.insert (first.end(), c.reply.begin(), c.reply.end());
        if (c.keepsConnection)
            first.insert (first.end(), { receive (probe), send (probeReply) });

        // The second script serves rows that drop the connection. When the first connection is
        // kept it goes unused.
        ScriptedPeer peer ({ first, { receive (probe), send (probeReply) } });
        // A new bridge for each row, so that no connection or error carries over from the row
        // before.
        bridge = std::make_shared<LiveBridge>();
        usePort (peer.port());

        // Cuts the command name out of the expected bytes. The opening {"type": " is 10 characters
        // long, so the name starts at index 10. For get_tracks the next quote is at index 20,
        // which gives a length of 10.
        const auto type = c.request.substr (10, c.request.find ('"', 10) - 10);
        const auto r = request (*bridge, type, c.params);
        EXPECT_EQ (r.ok, c.ok);
        EXPECT_EQ (toJson (r.value), c.value);
        EXPECT_EQ (r.error.toStdString(), c.error);
        EXPECT_EQ ((bool) status()["connected"], c.keepsConnection);

        // The next request meets a clean stream: its own answer, on the same
        // connection or a new one.
        const auto next = request (*bridge, "ping");
        EXPECT_TRUE (next.ok);
        EXPECT_EQ (toJson (next.value), "\"pong\"");
        EXPECT_EQ (peer.connectionsAccepted(), c.keepsConnection ? 1 : 2);
        // Also proves the negative: on a dropped connection the probe must not have been written
        // to the old stream.
        EXPECT_EQ (peer.received (0), c.keepsConnection ? c.request + probe : c.request);
    }
}

// Sends the same reply cut in two at each possible place, then once more a byte at a time, all
// over a single connection.
TEST_F (WireTest, ReplySplitAtEveryByte)
{
    // The string holds "}" and an escaped quote so that a piece can end right after either.
    const std::string reply = R"({"status": "success", "result": {"name": "a}\"b", "notes": [1, {"p": 60}]}})";
    const std::string expected = R"({"name": "a}\"b", "notes": [1, {"p": 60}]})";
    const auto req = plainRequest ("get_notes");

    PeerScript script;
    // A cut runs from 1 to size - 1, so neither piece is empty. The pause gives the bridge time to
    // read the first piece before the second arrives.
    for (size_t cut = 1; cut < reply.size(); ++cut)
        script.insert (script.end(), { receive (req), send (reply.substr (0, cut)), pause (3), send (reply.substr (cut)) });
    script.push_back (receive (req));
    for (char c : reply)
        script.insert (script.end(), { send (std::string (1, c)), pause (1) });

    ScriptedPeer peer ({ script });
    usePort (peer.port());

    // Makes as many requests as the script has exchanges: size - 1 for the cuts, and a last one,
    // where cut equals the size, for the reply sent byte by byte.
    for (size_t cut = 1; cut <= reply.size(); ++cut)
    {
        SCOPED_TRACE (cut == reply.size() ? std::string ("one byte at a time") : "cut after " + reply.substr (0, cut));
        const auto r = request (*bridge, "get_notes");
        ASSERT_TRUE (r.ok) << r.error;
        EXPECT_EQ (toJson (r.value), expected);
    }
    // A reply taken as finished too early, or bytes left over from one, would have forced a second
    // connection.
    EXPECT_EQ (peer.connectionsAccepted(), 1);
}

// The peer answers 900 ms after the request, but the caller gives up after 300 ms. The stale
// answer is therefore sent to a connection the bridge has already left.
TEST_F (WireTest, LateReplyAfterTimeOutNeverAnswersTheNextRequest)
{
    const auto first = plainRequest ("get_tracks");
    const auto second = plainRequest ("get_session_info");
    ScriptedPeer peer ({ { receive (first), pause (900), send (R"({"status": "success", "result": "stale"})") },
                         { receive (second), send (R"({"status": "success", "result": "fresh"})") } });
    usePort (peer.port());

    const auto late = request (*bridge, "get_tracks", {}, 300);
    EXPECT_FALSE (late.ok);
    EXPECT_EQ (late.error.toStdString(), timedOut);
    EXPECT_GE (late.rttMs, 300);
    // Dropping the connection is what keeps the answers apart: replies are matched to requests by
    // their place in the stream.
    EXPECT_FALSE ((bool) status()["connected"]);

    const auto next = request (*bridge, "get_session_info");
    ASSERT_TRUE (next.ok) << next.error;
    EXPECT_EQ (toJson (next.value), "\"fresh\"");
    // The second request must not have gone down the old connection, where the stale reply would
    // have been read as its answer.
    EXPECT_EQ (peer.received (0), first);
    EXPECT_EQ (peer.connectionsAccepted(), 2);
}

// Here the surplus reply comes while the bridge is idle. The 30 ms pause keeps it from arriving in
// one piece with the first reply, a case the table covers.
TEST_F (WireTest, BytesArrivingAfterAReplyAreNeverTakenForTheNextAnswer)
{
    const auto first = plainRequest ("get_tracks");
    const auto second = plainRequest ("get_session_info");
    ScriptedPeer peer ({ { receive (first), send (R"({"status": "success", "result": 1})"), pause (30),
                           send (R"({"status": "success", "result": "stale"})") },
                         { receive (second), send (R"({"status": "success", "result": "fresh"})") } });
    usePort (peer.port());

    EXPECT_TRUE (request (*bridge, "get_tracks").ok);
    // The script must have finished before the next request starts, and the short sleep lets the
    // stray bytes cross the loopback. Otherwise the request could be written before there is
    // anything stale to notice.
    ASSERT_TRUE (peer.waitForScript (0, 5000));
    juce::Thread::sleep (50);

    const auto next = request (*bridge, "get_session_info");
    ASSERT_TRUE (next.ok) << next.error;
    EXPECT_EQ (toJson (next.value), "\"fresh\"");
    EXPECT_EQ (peer.received (0), first);
}

TEST_F (WireTest, WritingToAResetPeerFailsWithoutSigpipe)
{
    const auto req = plainRequest ("get_tracks");
    const std::string one = R"({"status": "success", "result": 1})";
    ScriptedPeer peer ({ { receive (req), send (one), resetConnection() }, { receive (req), send (one) } });
    usePort (peer.port());

    EXPECT_TRUE (request (*bridge, "get_tracks").ok);
    // Waits until the peer has reset the connection, then allows a moment for the reset to arrive,
    // so that the next write really meets a dead socket.
    ASSERT_TRUE (peer.waitForScript (0, 5000));
    juce::Thread::sleep (50);

    // The write meets the reset connection: a SIGPIPE would end this process.
    const auto r = request (*bridge, "get_tracks");
    EXPECT_FALSE (r.ok);
    EXPECT_EQ (r.error.toStdString(), notSent);
    EXPECT_FALSE ((bool) status()["connected"]);

    // The failed request was not repeated by the bridge: the peer's second script was still
    // unused, and this call is the one that opens and consumes it.
    EXPECT_TRUE (request (*bridge, "get_tracks").ok);
    EXPECT_EQ (peer.connectionsAccepted(), 2);
}

TEST_F (WireTest, RequestsBeyondTheScriptLimitAreRefusedHere)
{
    // The request text around an empty string, which is 42 bytes long. Filling the string with
    // 1048576 - 42 = 1048534 letters brings the request to exactly the limit.
    const std::string frame = R"({"type": "set_notes", "params": {"s": ""}})";
    const auto fits = std::string (LiveBridge::maxRequestBytes - frame.size(), 'a');
    const auto atLimit = R"({"type": "set_notes", "params": {"s": ")" + fits + "\"}}";
    ASSERT_EQ (atLimit.size(), LiveBridge::maxRequestBytes);

    ScriptedPeer peer ({ { receive (atLimit), send (R"({"status": "success", "result": 1})") } });
    usePort (peer.port());

    // One letter more gives 1048577 bytes. The size is checked before connecting, so the peer has
    // seen no connection at this point.
    const auto over = request (*bridge, "set_notes", object ({ { "s", juce::String (fits + "a") } }));
    EXPECT_FALSE (over.ok);
    EXPECT_EQ (over.error.toStdString(), "This request is too large to send to Live (1048577 bytes; the limit is 1048576).");
    EXPECT_EQ (peer.connectionsAccepted(), 0);

    // The limit itself is still allowed, and the peer receives each byte of it.
    const auto at = request (*bridge, "set_notes", object ({ { "s", juce::String (fits) } }));
    EXPECT_TRUE (at.ok) << at.error;
    EXPECT_EQ (peer.received (0), atLimit);
}

TEST_F (WireTest, WriteToAPeerThatDoesNotReadTimesOut)
{
    // The peer never reads but answers every 150 ms, so each request whose
    // bytes the system takes is answered. The system takes a few megabytes;
    // the request that finds its buffers full must fail by its time-out
    // instead of waiting for ever.
    PeerScript answersWithoutReading;
    // Ten answers at 150 ms each, against a time-out of 1000 ms per request. An answer is thus due
    // well before the time-out, and the expected failure comes from the write.
    for (int i = 0; i < 10; ++i)
        answersWithoutReading.insert (answersWithoutReading.end(), { pause (150), send (R"({"status": "success", "result": 1})") });
    answersWithoutReading.push_back (stall());
    ScriptedPeer peer ({ answersWithoutReading }, 4096);
    usePort (peer.port());

    // A million letters stay below maxRequestBytes, so the request is not refused for its size.
    // Ten of them make about 10 MB, more than the system's buffers are expected to take.
    const auto params = object ({ { "s", juce::String (std::string (1000000, 'a')) } });
    int answered = 0;
    // Declared outside the loop because the checks after it look at the request that failed.
    LiveBridge::Result r;
    while (answered < 10)
    {
        r = request (*bridge, "set_notes", params, 1000);
        if (! r.ok)
            break;
        ++answered;
    }
    // At least one answer shows that the bridge can send to this peer at all; fewer than ten show
    // that a write did get stuck.
    EXPECT_GE (answered, 1);
    EXPECT_LT (answered, 10);
    EXPECT_EQ (r.error.toStdString(), timedOut);
    EXPECT_FALSE ((bool) status()["connected"]);
    EXPECT_EQ (peer.received (0).size(), 0u);
}

TEST_F (WireTest, RepliesHaveASizeCap)
{
    const auto req = plainRequest ("get_tracks");
    // The string is never closed, so the reply cannot complete. Its letters alone fill
    // maxReplyBytes, and the text in front of them carries it over the cap.
    ScriptedPeer peer ({ { receive (req), send (R"({"status": "success", "result": ")" + std::string (ReplyAssembler::maxReplyBytes, 'a')) } });
    usePort (peer.port());

    // The long time-out leaves room to transfer the 64 MB, so the cap ends the exchange and not
    // the clock.
    const auto r = request (*bridge, "get_tracks", {}, 20000);
    EXPECT_FALSE (r.ok);
    EXPECT_EQ (r.error.toStdString(), "Live's reply was larger than 64 MB, so it was dropped.");
    EXPECT_FALSE ((bool) status()["connected"]);
}

TEST_F (WireTest, NoListenerFailsAtOnceWithThePortSentence)
{
    const int port = unusedPort();
    usePort (port);
    const auto expected = "Live is not answering on port " + std::to_string (port)
                        + ". Is Live open with TessivaLive selected as a Control Surface?";

    const auto r = request (*bridge, "hello", {}, 2500);
    EXPECT_FALSE (r.ok);
    EXPECT_EQ (r.error.toStdString(), expected);
    // Well under the 2500 ms allowed: the refusal itself must end the request, without waiting for
    // the time-out.
    EXPECT_LT (r.rttMs, 1500);

    const auto s = status();
    EXPECT_FALSE ((bool) s["connected"]);
    EXPECT_EQ (s["status"].toString(), "disconnected");
    EXPECT_EQ (s["lastError"].toString().toStdString(), expected);

    // Without a callback the request is performed all the same.
    usePort (unusedPort());
    bridge->send ("ping", {}, nullptr, 1000);
    EXPECT_TRUE (pumpUntil ([&] { return status()["lastError"].toString().toStdString() != expected; }));
}

TEST_F (WireTest, TraceKeepsTheNewest300Lines)
{
    usePort (unusedPort());
    std::vector<std::shared_ptr<Outcome>> outcomes;
    // Sends 301 requests, t0 to t300, one more than the trace holds. t0 must fall out, which
    // leaves t1 at index 0 and t300 at index 299.
    for (int i = 0; i <= 300; ++i)
        outcomes.push_back (sendKeeping (*bridge, "t" + juce::String (i), {}, 100));
    // Waiting for the last one is enough as long as requests are performed in the order they were
    // sent.
    ASSERT_TRUE (pumpUntil ([&] { return outcomes.back()->arrived; }));

    const auto trace = bridge->getTrace();
    ASSERT_EQ (trace.size(), 300);
    const std::regex line (R"(\d\d:\d\d:\d\d t(\d+) failed after \d+ ms: Live is not answering on port \d+\. .*)");
    std::smatch m;
    // The match object points into the text it was made from, so the lines are copied into strings
    // that live as long as m is used.
    const auto first = trace[0].toStdString(), last = trace[299].toStdString();
    ASSERT_TRUE (std::regex_match (first, m, line)) << first;
    EXPECT_EQ (m[1], "1");
    ASSERT_TRUE (std::regex_match (last, m, line)) << last;
    EXPECT_EQ (m[1], "300");
}

// Closes the bridge with one request under way and three waiting, one of them without a callback.
// Each caller that gave a callback must hear back, on the message thread.
TEST_F (WireTest, ShutDownAnswersTheQueueWithBridgeClosed)
{
    const auto first = plainRequest ("get_tracks");
    ScriptedPeer peer ({ { receive (first), stall() } });
    usePort (peer.port());

    std::vector<std::shared_ptr<Outcome>> outcomes { sendKeeping (*bridge, "get_tracks") };
    // Makes sure the first request is on the wire before the others are queued. Without this wait
    // it might still be in the queue itself when the bridge closes.
    ASSERT_TRUE (peer.waitForBytes (0, first.size(), 5000));
    outcomes.push_back (sendKeeping (*bridge, "get_session_info"));
    bridge->send ("stop_playback", {}, nullptr, 2000);
    outcomes.push_back (sendKeeping (*bridge, "get_all_meters", {}, 1500));

    // Lets go of the fixture's bridge. The outcomes are held by shared pointers and can still be
    // filled in afterwards.
    bridge.reset();

    ASSERT_TRUE (pumpUntil ([&] { return outcomes.back()->arrived; }));
    for (const auto& o : outcomes)
    {
        EXPECT_TRUE (o->arrived);
        EXPECT_TRUE (o->onMessageThread);
        EXPECT_FALSE (o->result.ok);
        EXPECT_EQ (o->result.error, "Bridge closed");
        // Even the request already sent reports 0 ms and no value, the same as those that never
        // left the queue.
        EXPECT_EQ (o->result.rttMs, 0);
        EXPECT_TRUE (o->result.value.isVoid());
    }
    // None of the waiting requests may be written during the shutdown.
    EXPECT_EQ (peer.received (0), first);
}

TEST (ReplyText, EscapedSurrogatePairsBecomeTheirCharacters)
{
    // Python escapes characters beyond the Basic Multilingual Plane as pairs.
    const struct { const char* escaped; const char* text; } cases[] = {
        { R"(\ud83c\udfb9 Keys)", "\xf0\x9f\x8e\xb9 Keys" },
        { R"(\uD83E\uDD41\ud834\udd1e)", "\xf0\x9f\xa5\x81\xf0\x9d\x84\x9e" },
        { R"(\u00e9 \u65e5)", "\xc3\xa9 \xe6\x97\xa5" },
        { R"(\\ud83c\\udfb9)", R"(\ud83c\udfb9)" },
        { R"(\\\ud83c\udfb9)", "\\\xf0\x9f\x8e\xb9" },
        { R"(half \ud83c alone)", "half \xef\xbf\xbd alone" },
        { R"(\udfb9 low first)", "\xef\xbf\xbd low first" },
        { R"(\ud83c\u0041)", "\xef\xbf\xbd" "A" },
        { R"(\ud83c\ud83c\udfb9)", "\xef\xbf\xbd\xf0\x9f\x8e\xb9" },
        { R"(end \ud83c)", "end \xef\xbf\xbd" },
    };
    for (const auto& c : cases)
    {
        const std::string reply = std::string (R"({"status": "success", "result": ")") + c.escaped + "\"}";
        ReplyAssembler assembler;
        ASSERT_EQ (assembler.append (reply.data(), reply.size()), ReplyAssembler::Progress::complete) << c.escaped;
        juce::var value;
        ASSERT_TRUE (assembler.parse (value)) << c.escaped;
        EXPECT_EQ (value["result"].toString(), juce::String::fromUTF8 (c.text)) << c.escaped;
        // A surrogate half written out as three bytes would not be valid UTF-8, so the encoding is
        // checked as well as the text. The -1 means up to the terminating null.
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (value["result"].toString().toRawUTF8(), -1)) << c.escaped;
    }
}
