// The snapshot store on a temporary folder: file names, the file's text
// against a reviewed golden file, reading outside files, the store's edge
// cases, the strict Base64 reader and the resampling onto analyser bins.
#include "SnapshotArrays.h"
#include "SnapshotJson.h"
#include "SnapshotStore.h"
#include "store_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
// Only joins the name to a directory that the build supplies as a macro. Nothing here checks that
// the file exists, so a caller should assert that before comparing contents.
juce::File testFile (const char* name)
{
    return juce::File (TESSIVA_REFERENCES_TEST_FILES).getChildFile (name);
}

// The little-endian bytes of the floats as standard Base64, built apart from the store's encoder.
juce::String base64Of (std::initializer_list<float> values)
{
    // Shifting the integer bits picks the low byte first whatever the host's byte order. For 1.5f
    // the bits are 0x3FC00000, so the bytes are 00 00 C0 3F. Followed by -2.0f (00 00 00 C0) they
    // encode as "AADAPwAAAMA=".
    juce::MemoryBlock bytes;
    for (const float value : values)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &value, 4);
        const juce::uint8 le[] = { (juce::uint8) bits, (juce::uint8) (bits >> 8), (juce::uint8) (bits >> 16), (juce::uint8) (bits >> 24) };
        bytes.append (le, 4);
    }
    return juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
}

// The record behind small_snapshot.json: a change to a value here needs the same change in that
// file. The name carries a control character and a two-byte UTF-8 letter to exercise escaping and
// encoding, and 0.79f has no exact binary form, which puts the number of written decimals to the
// test. spaceR stays unset, so the round trip also covers an empty array.
Snapshot smallSnapshot()
{
    Snapshot s;
    s.name = juce::String::fromUTF8 ("Kick \x07 Caf\xc3\xa9");
    s.created = "2026-05-04T21:07:09.123+02:00";
    s.sampleRate = 44100.0;
    s.block = 4;
    s.spectrum = { -1.5f, 0.25f, -140.0f };
    s.spaceL = { 1.0f, 2.0f };
    s.lufsI = -14.5f;
    s.lufsS = -13.25f;
    s.lra = 4.0f;
    s.truePeak = 0.79f;
    s.rms = 0.125f;
    s.peak = 0.5f;
    s.correlation = -0.25f;
    s.source = "Live bars 1 to 4";
    return s;
}

using Store = StoreFolder;

TEST_F (Store, FileNamesAreTheTrimmedLegalNameCutTo64Characters)
{
    const juce::String sixtyFour = juce::String::repeatedString ("a", 64);
    // Each pair holds a name and the file name expected from it. The limit of 64 counts the name
    // without ".json". Dots are legal, so ".." becomes "..." plus "json", and "../../etc/passwd"
    // loses only its slashes.
    const std::pair<juce::String, juce::String> cases[] = {
        { "  Kick  ", "Kick.json" },
        { "Ki:ck?", "Kick.json" },
        { "\"#@,;:<>*^|?\\/Kick", "Kick.json" },
        { sixtyFour + "bcd", sixtyFour + ".json" },
        { ":" + sixtyFour + "x", sixtyFour + ".json" }, // illegal characters go before the cut
        { "../../etc/passwd", "....etcpasswd.json" },
        { "..", "...json" },
        { "   ", ".json" },
    };
    for (const auto& [name, file] : cases)
    {
        const auto f = getSnapshotFile (folder, name);
        EXPECT_EQ (f.getFileName(), file) << name;
        // With the separators removed, the dots that remain cannot climb to a parent folder.
        EXPECT_EQ (f.getParentDirectory(), folder) << name << ": the file stays in the folder";
    }
    // A name made of blanks or illegal characters alone leaves an empty legal name, although
    // getSnapshotFile still builds ".json" from blanks.
    EXPECT_TRUE (legalSnapshotName ("  \t ").isEmpty());
    EXPECT_TRUE (legalSnapshotName ("?*").isEmpty());
}

