// tessivaLive through the native-function table, for what needs no Live:
// answers given at once, the port and the script folder, and Live closed.
#include "live_page.h"
#include "closed_port.h"

#include "BridgeSettings.h"

#include <gtest/gtest.h>

namespace
{
// The keys of a status answer in their exact order; setPort and ping answer with these too, and
// install adds two more at the end.
const char* const statusKeys = "connected,status,liveVersion,remoteVersion,lastError,port,bundledVersion,"
                               "installedVersion,installed,scriptDir,defaultScriptDir,platform";

// Runs the page against a port where nothing listens. closed is declared before page because page
// is constructed from its port, and members are made in the order of declaration.
struct LiveActions : ::testing::Test
{
    ClosedPort closed;
    LivePage page { closed.port() };

    // An answer that must come at once, before any message is dispatched.
    juce::var answerAtOnce (const juce::Array<juce::var>& args)
    {
        // The count is read straight after begin(), before any message has run, so an answer that
        // needed the message loop would show as 0. The second count, after the dispatch, catches a
        // repeated answer.
        const auto made = page.begin (args);
        EXPECT_EQ (made.count(), 1u);
        LivePage::dispatchPending();
        EXPECT_EQ (made.count(), 1u);
        return made.first();
    }
    juce::var answerAtOnce (const juce::var& options) { return answerAtOnce (juce::Array<juce::var> { options }); }

    // Reads the file anew each time, so it shows what was saved and not what the bridge holds in
    // memory.
    juce::var settings() { return BridgeSettings::read (BridgeSettings::getSettingsFile()); }

    juce::String portText() const
    {
        return "Live is not answering on port " + juce::String (closed.port())
             + ". Is Live open with TessivaLive selected as a Control Surface?";
    }
};
} // namespace

TEST_F (LiveActions, UnknownActionsAndLaterAreasAnswerAtOnceWithoutSendingAnything)
{
    using O = LivePage;
    // These answers are plain strings, not objects. Arguments that are missing, void or not an
    // object, and objects without an action, all give an empty name. Names are matched exactly:
    // "Status" fails for its capital, and " ping" for its blank, which makes the two spaces in the
    // expected text. The number 7 is turned into text.
    const struct { juce::Array<juce::var> args; juce::var answer; } cases[] = {
        { {}, "Unknown action: " },
        { { juce::var() }, "Unknown action: " },
        { { 5 }, "Unknown action: " },
        { { "status" }, "Unknown action: " },
        { { O::options ({}) }, "Unknown action: " },
        { { O::options ({ { "action", "Status" } }) }, "Unknown action: Status" },
        { { O::options ({ { "action", " ping" } }) }, "Unknown action:  ping" },
        { { O::options ({ { "action", 7 } }) }, "Unknown action: 7" },
        { { O::options ({ { "type", "get_tracks" } }) }, "Unknown action: " },
    };
    for (const auto& c : cases)
        EXPECT_EQ (answerAtOnce (c.args), c.answer) << juce::JSON::toString (juce::var (c.args), true);

    // These names are recognised, so they answer with an object holding ok and error instead of
    // the plain string above. The two endings allow for a singular or a plural subject.
    for (const char* action : { "experiment", "experimentResolve", "experimentStatus" })
    {
        const auto answer = answerAtOnce (O::options ({ { "action", action } }));
        EXPECT_EQ (keysOf (answer), "ok,error") << action;
        EXPECT_FALSE ((bool) answer["ok"]) << action;
        EXPECT_TRUE (answer["error"].toString().endsWith (" is not available in this version of Tessiva yet.")
                     || answer["error"].toString().endsWith (" are not available in this version of Tessiva yet."))
            << answer["error"].toString();
    }
    EXPECT_TRUE (page.bridge().getTrace().isEmpty()) << "nothing was sent to Live";
}

