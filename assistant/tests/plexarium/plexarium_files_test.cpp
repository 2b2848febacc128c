// tessivaPlexarium as the page calls it, through the native-function table,
// on real exchange folders in a temporary HOME.
#include "native_bench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace
{
// Sends tessivaPlexarium the options the page would send, then checks both the answer and the real
// folders under a temporary HOME. The fixture expects one answer to a call, and shapeOf flattens
// it to a line that a table of cases can state. The first test runs its rows in order on files
// laid out beforehand, and some rows read what an earlier row wrote. The second sets a raw POSIX
// reader against a thousand rewrites of one file.
struct Plexarium : ::testing::Test, NativeBench
{
    juce::File exchange (const char* folder) const
    {
        return home.folder().getChildFile (".config/Morvenix/Plexarium").getChildFile (folder);
    }

    // An empty file or text is left out of the options altogether, so a table row with {} or ""
    // there tests a missing property, not an empty string.
    juce::var call (const juce::String& action, const juce::String& folder, const juce::String& file = {},
                    const juce::String& text = {})
    {
        auto* o = new juce::DynamicObject();
        juce::var options (o);
        o->setProperty ("action", action);
        o->setProperty ("folder", folder);
        if (file.isNotEmpty())
            o->setProperty ("file", file);
        if (text.isNotEmpty())
            o->setProperty ("text", text);
        const auto answers = answersOf ("tessivaPlexarium", { options });
        EXPECT_EQ (answers.size(), 1u);
        return answers.empty() ? juce::var() : answers.front();
    }
};

// The answer in one line: "ok", "ok files: a, b", "ok text: ...", "ok text: void" or the error.
juce::String shapeOf (const juce::var& answer)
{
    auto* o = answer.getDynamicObject();
    if (o == nullptr)
        return "not an object";
    if (! (bool) answer["ok"])
        return "error: " + answer["error"].toString();
    if (o->hasProperty ("files"))
    {
        juce::StringArray names;
        for (const auto& name : *answer["files"].getArray())
            names.add (name.toString());
        // Folder listings come in no fixed order. Sorting with case respected puts A.JSON before
        // a.json, as the expected text has them.
        names.sort (false);
        return "ok files: " + names.joinIntoString (", ");
    }
    // A missing file answers with a text property that is void; toString alone would make it look
    // like an empty file.
    if (o->hasProperty ("text"))
        return answer["text"].isVoid() ? "ok text: void" : "ok text: " + answer["text"].toString();
    return "ok";
}
} // namespace