TEST_F (Store, WritesTheGoldenTextAndReadsItBack)
{
    const auto golden = testFile ("small_snapshot.json");
    ASSERT_TRUE (golden.existsAsFile());
    juce::MemoryBlock expected;
    golden.loadFileAsData (expected);

    ASSERT_TRUE (saveSnapshot (folder, smallSnapshot()));
    // Neither the control character nor the accented letter counts as illegal, so both stay in the
    // file name. The dot also ends the hex escape, which would otherwise take in any hex digit
    // after it.
    const auto written = folder.getChildFile (juce::String::fromUTF8 ("Kick \x07 Caf\xc3\xa9.json"));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (written.loadFileAsData (bytes));
    // Compared as text first because a failure here prints both texts, while the byte comparison
    // after it prints only its message.
    EXPECT_EQ (bytes.toString(), expected.toString());
    EXPECT_TRUE (bytes == expected) << "byte for byte: member order, CR LF, no byte-order mark, little-endian floats";

    // Only CR LF line ends, \u escapes for control characters: valid JSON for any reader.
    const auto text = bytes.toString();
    // Once the CR LF pairs are removed, a CR or LF that is left must have stood alone.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n"));
    // The doubled backslash makes this a search for the six characters of the escape, not for the
    // control character itself.
    EXPECT_TRUE (text.contains ("\\u0007"));
    // 0xef is the first byte of the UTF-8 byte-order mark.
    EXPECT_NE ((juce::uint8) bytes[0], 0xef);

    Snapshot back;
    ASSERT_TRUE (loadSnapshot (folder, smallSnapshot().name, back));
    // smallSnapshot builds a new record on each call, so this one is independent of the one that
    // was saved. The comparisons below are exact, without a tolerance.
    const auto original = smallSnapshot();
    EXPECT_EQ (back.name, original.name);
    EXPECT_EQ (back.created, original.created);
    EXPECT_EQ (back.sampleRate, original.sampleRate);
    EXPECT_EQ (back.block, original.block);
    EXPECT_EQ (back.spectrum, original.spectrum);
    EXPECT_EQ (back.spaceL, original.spaceL);
    EXPECT_TRUE (back.spaceR.empty());
    EXPECT_EQ (back.truePeak, original.truePeak) << "15 decimals bring the float back";
    EXPECT_EQ (back.correlation, original.correlation);
    EXPECT_EQ (back.source, original.source);
}

TEST_F (Store, ReadsAFileOfThisFormFromAnotherProgram)
{
    // The file name has nothing in common with the stored name, so the lookup by legal file name
    // misses and the store has to look inside the files.
    ASSERT_TRUE (testFile ("other_program.json").copyFileTo (folder.getChildFile ("plexarium-7.json")));
    // The four escaped bytes are one character beyond the 16-bit range, so the stored name must
    // survive decoding as a single code point to match.
    const auto name = juce::String::fromUTF8 ("Club \xf0\x9f\x8e\xb9 mix");
    Snapshot s;
    ASSERT_TRUE (loadSnapshot (folder, name, s)) << "found by its stored name";
    EXPECT_EQ (s.name, name);
    EXPECT_EQ (s.created, "2026-01-02T03:04:05.600Z");
    EXPECT_EQ (s.sampleRate, 48000.0);
    EXPECT_EQ (s.block, 8192);
    EXPECT_EQ (s.spectrum, (std::vector<float> { -20.0f, -30.0f, -40.0f, -50.0f }));
    EXPECT_EQ (s.spaceR, (std::vector<float> { -24.0f, -34.0f, -44.0f, -54.0f }));
    EXPECT_EQ (s.lufsI, -9.5f);
    EXPECT_EQ (s.lufsS, -100.0f) << "missing: the default";
    EXPECT_EQ (s.rms, 0.3f);
    EXPECT_EQ (s.correlation, 0.75f);
    EXPECT_EQ (s.source, "Plexarium capture");
    ASSERT_EQ (listSnapshots (folder).size(), 1u);
}