TEST_F (LiveActions, StatusIsTheBridgeStatusObject)
{
    const auto status = answerAtOnce (LivePage::options ({ { "action", "status" } }));
    EXPECT_EQ (keysOf (status), statusKeys);
    EXPECT_EQ ((int) status["port"], closed.port()) << "read from live-bridge.json";
    EXPECT_EQ (status["status"].toString(), "disconnected");
}

TEST_F (LiveActions, LiveClosedAnswersTheFirstFailureAndSendsNoMore)
{
    // With Live closed the first of the three requests fails, and the chain stops there. The
    // answer then has the shape of a failed command, without hello, session and tracks, and the
    // single trace line shows that nothing followed.
    const auto test = page.call (LivePage::options ({ { "action", "test" } }));
    EXPECT_EQ (keysOf (test), "ok,rttMs,error,result");
    EXPECT_FALSE ((bool) test["ok"]);
    EXPECT_TRUE (test["rttMs"].isInt());
    EXPECT_EQ (test["error"].toString(), portText());
    EXPECT_TRUE (test["result"].isVoid());
    const auto trace = page.bridge().getTrace();
    ASSERT_EQ (trace.size(), 1) << trace.joinIntoString ("\n");
    EXPECT_TRUE (trace[0].contains (" hello failed after ")) << trace[0];

    // ping keeps the shape of a status even when it fails: there is no ok, and the reason is found
    // in lastError.
    const auto ping = page.call (LivePage::options ({ { "action", "ping" } }));
    EXPECT_EQ (keysOf (ping), statusKeys);
    EXPECT_EQ (ping["lastError"].toString(), portText());
    EXPECT_EQ (ping["status"].toString(), "disconnected");

    const auto find = page.call (LivePage::options ({ { "action", "findTrack" } }));
    EXPECT_EQ (keysOf (find), "ok,error");
    EXPECT_EQ (find["error"].toString(), portText());
    // A search that cannot reach Live must not be left listening for a track.
    EXPECT_FALSE (page.search().isListening());

    const auto command = page.call (LivePage::options ({ { "action", "command" }, { "type", "get_tracks" } }));
    EXPECT_EQ (keysOf (command), "ok,rttMs,error,result");
    EXPECT_EQ (command["error"].toString(), portText());
}

TEST_F (LiveActions, SetPortConvertsClampsAndSaves)
{
    // Ports that take a number stay the closed one, so that the ping each
    // setPort sends reaches nothing else on this machine.
    const auto p = juce::String (closed.port());
    // The options are written as JSON text so that each value gets the type a parser would give
    // it. A missing, null, array or non-numeric port counts as 0 and is raised to 1024, as -5 is,
    // while 70000 is lowered to 65535. Digits in a string are accepted, and a fraction is cut off,
    // not rounded. 1e300 does not fit an int, so it has to be limited before it is converted.
    const struct { juce::String options; int port; } cases[] = {
        { R"({"action": "setPort"})", 1024 },
        { R"({"action": "setPort", "port": 70000})", 65535 },
        { R"({"action": "setPort", "port": )" + p + "}", closed.port() },
        { R"({"action": "setPort", "port": ")" + p + "\"}", closed.port() },
        { R"({"action": "setPort", "port": )" + p + ".9}", closed.port() },
        { R"({"action": "setPort", "port": -5})", 1024 },
        { R"({"action": "setPort", "port": null})", 1024 },
        { R"({"action": "setPort", "port": "nine"})", 1024 },
        { R"({"action": "setPort", "port": [9879]})", 1024 },
        { R"({"action": "setPort", "port": 1e300})", 65535 },
    };
    for (const auto& c : cases)
    {
        juce::var options;
        ASSERT_TRUE (juce::JSON::parse (c.options, options).wasOk());
        const auto status = answerAtOnce (options);
        EXPECT_EQ (keysOf (status), statusKeys) << c.options;
        // The port must agree in three places: the answer, the settings file and the running
        // bridge. The answer comes at once, without waiting for the ping that follows the change.
        EXPECT_EQ ((int) status["port"], c.port) << c.options;
        EXPECT_EQ ((int) settings()["port"], c.port) << c.options;
        EXPECT_EQ (page.bridge().getPort(), c.port) << c.options;
    }
}