TEST_F (Plexarium, ChecksFolderThenNameThenActionAndActsOnlyInsideTheFolders)
{
    const auto live = exchange ("live");
    // A folder with a valid file name: the list leaves it out, and a write to it fails at the last
    // step, when the temporary file is moved into place.
    ASSERT_TRUE (live.getChildFile ("sub.json").createDirectory().wasOk());
    // The next two names differ only in case, so this needs a case-sensitive file system. The list
    // shows both, yet read, write and remove refuse A.JSON by its name.
    ASSERT_TRUE (live.getChildFile ("A.JSON").replaceWithText ("{}"));
    ASSERT_TRUE (live.getChildFile ("a.json").replaceWithText ("{\"a\": 1}"));
    ASSERT_TRUE (live.getChildFile ("notes.txt").replaceWithText ("no"));
    const auto secret = home.folder().getChildFile (".ssh/id_key.json");
    ASSERT_TRUE (secret.create().wasOk() && secret.replaceWithText ("{\"private\": \"key\"}"));
    ASSERT_EQ (::symlink (secret.getFullPathName().toRawUTF8(), live.getChildFile ("link.json").getFullPathName().toRawUTF8()), 0);
    {
        juce::FileOutputStream big (live.getChildFile ("big.json"));
        ASSERT_TRUE (big.openedOk());
        // 8 MiB plus one byte, 8388609 in all, is refused by read but still listed. The stream's
        // scope ends before the first call, so the file is complete by then.
        ASSERT_TRUE (big.writeRepeatedByte ('x', 8 * 1024 * 1024 + 1));
    }
    // 195 letters and the 5 characters of .json make 200, the longest name accepted; one more
    // letter makes 201 and is refused.
    const juce::String name200 = juce::String::repeatedString ("n", 195) + ".json";
    const juce::String name201 = "n" + name200;

    // A row can be wrong in several ways at once, and the error shows which check came first:
    // "zap" with no folder reports the folder, "zap" on live with "x" reports the name, and
    // "x.json" gets as far as the action. Row order matters, since .json and lines.json are
    // written before they are read. In lines.json the lone \n comes back as \r\n, while the
    // existing \r\n is not doubled.
    const struct { const char* action; const char* folder; juce::String file; const char* text; juce::String expected; } cases[] = {
        { "list", "Live", {}, "", "error: No such Plexarium folder" },
        { "zap", "", "bad", "", "error: No such Plexarium folder" },
        { "list", "live", {}, "", "ok files: A.JSON, a.json, big.json" },
        { "read", "live", "A.JSON", "", "error: Not a Plexarium file name" },
        { "write", "live", "A.JSON", "x", "error: Not a Plexarium file name" },
        { "remove", "live", "A.JSON", "", "error: Not a Plexarium file name" },
        { "read", "live", "a.json", "", "ok text: {\"a\": 1}" },
        { "write", "requests", ".json", "{\"id\": 1}", "ok" },
        { "read", "requests", ".json", "", "ok text: {\"id\": 1}" },
        { "write", "requests", "a..json", "{}", "error: Not a Plexarium file name" },
        { "write", "requests", name200, "{}", "ok" },
        { "write", "requests", name201, "{}", "error: Not a Plexarium file name" },
        { "read", "live", "a/b.json", "", "error: Not a Plexarium file name" },
        { "read", "live", "a\\b.json", "", "error: Not a Plexarium file name" },
        { "read", "live", "c:b.json", "", "error: Not a Plexarium file name" },
        { "read", "live", "../../../.ssh/id_key.json", "", "error: Not a Plexarium file name" },
        { "list", "snapshots", {}, "", "ok files: " },
        { "remove", "snapshots", "gone.json", "", "ok" },
        { "zap", "live", "x", "", "error: Not a Plexarium file name" },
        { "zap", "live", "x.json", "", "error: Unknown action: zap" },
        { "", "live", "x.json", "", "error: Unknown action: " },
        { "write", "live", "sub.json", "{}", "error: Could not write sub.json" },
        { "read", "live", "link.json", "", "ok text: void" },
        { "read", "live", "missing.json", "", "ok text: void" },
        { "read", "live", "big.json", "", "error: Could not read big.json" },
        { "write", "snapshots", "lines.json", "{\n\"a\": 1\r\n}", "ok" },
        { "read", "snapshots", "lines.json", "", "ok text: {\r\n\"a\": 1\r\n}" },
        { "remove", "live", "link.json", "", "ok" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (shapeOf (call (c.action, c.folder, c.file, c.text)), c.expected) << c.action << " " << c.folder << "/" << c.file;

    EXPECT_TRUE (live.getChildFile ("A.JSON").existsAsFile()) << "a refused remove deletes nothing";
    EXPECT_TRUE (live.getChildFile ("sub.json.tmp").existsAsFile()) << "a failed move leaves the temporary file";
    EXPECT_TRUE (live.getChildFile ("sub.json").isDirectory());
    EXPECT_FALSE (live.getChildFile ("link.json").exists()) << "the link itself is removed";
    EXPECT_EQ (secret.loadFileAsString(), "{\"private\": \"key\"}") << "never what it points at";
    EXPECT_TRUE (exchange ("requests").getChildFile (name200).existsAsFile());
    EXPECT_EQ (exchange ("requests").getChildFile (".json.tmp").exists(), false) << "a good write leaves no temporary file";
    EXPECT_FALSE (exchange ("snapshots").getChildFile ("gone.json").exists());
}

// The sibling reads while the page rewrites: every open finds the file, and
// every read is one whole version of it.
TEST_F (Plexarium, AReaderNeverSeesAMissingOrPartialFile)
{
    const auto target = exchange ("requests").getChildFile ("r.json");
    // The pad length follows from n, so a reader can tell from the text alone whether it is whole:
    // n = 200 gives 7400 % 5000 = 2400 letters.
    const auto version = [] (int n) { return "{\"n\": " + juce::String (n) + ", \"pad\": \"" + juce::String::repeatedString ("p", (n * 37) % 5000) + "\"}"; };
    ASSERT_EQ (shapeOf (call ("write", "requests", "r.json", version (0))), "ok");

    std::atomic<bool> done { false };
    std::atomic<int> reads { 0 }, missing { 0 }, partial { 0 };
    std::thread reader ([&]
    {
        const auto path = target.getFullPathName().toStdString();
        std::string bytes;
        char buffer[8192];
        while (! done.load())
        {
            const int fd = ::open (path.c_str(), O_RDONLY);
            if (fd < 0)
            {
                ++missing;
                continue;
            }
            bytes.clear();
            for (ssize_t got; (got = ::read (fd, buffer, sizeof (buffer))) > 0;)
                bytes.append (buffer, (size_t) got);
            ::close (fd);
            const auto parsed = juce::JSON::parse (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()));
            const int n = parsed["n"];
            // The isObject test is needed: unparsable text gives n = 0 and an empty pad, which
            // would pass the length check as version 0.
            if (! parsed.isObject() || parsed["pad"].toString().length() != (n * 37) % 5000)
                ++partial;
            ++reads;
        }
    });
    for (int n = 1; n <= 1000; ++n)
        ASSERT_EQ (shapeOf (call ("write", "requests", "r.json", version (n))), "ok");
    done = true;
    reader.join();

    // Without one finished read, the two zero counts below would prove nothing.
    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (missing.load(), 0);
    EXPECT_EQ (partial.load(), 0);
    EXPECT_EQ (target.loadFileAsString(), version (1000));
}
