// Claude Code's joined output cut into lines, however the bytes arrive.
#include "ClaudeCodeOutput.h"

#include <gtest/gtest.h>

namespace
{
// Feeds each chunk to one output object as a separate append. finish comes last, because a final
// line without a line feed is delivered there.
juce::StringArray linesOf (const std::vector<std::string>& chunks)
{
    juce::StringArray lines;
    const auto sink = [&lines] (const juce::String& line) { lines.add (line); };
    ClaudeCodeOutput output;
    for (const auto& chunk : chunks)
        output.append (chunk.data(), chunk.size(), sink);
    output.finish (sink);
    return lines;
}
} // namespace

TEST (ClaudeCodeOutput, CutsLinesAsTheyCome)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> chunks;
        juce::StringArray lines;
    };
    // Where a row splits its strings is part of the case, as each piece is one append. In the last
    // row, \xe9 opens a three-byte sequence that "!" cannot continue, so that byte alone is
    // replaced and "!" survives.
    const Case cases[] = {
        { "CR LF line ends lose the carriage return", { "{\"a\":1}\r\n{\"b\":2}\r\n" }, { "{\"a\":1}", "{\"b\":2}" } },
        { "empty and blank lines are skipped", { "\n\r\n  \t \r\nx\n\n" }, { "x" } },
        { "leading white space stays, trailing goes", { "  indented \t\r\n" }, { "  indented" } },
        { "a line cut across pieces", { "{\"ty", "pe\":", "\"x\"}\n" }, { "{\"type\":\"x\"}" } },
        { "the last line without a line feed", { "one\ntwo" }, { "one", "two" } },
        { "several lines in one piece, one in several", { "a\nb\nc", "c\n" }, { "a", "b", "cc" } },
        { "a byte that is not UTF-8 becomes U+FFFD", { "caf\xe9!\n" }, { juce::String::fromUTF8 ("caf\xef\xbf\xbd!") } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (linesOf (c.chunks), c.lines) << c.what;
}

TEST (ClaudeCodeOutput, JoinsACharacterSplitAtEveryByte)
{
    const std::string text = "\xe2\x82\xac and \xf0\x9f\x8e\xb9\n"; // euro sign, piano keys
    // The text is 13 bytes, so the cuts run from 1 to 12 and neither piece is empty. Cuts 1 and 2
    // split the euro sign, 9 to 11 the piano keys.
    for (size_t cut = 1; cut < text.size(); ++cut)
    {
        const auto lines = linesOf ({ text.substr (0, cut), text.substr (cut) });
        ASSERT_EQ (lines.size(), 1) << cut;
        EXPECT_EQ (lines[0], juce::String::fromUTF8 ("\xe2\x82\xac and \xf0\x9f\x8e\xb9")) << cut;
    }
}

TEST (ClaudeCodeOutput, KeepsLongLinesWholeAndCutsOnlyRunawayOnes)
{
    const std::string long100k (100000, 'x');
    std::vector<std::string> pieces;
    // Makes 13 pieces, the last of 1696 bytes. None has a line feed, so the line must be held
    // across all of them.
    for (size_t i = 0; i < long100k.size(); i += 8192)
        pieces.push_back (long100k.substr (i, 8192));
    pieces.push_back ("\nnext\n");
    const auto lines = linesOf (pieces);
    ASSERT_EQ (lines.size(), 2);
    EXPECT_EQ (lines[0].length(), 100000);
    EXPECT_EQ (lines[1], "next");

    // The 5000 bytes past the limit must be dropped, not delivered as a line of their own: two
    // lines are expected, not three.
    const std::string runaway (ClaudeCodeOutput::maxLineBytes + 5000, 'y');
    const auto cut = linesOf ({ runaway, "\nafter\n" });
    ASSERT_EQ (cut.size(), 2);
    // Each y is one byte, so the character count equals the byte limit.
    EXPECT_EQ ((size_t) cut[0].length(), ClaudeCodeOutput::maxLineBytes);
    EXPECT_EQ (cut[1], "after") << "the line after a runaway one is whole";
}
