// Finding Claude Code, reading its MCP entry, and the arguments of a run.
#include "ClaudeCodeArguments.h"
#include "ClaudeCodeSetup.h"
#include "fake_claude.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// Writes a tiny shell program and gives it exactly the permission bits in mode. The chmod comes
// after the write and is not narrowed by the umask, so 0755 is executable and 0644 is not,
// whatever the process's defaults are.
juce::File makeProgram (const juce::File& file, int mode)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("#!/bin/sh\nexit 0\n", false, false, "\n");
    ::chmod (file.getFullPathName().toRawUTF8(), (mode_t) mode);
    return file;
}
} // namespace

TEST (ClaudeCodeSetup, FindsTheProfileProgramFirstThenPathInOrder)
{
    FakeClaude fake;
    // The fixture lends its temporary HOME and puts PATH back at the end. Its own bin/claude goes,
    // so only programs a case creates can be found.
    fake.program().deleteFile();
    const auto home = fake.home();
    const auto profile = home.getChildFile (".local/bin/claude");
    const auto first = home.getChildFile ("first/claude");
    const auto second = home.getChildFile ("second/claude");
    // The working folder belongs to the whole process and the fixture restores only environment
    // variables, so the test has to go back by itself.
    const auto previousFolder = juce::File::getCurrentWorkingDirectory();
    // A folder usually carries execute bits too, so a check of those bits alone would take this
    // one for a program.
    ASSERT_TRUE (home.getChildFile ("dir/claude").createDirectory());

    struct Case
    {
        const char* what;
        std::vector<std::pair<juce::File, int>> programs;
        juce::String path;
        juce::File expected;
    };
    // The third case splits into "", "", ".", "second" and the absolute first folder. With HOME as
    // the working folder, "second" would lead to an executable claude, so a lookup that accepted
    // relative entries would answer second instead of first.
    const Case cases[] = {
        { "the profile's one wins over PATH", { { profile, 0755 }, { first, 0755 } }, first.getParentDirectory().getFullPathName(), profile },
        { "PATH in order", { { first, 0755 }, { second, 0755 } },
          second.getParentDirectory().getFullPathName() + ":" + first.getParentDirectory().getFullPathName(), second },
        { "empty and relative entries are skipped", { { first, 0755 }, { second, 0755 } },
          "::.:second:" + first.getParentDirectory().getFullPathName(), first },
        { "a file that is not executable is passed over", { { profile, 0644 }, { first, 0755 } },
          first.getParentDirectory().getFullPathName(), first },
        { "a folder named claude is no program", { { second, 0755 } }, home.getChildFile ("dir").getFullPathName() + ":"
          + second.getParentDirectory().getFullPathName(), second },
        { "only a file that is not executable: none", { { profile, 0600 } }, "/usr/bin", {} },
    };
    for (const auto& c : cases)
    {
        // Programs left from the case before would change the result: the profile's one from the
        // first case would win in the second as well.
        for (const auto& file : { profile, first, second })
            file.deleteFile();
        for (const auto& [file, mode] : c.programs)
            makeProgram (file, mode);
        ::setenv ("PATH", c.path.toRawUTF8(), 1);
        ::chdir (home.getFullPathName().toRawUTF8()); // where the relative entries would point

        EXPECT_EQ (findClaudeExecutable(), c.expected.getFullPathName()) << c.what;
        const auto status = ClaudeCode::getStatus();
        // A default File stands for "none". Its path is the empty string, so the path comparisons
        // hold for that case without a branch.
        EXPECT_EQ ((bool) status["found"], c.expected != juce::File()) << c.what;
        EXPECT_EQ (status["path"].toString(), c.expected.getFullPathName()) << c.what;
    }
    previousFolder.setAsCurrentWorkingDirectory();
}

// Each case replaces the valid .claude.json that the fixture wrote, then checks the reader and the
// status built for the page against the same expectation.
TEST (ClaudeCodeSetup, ReadsOnlyAnObjectEntryNamedTessiva)
{
    FakeClaude fake;
    // Well-formed JSON that would cost a recursive parser one level of stack per bracket. The
    // tessiva entry beside it is a proper object, so only the depth can make that case false.
    const std::string deep = std::string (100000, '[') + std::string (100000, ']');
    struct Case
    {
        const char* what;
        std::string claudeJson;
        bool mcp;
    };
    // The last case nests four arrays for real and holds unbalanced brackets inside strings. A
    // depth count that did not skip strings would go wrong on it.
    const Case cases[] = {
        { "an object entry", R"({"mcpServers": {"other": {}, "tessiva": {"command": "x"}}})", true },
        { "the entry is a string", R"({"mcpServers": {"tessiva": "x"}})", false },
        { "no entry of that name", R"({"mcpServers": {"Tessiva": {}}})", false },
        { "mcpServers is an array", R"({"mcpServers": [{"tessiva": {}}]})", false },
        { "only in a project's own servers", R"({"projects": {"/x": {"mcpServers": {"tessiva": {}}}}})", false },
        { "not JSON", "{\"mcpServers\": {\"tessiva\": {", false },
        { "not UTF-8", "{\"mcpServers\": {\"tessiva\": {\"n\": \"\xff\"}}}", false },
        { "nested 100,000 deep", "{\"mcpServers\": {\"tessiva\": {}}, \"x\": " + deep + "}", false },
        { "nesting within bounds, brackets in strings", "{\"a\": [[[[\"]]]]]]]\"]]]], \"mcpServers\": {\"tessiva\": {\"s\": \"[[[[\"}}}", true },
    };
    for (const auto& c : cases)
    {
        // Written as bytes with an explicit size, so the lone 0xff, which no valid UTF-8 contains,
        // reaches the file unchanged.
        fake.home().getChildFile (".claude.json").replaceWithData (c.claudeJson.data(), c.claudeJson.size());
        EXPECT_EQ (readMcpServerConfig().isObject(), c.mcp) << c.what;
        EXPECT_EQ ((bool) ClaudeCode::getStatus()["mcp"], c.mcp) << c.what;
    }
    fake.home().getChildFile (".claude.json").deleteFile();
    EXPECT_FALSE (readMcpServerConfig().isObject()) << "no configuration at all";
}

// Comparing the printed text pins the order of the properties as well as their values. The path
// goes through the JSON writer too, so both sides are escaped alike.
TEST (ClaudeCodeSetup, StatusAnswersFoundPathAndMcpInOrder)
{
    FakeClaude fake;
    const auto status = ClaudeCode::getStatus();
    EXPECT_EQ (juce::JSON::toString (status, true),
               "{\"found\": true, \"path\": " + juce::JSON::toString (fake.program().getFullPathName()) + ", \"mcp\": true}");
}

TEST (ClaudeCodeArguments, PromptNeverReadsAsAnOption)
{
    // Leading white space goes first, then the run of dashes, and what follows stays as it is: "-
    // word" keeps its space, and "\t\n---x-y" becomes "x-y" with the inner dash intact.
    const std::pair<const char*, const char*> cases[] = {
        { "  --help me", "help me" }, { "- word", " word" }, { "\t\n---x-y", "x-y" },
        { "plain -- text", "plain -- text" }, { "", "" }, { "   ", "" }, { "--", "" },
    };
    for (const auto& [prompt, expected] : cases)
        EXPECT_EQ (promptArgument (prompt), expected) << prompt;
}