TEST_F (Store, MembersReadAsTheirDefaultsWhenMissingOrNotFiniteAndAreClamped)
{
    // Three values, because a spectrum of two is refused in a case below. Sharing it leaves the
    // member under test as the only reason for a result.
    const auto spectrum = base64Of ({ -1.0f, -2.0f, -3.0f });
    struct Case
    {
        const char* what;
        juce::String json;
        // Empty for the refused cases; the loop tests for that before calling it.
        std::function<void (const Snapshot&)> check;
        bool valid;
    };
    const Case cases[] = {
        { "no sampleRate, block or lufsI", "{\"name\": \"A\", \"spectrum\": \"" + spectrum + "\"}",
          [] (const Snapshot& s) {
              EXPECT_EQ (s.sampleRate, 48000.0);
              EXPECT_EQ (s.block, 8192);
              EXPECT_EQ (s.lufsI, -100.0f);
              EXPECT_EQ (s.lufsS, -100.0f);
              EXPECT_EQ (s.truePeak, 0.0f);
              EXPECT_TRUE (s.created.isEmpty());
              EXPECT_TRUE (s.spaceL.empty());
          },
          true },
        { "figures past float and int", "{\"name\": \"A\", \"spectrum\": \"" + spectrum + "\", \"block\": 1e300, \"rms\": -1e300, \"lra\": 1e39}",
          [] (const Snapshot& s) {
              // 1e300 is a finite double, so it is clamped to 1073741824 rather than replaced by
              // the default.
              EXPECT_EQ (s.block, 1 << 30);
              EXPECT_EQ (s.rms, -std::numeric_limits<float>::max());
              // 1e39 fits a double but lies past the largest float, about 3.4e38, so it is clamped
              // too.
              EXPECT_EQ (s.lra, std::numeric_limits<float>::max());
          },
          true },
        { "a figure that overflows to infinity", "{\"name\": \"A\", \"spectrum\": \"" + spectrum + "\", \"sampleRate\": 1e999, \"lufsI\": -1e999}",
          [] (const Snapshot& s) {
              // 1e999 is too large even for a double and becomes infinity. A figure that is not
              // finite takes its default, unlike the large finite ones above, which are clamped.
              EXPECT_EQ (s.sampleRate, 48000.0);
              EXPECT_EQ (s.lufsI, -100.0f);
          },
          true },
        { "a fractional block, cut", "{\"name\": \"A\", \"spectrum\": \"" + spectrum + "\", \"block\": 4096.9}",
          [] (const Snapshot& s) { EXPECT_EQ (s.block, 4096); }, true },
        { "a negative block", "{\"name\": \"A\", \"spectrum\": \"" + spectrum + "\", \"block\": -1e12}", nullptr, false },
        { "a zero sample rate", "{\"name\": \"A\", \"spectrum\": \"" + spectrum + "\", \"sampleRate\": 0}", nullptr, false },
        { "no name", "{\"spectrum\": \"" + spectrum + "\"}", nullptr, false },
        { "a name that is not text", "{\"name\": {\"a\": 1}, \"spectrum\": \"" + spectrum + "\"}", nullptr, false },
        { "two spectrum values", "{\"name\": \"A\", \"spectrum\": \"" + base64Of ({ 1.0f, 2.0f }) + "\"}", nullptr, false },
        { "a spectrum with a line break", "{\"name\": \"A\", \"spectrum\": \"" + spectrum.substring (0, 8) + "\\n" + spectrum.substring (8) + "\"}", nullptr, false },
    };
    for (const auto& c : cases)
    {
        juce::var parsed;
        // The text has to parse as JSON first, so that a refusal below comes from snapshotFromJson
        // and not from the parser.
        ASSERT_TRUE (juce::JSON::parse (c.json, parsed).wasOk()) << c.what;
        // A new record for each case, so the defaults seen by the check cannot be left over from
        // the case before.
        Snapshot s;
        EXPECT_EQ (snapshotFromJson (parsed, s), c.valid) << c.what;
        if (c.check)
            c.check (s);
    }

    // The name is set beforehand to show that input of the wrong kind, a string or a void value,
    // leaves the caller's record alone.
    Snapshot untouched;
    untouched.name = "Kept";
    EXPECT_FALSE (snapshotFromJson (juce::var ("text"), untouched));
    EXPECT_FALSE (snapshotFromJson (juce::var(), untouched));
    EXPECT_EQ (untouched.name, "Kept") << "not an object: the record as it was";
}

