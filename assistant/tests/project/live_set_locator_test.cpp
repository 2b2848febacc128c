// The locator on fixture folders and logs in a temporary HOME: what Live's
// title, its logs, the remembered path and the search each find.
#include "LiveSetLocator.h"
#include "temporary_home.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

namespace
{
// Lays out set files and Live logs of chosen ages in a temporary HOME and checks which set the
// locator settles on. With a window title, the parsed name leads to the remembered file, then the
// logs, then a folder search, and an untitled name stops before them; with an empty title only the
// remembered file and the logs count. Some tests call the single stages directly, others go
// through locateLiveSet. Modification times decide between logs and between search hits, so the
// helpers set them explicitly.
struct Locator : ::testing::Test
{
    // Declared before home, so JUCE is started before the temporary folder is made and shut down
    // after it is gone.
    juce::ScopedJuceInitialiser_GUI gui;
    TemporaryHome home;

    juce::File config() const { return home.folder().getChildFile (".config"); }
    juce::File music() const { return home.folder().getChildFile ("Music"); }

    // A set file whose last change is ageSeconds ago.
    juce::File set (const juce::String& path, int ageSeconds = 0) const
    {
        auto file = home.folder().getChildFile (path);
        EXPECT_TRUE (file.create().wasOk()) << path;
        EXPECT_TRUE (file.replaceWithText ("<als/>"));
        // Set after the text is written, because writing would move the time back to now.
        file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::seconds (ageSeconds));
        return file;
    }

    // A Live log holding one "Loading document" line per set, in the order given.
    juce::File log (const juce::String& liveFolder, const juce::String& name, const juce::StringArray& sets, int ageSeconds,
                    const juce::String& lineEnd = "\n") const
    {
        auto file = config().getChildFile ("Ableton").getChildFile (liveFolder).getChildFile (name);
        juce::String text;
        // A filler line follows each entry, so the reader has to pick the loading lines out.
        // lineEnd lets a test use \r\n or a bare \r as well.
        for (const auto& s : sets)
            text << "2026-12-26T10:00:00.000: info: Loading document \"" << s << "\"" << lineEnd << "other line" << lineEnd;
        EXPECT_TRUE (file.create().wasOk());
        EXPECT_TRUE (file.replaceWithText (text));
        file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::seconds (ageSeconds));
        return file;
    }

    // Returns void because ASSERT_TRUE can only be used in such functions; set and log return a
    // file and so use EXPECT_TRUE.
    void setsJson (const juce::String& text) const
    {
        const auto file = config().getChildFile ("Morvenix/Tessiva/sets.json");
        ASSERT_TRUE (file.create().wasOk());
        ASSERT_TRUE (file.replaceWithText (text));
    }
};

juce::StringArray pathsOf (const juce::Array<juce::File>& files)
{
    juce::StringArray paths;
    for (const auto& f : files)
        paths.add (f.getFullPathName());
    return paths;
}
} // namespace

TEST (LiveWindowTitle, ParsesNameProjectAndUnsavedMark)
{
    // The unsaved flag comes from the name, not from the star: "*Night Drive [Songs]*" is false,
    // while an empty name or one starting with "untitled" in whatever case is true. A project is
    // split off only when the bracket closes at the very end, and it runs from the first opening
    // bracket to that last one, so "Mix [One] [Two]" gives "Mix" and "One] [Two".
    struct Case
    {
        const char* title;
        const char* name;
        const char* project;
        bool unsaved;
    } cases[] = {
        { "Night Drive [Night Drive Project] - Ableton Live 12 Suite", "Night Drive", "Night Drive Project", false },
        { "*Night Drive [Songs]* - Ableton Live 11 Standard", "Night Drive", "Songs", false },
        { "Night Drive* [Songs] - Ableton Live 11", "Night Drive*", "Songs", false }, // only the ends lose their stars
        { "  Bass Ideas  - Ableton Live 12 Lite", "Bass Ideas", "", false },
        { "Untitled - Ableton Live 12 Suite", "Untitled", "", true },
        { "*untitled 3* - Ableton Live 12 Suite", "untitled 3", "", true },
        { "UNTITLED2 [x] - Ableton Live 12", "UNTITLED2", "x", true },
        { "", "", "", true },
        { " - Ableton Live 12", "", "", true },
        { "A [b] c - Ableton Live 12", "A [b] c", "", false }, // no closing bracket at the end
        { "Mix [One] [Two] - Ableton Live 12", "Mix", "One] [Two", false },
    };
    for (const auto& c : cases)
    {
        const auto parsed = parseLiveWindowTitle (c.title);
        EXPECT_EQ (parsed.name, c.name) << c.title;
        EXPECT_EQ (parsed.project, c.project) << c.title;
        EXPECT_EQ (parsed.unsaved, c.unsaved) << c.title;
    }
}