TEST_F (LiveActions, InstallTakesSavesOrRefusesTheFolder)
{
    const auto defaultDir = LiveBridge::defaultScriptDir();
    const auto custom = page.homeFolder().getChildFile ("My Scripts");
    // An ordinary file, used further down as the parent of a script folder: no folder can be made
    // beneath it, so that install has to fail.
    const auto aFile = page.homeFolder().getChildFile ("a file");
    ASSERT_TRUE (aFile.replaceWithText ("not a folder"));
    // Taken before any install. Only the first two rows save nothing, and they run before any row
    // that saves, so this one copy serves for both.
    const auto settingsBefore = BridgeSettings::getSettingsFile().loadFileAsString();

    struct Case
    {
        const char* name;
        juce::var options;
        bool ok;
        juce::String error;          // what installError starts with
        juce::File scriptDir;        // in use afterwards
        bool saves;
        juce::String savedDir;
    };
    using O = LivePage;
    // The rows run in order on one page, and each starts from the folder the row before left in
    // use. The third sets the custom folder, which the fourth, with no dir, must still use; the
    // fifth moves to a folder that fails yet stays set, and the sixth returns to the default. The
    // refused row has to come first, while the default folder is still without a script, because
    // it expects installed to be false.
    const Case cases[] = {
        { "a relative dir is refused", O::options ({ { "action", "install" }, { "dir", "Scripts/Live" } }),
          false, "The script folder must be a full path, not \"Scripts/Live\".", defaultDir, false, "" },
        { "no dir keeps the default and saves nothing", O::options ({ { "action", "install" } }),
          true, "", defaultDir, false, "" },
        { "a full path is taken, trimmed and saved",
          O::options ({ { "action", "install" }, { "dir", "  " + custom.getFullPathName() + "\t" } }),
          true, "", custom, true, custom.getFullPathName() },
        { "no dir keeps the folder set before", O::options ({ { "action", "install" } }),
          true, "", custom, true, custom.getFullPathName() },
        { "a folder that cannot be made fails and is kept",
          O::options ({ { "action", "install" }, { "dir", aFile.getChildFile ("sub").getFullPathName() } }),
          false, "", aFile.getChildFile ("sub"), true, aFile.getChildFile ("sub").getFullPathName() },
        { "blanks reset to the default and save an empty folder",
          O::options ({ { "action", "install" }, { "dir", "   " } }), true, "", defaultDir, true, "" },
    };

    for (const auto& c : cases)
    {
        const auto status = answerAtOnce (c.options);
        EXPECT_EQ (keysOf (status), juce::String (statusKeys) + ",installOk,installError") << c.name;
        EXPECT_EQ ((bool) status["installOk"], c.ok) << c.name;
        // The error is empty exactly when the install succeeded. This matters for the row whose
        // folder cannot be made: its expected text is empty, which the startsWith check below
        // accepts for any message, so only this line requires one.
        EXPECT_EQ (status["installError"].toString().isEmpty(), c.ok) << c.name;
        EXPECT_TRUE (status["installError"].toString().startsWith (c.error)) << c.name << ": " << status["installError"].toString();
        EXPECT_EQ (status["scriptDir"].toString(), c.scriptDir.getFullPathName()) << c.name;
        EXPECT_EQ ((bool) status["installed"], c.ok) << c.name;
        // Looks on the disk for the script itself, so the installed flag is not taken at its word.
        EXPECT_EQ (c.scriptDir.getChildFile ("TessivaLive/__init__.py").existsAsFile(), c.ok) << c.name;

        if (c.saves)
        {
            EXPECT_EQ (settings()["scriptDir"].toString(), c.savedDir) << c.name;
        }
        else
        {
            EXPECT_EQ (BridgeSettings::getSettingsFile().loadFileAsString(), settingsBefore) << c.name;
        }
    }
    EXPECT_FALSE (page.homeFolder().getChildFile ("Scripts").exists()) << "a refused folder is never made";
}