TEST_F (Store, TheStoresEdgeCases)
{
    // Blanks around Kick: Kick.json, the stored name keeps them, either name finds it.
    ASSERT_TRUE (save ("  Kick  "));
    EXPECT_TRUE (folder.getChildFile ("Kick.json").existsAsFile());
    Snapshot s;
    ASSERT_TRUE (loadSnapshot (folder, "Kick", s));
    EXPECT_EQ (s.name, "  Kick  ");
    ASSERT_TRUE (loadSnapshot (folder, "  Kick  ", s));
    EXPECT_EQ (fileNames(), "Kick.json");

    // Names that differ only in illegal characters, or after the 64th legal one, share a file.
    ASSERT_TRUE (save ("Ki?ck", -3.0f));
    // "Ki?ck" also reduces to Kick.json, so this save replaces the record named "  Kick  ". The
    // new name and the -3.0f below confirm it.
    EXPECT_EQ (fileNames(), "Kick.json");
    ASSERT_TRUE (loadSnapshot (folder, "Kick", s));
    EXPECT_EQ (s.name, "Ki?ck");
    EXPECT_EQ (s.spectrum[0], -3.0f);
    const auto longName = juce::String::repeatedString ("b", 64);
    ASSERT_TRUE (save (longName + "one"));
    ASSERT_TRUE (save (longName + "two"));
    // The sort is case-sensitive, which puts the capital K before the b.
    EXPECT_EQ (fileNames(), "Kick.json," + longName + ".json");
    ASSERT_TRUE (loadSnapshot (folder, longName + "one", s)) << "the file found by its legal name";
    // Both long names are cut to the same 64 characters, so asking for the first returns the
    // record saved last. A caller that needs the exact snapshot must compare the name it gets
    // back.
    EXPECT_EQ (s.name, longName + "two");
    // Clears the folder down to Kick.json, which the exact listings further on depend on.
    deleteSnapshot (folder, longName);

    // A file renamed on disk is found, loaded, listed and deleted by its stored name.
    ASSERT_TRUE (folder.getChildFile ("Kick.json").moveFileTo (folder.getChildFile ("drums 1.json")));
    // Kick.json no longer exists, so only the name stored inside "drums 1.json" can lead to it.
    EXPECT_EQ (findSnapshotFile (folder, "Ki?ck").getFileName(), "drums 1.json");
    ASSERT_TRUE (loadSnapshot (folder, "Ki?ck", s));
    EXPECT_EQ (listedNames(), "Ki?ck");
    EXPECT_TRUE (deleteSnapshot (folder, "Ki?ck"));
    EXPECT_EQ (fileNames(), "");
    EXPECT_FALSE (deleteSnapshot (folder, "Ki?ck")) << "no file left to delete";
    EXPECT_FALSE (loadSnapshot (folder, "Ki?ck", s));

    // Two files carrying one stored name: both listed; the first in the listing is taken, the legal-name file before it.
    writeRaw ("x.json", "Dup", -1.0f);
    writeRaw ("y.json", "Dup", -2.0f);
    EXPECT_EQ (listedNames(), "Dup,Dup");
    // The order of snapshotFiles is not assumed. The test asks which file comes first and derives
    // its later expectations from that.
    const auto first = snapshotFiles (folder)[0];
    EXPECT_EQ (findSnapshotFile (folder, "Dup"), first);
    ASSERT_TRUE (loadSnapshot (folder, "Dup", s));
    EXPECT_EQ (s.spectrum[0], first.getFileName() == "x.json" ? -1.0f : -2.0f);
    writeRaw ("Dup.json", "Dup", -9.0f);
    ASSERT_TRUE (loadSnapshot (folder, "Dup", s));
    // Dup.json bears the legal file name, so it wins wherever the listing puts it.
    EXPECT_EQ (s.spectrum[0], -9.0f);
    // Each call deletes one file only: first Dup.json, then the first of the listing, then the one
    // left over. Three files need three calls.
    EXPECT_TRUE (deleteSnapshot (folder, "Dup"));
    EXPECT_FALSE (folder.getChildFile ("Dup.json").exists());
    EXPECT_TRUE (deleteSnapshot (folder, "Dup"));
    EXPECT_EQ (fileNames(), first.getFileName() == "x.json" ? "y.json" : "x.json");
    EXPECT_TRUE (deleteSnapshot (folder, "Dup"));

    // A nameless file is never found by a search for the empty name.
    folder.getChildFile ("nameless.json").replaceWithText ("{\"spectrum\": \"" + base64Of ({ 1, 2, 3 }) + "\"}");
    // The file has a valid spectrum but no name, and a missing name must not be taken as equal to
    // an empty one, or this call would delete it.
    EXPECT_FALSE (deleteSnapshot (folder, ""));
    EXPECT_TRUE (folder.getChildFile ("nameless.json").existsAsFile());
}

