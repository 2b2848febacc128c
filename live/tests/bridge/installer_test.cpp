// The carried Remote Script, version markers and the installer, in a
// temporary HOME.
#include "bridge_test_support.h"

#include <unistd.h>

namespace
{
// home is declared before bridge, so the temporary HOME is in place when the bridge is constructed
// and outlives it. installed() asks the bridge for its folder at each call and therefore follows
// useFolder().
struct InstallerTest : ::testing::Test
{
    TemporaryHome home;
    LiveBridge bridge;

    juce::File installed() const { return bridge.getScriptDir().getChildFile ("TessivaLive/__init__.py"); }

    void useFolder (const juce::File& folder)
    {
        juce::String error;
        ASSERT_TRUE (bridge.setScriptDir (folder.getFullPathName(), error)) << error;
    }

    static juce::MemoryBlock carried()
    {
        int numBytes = 0;
        const char* bytes = LiveBridge::findBundledScript (numBytes);
        return { bytes, (size_t) numBytes };
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    // Returns nothing because gtest's ASSERT macros may only stand in a function returning void.
    static void link (const juce::File& target, const juce::File& at)
    {
        ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), at.getFullPathName().toRawUTF8()), 0);
    }
};
} // namespace

TEST_F (InstallerTest, CarriesTheScriptFileUnchanged)
{
    const auto source = juce::File (TESSIVA_LIVE_SCRIPT_FILE);
    ASSERT_TRUE (source.existsAsFile());
    // Without this check two empty blocks would compare equal below and the test would pass with
    // nothing carried.
    EXPECT_GT (carried().getSize(), 0u);
    EXPECT_TRUE (carried() == bytesOf (source));
}