TEST_F (Locator, LogsAreReadNewestFirstFromTheirLastLines)
{
    const auto a = set ("Music/Sets/A Project/A.als");
    const auto b = set ("Music/Sets/B Project/B.als");
    const auto c = set ("Music/Sets/C.als");
    const auto t = set ("Music/Templates/T.als");
    const auto d = set ("Music/User Library/Defaults/D.als");
    // Older log: c then a; newer log (another Live version): a, b, a template, a default, then b again.
    log ("Live 11.3.4", "Log.txt", { c.getFullPathName(), a.getFullPathName() }, 3600, "\r\n");
    // This log is 60 seconds old against 3600 for the other, so it is read first, from the bottom
    // up: B.alsx has the wrong ending, the relative path and the missing file are dropped, and so
    // are D and T although they exist. That leaves b, then a. The older log adds c, as its a is
    // already known.
    log ("Live 12.1", "Preferences/Log.txt",
         { a.getFullPathName(), b.getFullPathName(), t.getFullPathName(), d.getFullPathName(),
           home.folder().getChildFile ("Music/gone.als").getFullPathName(), "relative/x.als", b.getFullPathName() + "x" },
         60, "\r");
    // The newest log of the three, so its set would come first if the folder name were not
    // checked.
    log ("Not Live", "Log.txt", { set ("Music/Other.als").getFullPathName() }, 0);

    EXPECT_EQ (pathsOf (scanLiveLogs()), (juce::StringArray { b.getFullPathName(), a.getFullPathName(), c.getFullPathName() }));
}

TEST_F (Locator, WithoutALiveWindowTheRememberedThenTheLoggedSetIsTaken)
{
    const auto remembered = set ("Music/Kept/Kept Set.als");
    const auto logged = set ("Music/Logged/Logged Set.als");

    // The remembered path is absolute but nothing lies there, and there is no log yet, so no stage
    // can answer.
    auto info = locateLiveSet (home.folder().getChildFile ("Music/missing.als").getFullPathName(), "");
    EXPECT_EQ (info.how, "unknown");
    EXPECT_EQ (info.als, juce::File());
    EXPECT_TRUE (info.unsaved);

    log ("Live 12.0", "Log.txt", { logged.getFullPathName() }, 0);
    info = locateLiveSet ("Music/Kept/Kept Set.als", ""); // a relative path is no remembered file
    EXPECT_EQ (info.how, "log");
    EXPECT_EQ (info.name, "Logged Set");
    EXPECT_EQ (info.als, logged);
    EXPECT_TRUE (info.unsaved);

    info = locateLiveSet (remembered.getFullPathName(), "");
    EXPECT_EQ (info.how, "remembered");
    EXPECT_EQ (info.name, "Kept Set");
    // The folder is called Kept, yet project stays empty: it is taken from the window title, and
    // there is none here.
    EXPECT_EQ (info.project, "");
    EXPECT_TRUE (info.unsaved);
}

TEST_F (Locator, AnUntitledSetIsUnsavedAndNeverSearched)
{
    // The file exists where a search would look, so an empty als below shows that no search was
    // made.
    set ("Music/Untitled.als");
    const auto info = locateLiveSet ({}, "*Untitled* - Ableton Live 12 Suite");
    EXPECT_EQ (info.name, "Untitled");
    EXPECT_EQ (info.how, "unsaved");
    EXPECT_TRUE (info.unsaved);
    EXPECT_EQ (info.als, juce::File());
}

TEST_F (Locator, ASavedSetIsMatchedByFileAndProjectName)
{
    const auto elsewhere = set ("Music/Elsewhere/Groove.als");
    // Differs from the title in case and is 100 seconds older than its rival, so only the project
    // folder's name can speak for it. The name reported below is the title's "Groove", not the
    // file's "groove".
    const auto right = set ("Music/Deep/Groove Project/groove.als", 100);
    const auto other = set ("Music/Other.als");
    log ("Live 12.0", "Log.txt", { right.getFullPathName(), elsewhere.getFullPathName() }, 0);

    // The remembered file of another name is not used; the latest log entry
    // lies in a folder of another name than the project and is passed over.
    auto info = locateLiveSet (other.getFullPathName(), "Groove [Groove Project] - Ableton Live 12 Suite");
    EXPECT_EQ (info.how, "log");
    EXPECT_EQ (info.als, right);
    EXPECT_EQ (info.name, "Groove");
    EXPECT_EQ (info.project, "Groove Project");
    EXPECT_FALSE (info.unsaved);

    info = locateLiveSet (right.getFullPathName(), "Groove [groove project] - Ableton Live 12 Suite");
    EXPECT_EQ (info.how, "remembered");
    EXPECT_EQ (info.als, right);

    // Without the project name the latest logged set of that name wins.
    info = locateLiveSet ({}, "Groove - Ableton Live 12 Suite");
    EXPECT_EQ (info.how, "log");
    EXPECT_EQ (info.als, elsewhere);
}