TEST_F (Store, RenamesAndRefusesWhatWouldLoseASnapshot)
{
    ASSERT_TRUE (save ("Kick", -1.0f, "2026-01-01T10:00:00.000Z", "10 s of what was playing"));
    ASSERT_TRUE (save ("Snare", -2.0f));
    Snapshot s;

    EXPECT_FALSE (renameSnapshot (folder, "Kick", "   ")) << "blanks";
    EXPECT_FALSE (renameSnapshot (folder, "Kick", "?*")) << "no legal file name";
    EXPECT_FALSE (renameSnapshot (folder, "Kick", "Snare")) << "onto another stored snapshot";
    // Trimmed and without its colon, this name gives Snare.json. It differs from the stored name
    // "Snare", so comparing stored names alone would let the rename overwrite that snapshot.
    EXPECT_FALSE (renameSnapshot (folder, "Kick", " Sn:are ")) << "onto another snapshot's file";
    EXPECT_FALSE (renameSnapshot (folder, "Missing", "Other"));
    EXPECT_EQ (fileNames(), "Kick.json,Snare.json");
    ASSERT_TRUE (loadSnapshot (folder, "Snare", s));
    EXPECT_EQ (s.spectrum[0], -2.0f) << "nothing replaced";

    // Kick to kick: file names are case-sensitive here, so kick.json is written and Kick.json goes.
    ASSERT_TRUE (renameSnapshot (folder, "Kick", "  kick "));
    // The old file goes only when its path differs from the new one. Capitals sort first, hence
    // Snare before kick.
    EXPECT_EQ (fileNames(), "Snare.json,kick.json");
    ASSERT_TRUE (loadSnapshot (folder, "kick", s));
    EXPECT_EQ (s.name, "kick");
    EXPECT_EQ (s.created, "2026-01-01T10:00:00.000Z") << "created, source and figures stay";
    EXPECT_EQ (s.source, "10 s of what was playing");
    EXPECT_EQ (s.spectrum[0], -1.0f);

    // Onto a name of its own file (blanks, illegal characters): rewritten in place.
    ASSERT_TRUE (renameSnapshot (folder, "kick", "ki|ck"));
    // "ki|ck" reduces to kick.json, the file it already has. Deleting the old file after writing
    // would lose the snapshot here, so source and target have to be recognised as the same.
    EXPECT_EQ (fileNames(), "Snare.json,kick.json");
    ASSERT_TRUE (loadSnapshot (folder, "kick", s));
    EXPECT_EQ (s.name, "ki|ck");

    // A file renamed on disk: renamed by its stored name, its old file deleted.
    ASSERT_TRUE (folder.getChildFile ("Snare.json").moveFileTo (folder.getChildFile ("take 2.json")));
    ASSERT_TRUE (renameSnapshot (folder, "Snare", "Snare 2"));
    // "take 2.json" is gone, so the rename removed the file it had found by content and not one
    // guessed from the old name.
    EXPECT_EQ (fileNames(), "Snare 2.json,kick.json");
}

