// live-bridge.json in a temporary HOME: what a file loads as, and the exact
// bytes a save writes.
#include "bridge_test_support.h"

namespace
{
// Holds no bridge: the settings are read when one is constructed, so each test writes its file
// first and makes the bridge after.
struct SettingsTest : ::testing::Test
{
    TemporaryHome home;

    juce::File settingsFile() const
    {
        return home.folder().getChildFile (".config/Morvenix/Tessiva/live-bridge.json");
    }

    void writeSettings (const std::string& text) const
    {
        settingsFile().getParentDirectory().createDirectory();
        // Writes the bytes as given, where replaceWithText would convert the line endings.
        settingsFile().replaceWithData (text.data(), text.size());
    }

    std::string fileBytes() const
    {
        juce::MemoryBlock data;
        settingsFile().loadFileAsData (data);
        return data.toString().toStdString();
    }

    juce::String defaultDir() const
    {
        return home.folder().getChildFile ("Documents/Ableton/User Library/Remote Scripts").getFullPathName();
    }
};
} // namespace

TEST_F (SettingsTest, TheFileIsWhereTheUserDataLives)
{
    EXPECT_EQ (LiveBridge::getSettingsFile(), settingsFile());
}

TEST_F (SettingsTest, PortsLoadClamped)
{
    // Numbers are clamped to 1024..65535 and fractions are cut off, so 9000.7 gives 9000; a string
    // of digits counts as a number. A port that is present but not numeric ends at the lower
    // limit, 1024. Only a missing port, or text that is no JSON object, gives the default 9879.
    const struct { const char* file; int port; } cases[] = {
        { R"({"port": 80})", 1024 },
        { R"({"port": 70000})", 65535 },
        { R"({"port": "9000"})", 9000 },
        { R"({"port": 9000.7})", 9000 },
        { R"({"port": 4294977175})", 65535 }, // would wrap to 9879 as a 32-bit integer
        { R"({"port": -5})", 1024 },
        { R"({"port": null})", 1024 },
        { R"({"port": "busy"})", 1024 },
        { R"({"port": true})", 1024 },
        { R"({"scriptDir": ""})", 9879 },
        { R"({})", 9879 },
        { "[9000]", 9879 },
        { "port = 9000", 9879 },
        { "", 9879 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        writeSettings (c.file);
        LiveBridge bridge;
        EXPECT_EQ (bridge.getPort(), c.port);
    }

    // No file at all gives the same default as an empty one.
    settingsFile().deleteFile();
    LiveBridge bridge;
    EXPECT_EQ (bridge.getPort(), 9879);
}

TEST_F (SettingsTest, ScriptFoldersLoadOnlyAsFullPaths)
{
    const auto configured = home.folder().getChildFile ("Live/Remote Scripts").getFullPathName();
    // An empty or missing folder means the default, and a leading ~ is expanded to the temporary
    // HOME before the path is judged.
    const struct { std::string file; juce::String scriptDir; } cases[] = {
        { R"({"port": 9000})", defaultDir() },
        { R"({"scriptDir": ""})", defaultDir() },
        { R"({"scriptDir": ")" + configured.toStdString() + "\"}", configured },
        { R"({"scriptDir": "~/Music/Remote Scripts"})", home.folder().getChildFile ("Music/Remote Scripts").getFullPathName() },
        // Relative to whatever folder the program runs in: refused, the default is used.
        { R"({"scriptDir": "Remote Scripts"})", defaultDir() },
        { R"({"scriptDir": "../Remote Scripts"})", defaultDir() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        writeSettings (c.file);
        LiveBridge bridge;
        EXPECT_EQ (bridge.getScriptDir().getFullPathName(), c.scriptDir);
    }
}

TEST_F (SettingsTest, SavingWritesTheExactBytes)
{
    LiveBridge bridge;
    // Constructing a bridge writes nothing, so the save below has to create the folder as well.
    ASSERT_FALSE (settingsFile().getParentDirectory().exists());

    bridge.saveSettings();
    // Lines end in CR LF with none after the closing brace. The folder was not set, so it is
    // stored as an empty string and not as the default path it resolves to.
    EXPECT_EQ (fileBytes(), "{\r\n  \"port\": 9879,\r\n  \"scriptDir\": \"\"\r\n}");

    juce::String error;
    // The quotes in the name must come out escaped in the JSON, and the reload further down must
    // turn them back into the same folder.
    const auto folder = home.folder().getChildFile ("Live \"Scripts\"/Remote Scripts");
    bridge.setPort (9000);
    ASSERT_TRUE (bridge.setScriptDir (folder.getFullPathName(), error));
    bridge.saveSettings();
    EXPECT_EQ (fileBytes(), "{\r\n  \"port\": 9000,\r\n  \"scriptDir\": \""
                                + folder.getFullPathName().replace ("\"", "\\\"").toStdString() + "\"\r\n}");

    // Nothing but the file is left in its folder, hidden temporary files included.
    EXPECT_EQ (settingsFile().getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);

    LiveBridge reloaded;
    EXPECT_EQ (reloaded.getPort(), 9000);
    EXPECT_EQ (reloaded.getScriptDir(), folder);

    // An empty path is accepted and takes the setting back to the default, while the port of 9000
    // stays.
    ASSERT_TRUE (reloaded.setScriptDir ("", error));
    reloaded.saveSettings();
    EXPECT_EQ (fileBytes(), "{\r\n  \"port\": 9000,\r\n  \"scriptDir\": \"\"\r\n}");
}

TEST_F (SettingsTest, RelativeScriptFolderIsRefused)
{
    LiveBridge bridge;
    juce::String error;
    // A refusal returns false, repeats the rejected path in its message and leaves the folder as
    // it was, here the default.
    EXPECT_FALSE (bridge.setScriptDir ("Ableton/Remote Scripts", error));
    EXPECT_EQ (error, "The script folder must be a full path, not \"Ableton/Remote Scripts\".");
    EXPECT_EQ (bridge.getScriptDir().getFullPathName(), defaultDir());
}

TEST_F (SettingsTest, PortsSetLikeTheFileReadsThem)
{
    LiveBridge bridge;
    // The same rules as for the file: an empty var acts like null and gives 1024, and 9001.9 is
    // cut to 9001, not rounded to 9002.
    const struct { juce::var value; int port; } cases[] = {
        { 80, 1024 }, { 70000, 65535 }, { "12000", 12000 }, { juce::var(), 1024 }, { 9001.9, 9001 },
    };
    for (const auto& c : cases)
    {
        bridge.setPort (c.value);
        EXPECT_EQ (bridge.getPort(), c.port) << c.value.toString();
    }
}