TEST_F (InstallerTest, VersionMarkers)
{
    // The marker is BRIDGE_VERSION, one space, an equals sign, one space and a double quote; other
    // spacing or single quotes give an empty version. The first match wins, even as the tail of a
    // longer name, so OLD_BRIDGE_VERSION yields 0.8. What follows up to the closing quote is
    // trimmed: "  1.2 beta " becomes "1.2 beta".
    const struct { const char* text; const char* version; } cases[] = {
        { "BRIDGE_VERSION = \"0.9.0\"\n", "0.9.0" },
        { "# TessivaLive\r\nHOST = \"127.0.0.1\"\r\nBRIDGE_VERSION = \"0.9.0\"\r\n", "0.9.0" },
        { "BRIDGE_VERSION = \"  1.2 beta \"", "1.2 beta" },
        { "BRIDGE_VERSION = \"1.0\"\nBRIDGE_VERSION = \"2.0\"", "1.0" },
        { "OLD_BRIDGE_VERSION = \"0.8\"", "0.8" },
        { "BRIDGE_VERSION = \" 0.9.1\n\n", "0.9.1" },   // no closing quote: the rest, trimmed
        { "BRIDGE_VERSION = \"\"", "" },
        { "BRIDGE_VERSION=\"0.9.0\"", "" },
        { "BRIDGE_VERSION = '0.9.0'", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (LiveBridge::parseBridgeVersion (c.text), c.version) << c.text;
}

TEST_F (InstallerTest, InstalledVersions)
{
    // A null content stands for no script at all, which reads as an empty version. A script that
    // is there but has no marker, or an empty one, reads as "unknown", so the two states stay
    // distinct.
    const struct { const char* content; const char* version; } cases[] = {
        { nullptr, "" },
        { "import socket\n", "unknown" },
        { "BRIDGE_VERSION = \"\"\n", "unknown" },
        { "BRIDGE_VERSION = \"0.8.2\"\n", "0.8.2" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.content == nullptr ? "none" : c.content);
        // Removes what the previous case left; the null case then runs with no folder at all.
        installed().getParentDirectory().deleteRecursively();
        if (c.content != nullptr)
        {
            installed().getParentDirectory().createDirectory();
            installed().replaceWithText (c.content);
        }
        EXPECT_EQ (bridge.getInstalledVersion(), c.version);
        // "unknown" counts as installed too: the flag follows whether a script is there, not
        // whether its version could be read.
        EXPECT_EQ ((bool) bridge.getStatus()["installed"], juce::String (c.version).isNotEmpty());
    }

    // The last case left a file here, which has to go before a folder can take its name.
    installed().deleteFile();
    installed().createDirectory(); // a folder of that name is no script
    EXPECT_EQ (bridge.getInstalledVersion(), "");
}

TEST_F (InstallerTest, CreatesAMissingNestedFolder)
{
    // None of these three levels exists yet, so the install has to create them all as well as
    // TessivaLive itself.
    const auto folder = home.folder().getChildFile ("a/b/Remote Scripts");
    useFolder (folder);

    juce::String error;
    ASSERT_TRUE (bridge.installScript (error)) << error;
    EXPECT_EQ (error, "");
    EXPECT_TRUE (bytesOf (folder.getChildFile ("TessivaLive/__init__.py")) == carried());
    EXPECT_EQ (bridge.getInstalledVersion(), LiveBridge::parseBridgeVersion (carried().toString()));
}

TEST_F (InstallerTest, InstallingTwiceLeavesOneFreshScript)
{
    juce::String error;
    ASSERT_TRUE (bridge.installScript (error)) << error;

    const auto folder = installed().getParentDirectory();
    // The text differs from the carried script, so the byte comparison after the second install
    // can only hold if the file was really written again.
    installed().replaceWithText ("BRIDGE_VERSION = \"0.1\"\n");
    folder.getChildFile ("__pycache__").createDirectory();
    folder.getChildFile ("__pycache__/__init__.cpython-311.pyc").replaceWithText ("stale");

    ASSERT_TRUE (bridge.installScript (error)) << error;
    EXPECT_TRUE (bytesOf (installed()) == carried());
    // Looks at files and folders one level deep: a leftover __pycache__ or temporary file would
    // make the count 2.
    const auto children = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ (children.size(), 1);
    EXPECT_EQ (children[0].getFileName(), "__init__.py");
}

TEST_F (InstallerTest, SymlinksInPycacheAreRemovedNotFollowed)
{
    juce::String error;
    ASSERT_TRUE (bridge.installScript (error)) << error;
    const auto folder = installed().getParentDirectory();

    // Lies outside the script folder and has a file at two depths, so a recursive delete that went
    // through the link would show in either one.
    const auto kept = home.folder().getChildFile ("kept");
    kept.getChildFile ("inner").createDirectory();
    kept.getChildFile ("precious.txt").replaceWithText ("keep me");
    kept.getChildFile ("inner/also.txt").replaceWithText ("keep me too");

    // The link can be __pycache__ itself or an entry inside a real __pycache__; these meet
    // different steps of a recursive delete, so both are tried.
    const struct { const char* name; bool linkIsTheFolder; } cases[] = {
        { "__pycache__ is a link", true },
        { "__pycache__ holds a link", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto pycache = folder.getChildFile ("__pycache__");
        if (c.linkIsTheFolder)
            link (kept, pycache);
        else
        {
            pycache.createDirectory();
            link (kept, pycache.getChildFile ("elsewhere"));
        }

        ASSERT_TRUE (bridge.installScript (error)) << error;
        EXPECT_FALSE (pycache.exists());
        // exists() follows a link to its target, so a link left behind with its target gone would
        // pass the line above; this one looks at the link itself.
        EXPECT_FALSE (pycache.isSymbolicLink());
        EXPECT_EQ (kept.getChildFile ("precious.txt").loadFileAsString(), "keep me");
        EXPECT_EQ (kept.getChildFile ("inner/also.txt").loadFileAsString(), "keep me too");
    }
}

TEST_F (InstallerTest, FailuresSaySoAndChangeNothing)
{
    // A file where the folder should be.
    const auto blocker = home.folder().getChildFile ("not a folder");
    // A regular file cannot hold a subfolder, so creating TessivaLive below it must fail.
    blocker.replaceWithText ("mine");
    useFolder (blocker);

    juce::String error;
    EXPECT_FALSE (bridge.installScript (error));
    const auto prefix = "Could not create " + blocker.getChildFile ("TessivaLive").getFullPathName() + ": ";
    EXPECT_TRUE (error.startsWith (prefix)) << error;
    // The reason after the prefix is only required to be there; its wording is not compared.
    EXPECT_GT (error.length(), prefix.length());
    EXPECT_EQ (blocker.loadFileAsString(), "mine");

    // A folder where the script should be: nothing replaces it, nothing is left beside it.
    const auto folder = home.folder().getChildFile ("Scripts");
    useFolder (folder);
    // installed() now points into the new folder, and createDirectory makes the missing parents
    // too. The script's own name becomes a folder with a file in it, which a careless replace
    // would lose.
    installed().createDirectory();
    installed().getChildFile ("mine.txt").replaceWithText ("mine");
    // Emptied so that the text compared below can only come from this call.
    error.clear();
    EXPECT_FALSE (bridge.installScript (error));
    EXPECT_EQ (error, "Could not write " + installed().getFullPathName());
    EXPECT_EQ (installed().getChildFile ("mine.txt").loadFileAsString(), "mine");
    EXPECT_EQ (installed().getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
}