TEST_F (Store, AFailedWriteKeepsTheOlderFile)
{
    ASSERT_TRUE (save ("Kick", -1.0f));
    juce::MemoryBlock before;
    folder.getChildFile ("Kick.json").loadFileAsData (before);

    // The target a folder with something in it.
    folder.getChildFile ("Snare.json").getChildFile ("inside").create();
    EXPECT_FALSE (save ("Snare"));
    EXPECT_TRUE (folder.getChildFile ("Snare.json").getChildFile ("inside").existsAsFile());
    // The new file has to be written before the old one is deleted; in the other order this
    // failure would lose Kick.
    EXPECT_FALSE (renameSnapshot (folder, "Kick", "Snare"));
    EXPECT_TRUE (folder.getChildFile ("Kick.json").existsAsFile()) << "a rename that cannot write deletes nothing";
    // Removed so that the final listing can expect Kick.json alone.
    folder.getChildFile ("Snare.json").deleteRecursively();

    // The folder read-only.
    {
        // The guard lives in its own block so that the folder is writable again before the checks
        // below. Its destructor also runs when the test is skipped, which lets TearDown delete the
        // folder.
        const ReadOnlyFolder readOnly (folder);
        if (! readOnly.holds())
            GTEST_SKIP() << "This user writes into read-only folders and cannot make one immutable.";
        // A read-only folder blocks creating, renaming and deleting its entries, but not writing
        // into a file already there. The byte comparison below therefore also shows that Kick.json
        // was not overwritten in place.
        EXPECT_FALSE (save ("Kick", -7.0f));
        EXPECT_FALSE (renameSnapshot (folder, "Kick", "Hat"));
    }
    juce::MemoryBlock after;
    folder.getChildFile ("Kick.json").loadFileAsData (after);
    EXPECT_TRUE (before == after);
    EXPECT_EQ (fileNames(), "Kick.json") << "no temporary file left behind";
}

TEST_F (Store, ListsValidFilesOnlyOldestFirstAcrossUtcOffsets)
{
    // Made before and after a change of daylight saving time: sorted by their text.
    const char* created[] = { "2026-10-25T02:30:00.000+01:00", "2026-10-25T02:10:00.000+02:00", "", "2026-10-25T01:00:00.000Z" };
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE (save ("S" + juce::String (i), -1.0f, created[i]));
    writeRaw ("broken.json", "Broken", 0.0f);
    folder.getChildFile ("broken.json").replaceWithText ("{\"name\": \"Broken\", \"spectrum\": ");
    // Valid JSON, but an array and not an object.
    folder.getChildFile ("array.json").replaceWithText ("[1, 2, 3]");
    // Two spectrum values are one short of what a snapshot needs.
    folder.getChildFile ("short.json").replaceWithText ("{\"name\": \"Short\", \"spectrum\": \"" + base64Of ({ 1, 2 }) + "\"}");
    // Properly closed brackets nested 100000 deep. A parser that recurses once per level without a
    // limit could run out of stack, so one such file must not bring down the listing.
    folder.getChildFile ("deep.json").replaceWithText (juce::String::repeatedString ("[", 100000) + juce::String::repeatedString ("]", 100000));
    // Left out because its name does not end in .json.
    folder.getChildFile ("notes.txt").replaceWithText ("{}");
    // Larger than any snapshot: skipped before it is read.
    writeRaw ("huge.json", "Huge", 0.0f, juce::String::repeatedString (" ", 5 * 1024 * 1024));
    // A link could lead out of the folder: never followed.
    const auto outside = folder.getSiblingFile (folder.getFileName() + "-outside.json");
    // The target is itself a valid snapshot, so being reached through a link is the only thing
    // that keeps it out of the results.
    ASSERT_TRUE (saveSnapshot (outside.getParentDirectory(), snapshotNamed (outside.getFileNameWithoutExtension())));
    // Called on the target: link.json inside the folder is the link, and it points at the file
    // outside.
    ASSERT_TRUE (outside.createSymbolicLink (folder.getChildFile ("link.json"), true));

    // None of the extra files appears, and none of them stops the valid ones from being listed.
    // S2, saved without a creation time, comes first.
    EXPECT_EQ (listedNames(), "S2,S3,S1,S0");
    Snapshot s;
    EXPECT_FALSE (loadSnapshot (folder, "Huge", s));
    EXPECT_FALSE (loadSnapshot (folder, outside.getFileNameWithoutExtension(), s));
    // Neither the link nor its target may be deleted through the store; the next check covers the
    // target.
    EXPECT_FALSE (deleteSnapshot (folder, outside.getFileNameWithoutExtension()));
    EXPECT_TRUE (outside.existsAsFile());
    // It lies beside the test folder, not in it, so TearDown would leave it behind.
    outside.deleteFile();
}