TEST_F (Locator, TheSearchGoesFourLevelsDownAndSkipsBackupsSamplesAndHiddenFolders)
{
    // Music is level 0, so folder 4 is the last one within reach and 5 is too deep. This file is
    // 500 seconds old while the others are new, so one wrongly let through would win in
    // locateLiveSet.
    const auto deepest = set ("Music/1/2/3/4/Song.als", 500);
    set ("Music/1/2/3/4/5/Song.als");
    set ("Music/Backup/Song.als");
    set ("Music/A/Samples/Song.als");
    set ("Music/.cache/Song.als");
    set ("Music/A/Song.als.bak");

    auto hits = juce::Array<juce::File>();
    int foldersLeft = setSearchFolders;
    searchForSet (music(), "Song.als", 4, hits, foldersLeft);
    EXPECT_EQ (pathsOf (hits), juce::StringArray { deepest.getFullPathName() });

    auto info = locateLiveSet ({}, "Song - Ableton Live 12");
    EXPECT_EQ (info.how, "search");
    EXPECT_EQ (info.als, deepest);

    // Two matches: the one changed last wins.
    const auto newer = set ("Documents/Ableton/Projects/Song.als", 10);
    info = locateLiveSet ({}, "Song - Ableton Live 12");
    EXPECT_EQ (info.als, newer);

    info = locateLiveSet ({}, "Nowhere - Ableton Live 12");
    EXPECT_EQ (info.how, "unknown");
    EXPECT_EQ (info.als, juce::File());
}

TEST_F (Locator, SearchRootsComeFromSetsJsonThenTheUsualFolders)
{
    const auto extra = home.folder().getChildFile ("Elsewhere");
    const auto missing = home.folder().getChildFile ("Missing");
    // The relative path and the number are dropped, but the absolute path is kept although nothing
    // exists there. The usual folders are listed only if they exist, which is why no Documents
    // folder follows.
    setsJson ("{\"roots\": [\"" + extra.getFullPathName() + "\", \"relative/dir\", 7, \"" + missing.getFullPathName() + "\"]}");
    ASSERT_TRUE (music().getChildFile ("Ableton").createDirectory());
    EXPECT_EQ (pathsOf (getSearchRoots()), (juce::StringArray { extra.getFullPathName(), missing.getFullPathName(),
                                                                music().getChildFile ("Ableton").getFullPathName(),
                                                                music().getFullPathName() }));

    const auto found = set ("Elsewhere/Mine/Beat.als");
    EXPECT_EQ (locateLiveSet ({}, "Beat - Ableton Live 12").als, found);

    // Text that does not parse, a top level that is no object, roots that is no array and an entry
    // that is no string: the two usual Music folders remain in each case.
    for (const auto* broken : { "not json", "[1, 2]", "{\"roots\": \"/x\"}", "{\"roots\": [[[[]]]]}" })
    {
        setsJson (broken);
        EXPECT_EQ (getSearchRoots().size(), 2) << broken;
    }
}

TEST_F (Locator, TheSearchStopsAfterTwentyHits)
{
    for (int i = 0; i < 30; ++i)
        set ("Music/F" + juce::String (i) + "/Many.als");
    juce::Array<juce::File> hits;
    int foldersLeft = setSearchFolders;
    for (const auto& root : getSearchRoots())
        searchForSet (root, "Many.als", 4, hits, foldersLeft);
    // Thirty folders hold a match, and the search ends once it has more than twenty, so the hit
    // that passes the limit is still in the list.
    EXPECT_EQ (hits.size(), 21);
}

TEST_F (Locator, TheSearchEntersNoMoreFoldersThanItIsGiven)
{
    const auto song = set ("Music/1/2/3/Song.als"); // Music, 1, 2 and 3: four folders entered
    // Depth 4 would reach the set in both rounds, so only the budget differs: 3 is used up by
    // Music, 1 and 2, while 4 also pays for folder 3. The search counts foldersLeft down, so it is
    // set afresh each time.
    for (const auto& [given, found] : { std::pair { 3, false }, std::pair { 4, true } })
    {
        juce::Array<juce::File> hits;
        int foldersLeft = given;
        searchForSet (music(), "Song.als", 4, hits, foldersLeft);
        EXPECT_EQ (hits.contains (song), found) << given;
        EXPECT_EQ (foldersLeft, 0) << given;
    }
}

TEST_F (Locator, ThePageSeesTheFolderOnlyOfAnExistingSet)
{
    const auto als = set ("Music/P/Here.als");
    ProjectInfo info { "Here", "P", als, "search", false };
    auto page = projectInfoToVar (info);
    juce::StringArray keys;
    for (const auto& p : page.getDynamicObject()->getProperties())
        keys.add (p.name.toString());
    EXPECT_EQ (keys.joinIntoString (","), "name,project,als,folder,how,unsaved");
    EXPECT_EQ (page["folder"].toString(), als.getParentDirectory().getFullPathName());

    // A set that has gone keeps its path in als, but its folder is left empty even though the
    // directory itself exists.
    info.als = als.getSiblingFile ("Gone.als");
    page = projectInfoToVar (info);
    EXPECT_EQ (page["als"].toString(), info.als.getFullPathName());
    EXPECT_EQ (page["folder"].toString(), "");
    EXPECT_EQ (projectInfoToVar ({})["als"].toString(), "");
}