TEST (StoreWithoutFolder, HoldsNothingAndTakesNothing)
{
    // A default-made juce::File has an empty path. The store answers with empty results and false,
    // and does not build a path from the snapshot's name alone.
    const juce::File none;
    EXPECT_TRUE (listSnapshots (none).empty());
    EXPECT_FALSE (saveSnapshot (none, smallSnapshot()));
    EXPECT_EQ (getSnapshotFile (none, "Kick"), juce::File());
    EXPECT_EQ (findSnapshotFile (none, "Kick"), juce::File());
    Snapshot s;
    EXPECT_FALSE (loadSnapshot (none, "Kick", s));
    EXPECT_FALSE (deleteSnapshot (none, "Kick"));
    EXPECT_FALSE (renameSnapshot (none, "Kick", "Snare"));
}

TEST (SnapshotsFolder, LiesUnderTheApplicationDataFolder)
{
    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    // Compares paths only, so the folder need not exist on the machine that runs the test.
    EXPECT_EQ (getSnapshotsFolder(), appData.getChildFile ("Morvenix/Tessiva/snapshots"));
}

TEST (Base64Floats, IsStrict)
{
    const auto two = base64Of ({ 1.5f, -2.0f }); // "AADAPwAAAMA="
    // An empty vector means the text was refused, except for the empty text, which holds no
    // floats. The cases with a misplaced "=" add whole groups of four, so the length stays valid
    // and only the position is wrong. Bytes short of a whole float are dropped: 10 bytes give 2
    // floats, and 5 bytes give 1. The last text counts 8 characters, so it fails for its accented
    // letter and not for its length; its literal is split so that the hex escape does not take in
    // the letters A.
    const std::pair<juce::String, std::vector<float>> cases[] = {
        { two, { 1.5f, -2.0f } },
        { "", {} },
        { two.dropLastCharacters (1), {} },          // length not a multiple of 4
        { two.substring (0, 4) + "\n" + two.substring (4), {} },
        { two + " ", {} },
        { "=AAA" + two, {} },                         // "=" first in a group
        { "A=AA" + two, {} },                         // "=" second
        { "AA=A" + two, {} },                         // a character after the padding
        { "AAAAAAAAAAA=", { 0.0f, 0.0f } },           // 8 bytes
        { "AAAAAAAAAAAAAA==", { 0.0f, 0.0f } },       // 10 bytes give 2 floats
        { "AAA=AAA=AA==", { 0.0f } },                 // padding in the middle: 2 + 2 + 1 bytes
        { juce::String::fromUTF8 ("AAAA\xc3\xa9" "AAA"), {} },
    };
    for (const auto& [text, expected] : cases)
    {
        EXPECT_EQ (base64ToFloats (text), expected) << text;
    }
}

TEST (ResampleSpectrum, InterpolatesOntoTheTargetBinsAndTilts)
{
    // 4097 is 8192 / 2 + 1, the bins from 0 Hz up to half the sample rate. The ramp gives
    // neighbouring bins different values, so a shift by one bin would show.
    std::vector<float> source (4097);
    for (size_t k = 0; k < source.size(); ++k)
        source[k] = -100.0f + 0.01f * (float) k;
    // Filled with 7, a value the ramp never reaches, so a bin left unwritten would show.
    std::vector<float> out (4097, 7.0f);

    // Identity: the same grid, no tilt.
    resampleSpectrum (source, 48000.0, 8192, out.data(), out.size(), 48000.0, 8192, 0.0f);
    EXPECT_EQ (out, source);

    // One value, or a grid that is not positive: all -140.
    for (const auto& [values, rate, block] : { std::tuple { std::vector<float> { -3.0f }, 48000.0, 8192 },
                                               std::tuple { source, 0.0, 8192 }, std::tuple { source, 48000.0, 0 } })
    {
        resampleSpectrum (values, rate, block, out.data(), out.size(), 48000.0, 8192, 3.0f);
        // A tilt of 3 dB was asked for, yet every bin is exactly -140: the tilt is not applied
        // when there is no usable source.
        EXPECT_EQ (out, std::vector<float> (4097, -140.0f));
    }

    // Past the source's last bin its last value; between bins a straight line.
    const std::vector<float> shortSource { -10.0f, -20.0f, -40.0f };
    // The source bins lie at 0, 12000 and 24000 Hz, the target bins 6000 Hz apart. Bin 1 falls
    // midway between -10 and -20 and gives -15; bin 3 midway between -20 and -40 gives -30. Bins 5
    // to 7 lie past 24000 Hz and hold -40.
    std::vector<float> longer (8);
    resampleSpectrum (shortSource, 48000.0, 4, longer.data(), longer.size(), 48000.0, 8, 0.0f);
    EXPECT_EQ (longer, (std::vector<float> { -10.0f, -15.0f, -20.0f, -30.0f, -40.0f, -40.0f, -40.0f, -40.0f }));

    // 3 dB per octave: about +3 dB at the bin nearest 2 kHz, -3 dB nearest 500 Hz, nothing at bin 0.
    const std::vector<float> flat (4097, -50.0f);
    resampleSpectrum (flat, 48000.0, 8192, out.data(), out.size(), 48000.0, 8192, 3.0f);
    // About 5.86 Hz per bin. 2000 Hz falls at 341.33, so bin 341 is checked; its centre is near
    // 1998 Hz, where the tilt is about 2.996 dB. The tolerances cover this distance from the round
    // frequency.
    const double width = 48000.0 / 8192.0;
    EXPECT_NEAR (out[(size_t) std::lround (2000.0 / width)], -47.0f, 0.02);
    EXPECT_NEAR (out[(size_t) std::lround (500.0 / width)], -53.0f, 0.02);
    // The tilt turns about 1 kHz, where it adds nothing.
    EXPECT_NEAR (out[(size_t) std::lround (1000.0 / width)], -50.0f, 0.01);
    // Bin 0 is 0 Hz, which has no finite distance in octaves from 1 kHz, so it has to be left out
    // of the tilt.
    EXPECT_EQ (out[0], -50.0f);

    // Onto a finer grid: 32769 bins of a 65536-point analyser.
    std::vector<float> fine (32769);
    resampleSpectrum (source, 48000.0, 8192, fine.data(), fine.size(), 48000.0, 65536, 0.0f);
    // 65536 / 8192 = 8 fine bins to each source bin, so fine bin 800 lands on source bin 100, and
    // bin 804 lies halfway to bin 101.
    EXPECT_FLOAT_EQ (fine[8 * 100], source[100]);
    EXPECT_FLOAT_EQ (fine[8 * 100 + 4], (source[100] + source[101]) / 2.0f);
}
} // namespace
