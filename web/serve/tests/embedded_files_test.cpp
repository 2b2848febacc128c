// The two embedded tables, their lookups, the resource provider and the MIME
// table, on the files the build really embedded.
#include "LiveScriptAssets.h"
#include "MimeType.h"
#include "ResourceProvider.h"
#include "WebAssets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// Polynomial hash h = 31 * h + c, starting at 0: "ab" gives 31 * 97 + 98 = 3105. The sum is kept
// unsigned so that a long name wraps around, where signed overflow would be undefined. Going
// through signed char gives bytes above 127 the same value whether plain char is signed or not.
int nameHash (const std::string& name)
{
    unsigned int h = 0;
    for (char c : name)
        h = 31u * h + (unsigned int) (int) (signed char) c;
    return (int) h;
}

// Copies by the reported size, not up to a terminator, because PNG data contains zero bytes. An
// unknown name and an empty resource both come back as "", so a caller that must tell them apart
// has to check the pointer itself.
std::string bytesOf (const char* resourceName)
{
    int size = 0;
    const char* data = WebAssets::getNamedResource (resourceName, size);
    return data != nullptr ? std::string (data, (std::size_t) size) : std::string();
}

// Turns the served bytes into a string so that they can be compared directly with what bytesOf
// returns.
std::string bodyOf (const WebBrowserComponent::Resource& r)
{
    return std::string (reinterpret_cast<const char*> (r.data.data()), r.data.size());
}
} // namespace

// Both loops feed the same two sets, one for the chunks and one for the fixed files, so the final
// counts cover the whole table.
TEST (WebAssetsTable, HoldsTheEightPageFilesInOrderThenTheChunksWithDistinctHashes)
{
    const std::pair<const char*, const char*> expected[] = {
        { "index_css", "index.css" },         { "index_js", "index.js" },
        { "index2_js", "index2.js" },         { "node_browser_js", "node.browser.js" },
        { "node2_browser_js", "node2.browser.js" }, { "index_html", "index.html" },
        { "tibohead_png", "tibo-head.png" },  { "morvenixicon_png", "morvenix-icon.png" },
    };
    // Stops the test on a shorter table, as the second loop reads entries 0 to 7 without checking
    // the size.
    ASSERT_GT (WebAssets::namedResourceListSize, 8) << "the code that loads on first use comes in chunks";
    std::set<int> hashes;
    // Ordered by address, not by content: two files with equal bytes stored separately still count
    // as two.
    std::set<const char*> pointers;
    for (int i = 8; i < WebAssets::namedResourceListSize; ++i)
    {
        const std::string file = WebAssets::originalFilenames[i];
        // With start position 0, rfind can match only at the very beginning, so this is a "starts
        // with" check.
        EXPECT_EQ (file.rfind ("chunk-", 0), 0u) << file;
        int size = 0;
        pointers.insert (WebAssets::getNamedResource (WebAssets::namedResourceList[i], size));
        EXPECT_GT (size, 0) << file;
        hashes.insert (nameHash (WebAssets::namedResourceList[i]));
    }
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (expected[i].first);
        EXPECT_STREQ (WebAssets::namedResourceList[i], expected[i].first);
        EXPECT_STREQ (WebAssets::originalFilenames[i], expected[i].second);
        EXPECT_STREQ (WebAssets::getNamedResourceOriginalFilename (expected[i].first), expected[i].second);
        // Starts at -1 so that a lookup that never writes the size fails the check below.
        int size = -1;
        const char* data = WebAssets::getNamedResource (expected[i].first, size);
        ASSERT_NE (data, nullptr);
        EXPECT_GT (size, 0);
        hashes.insert (nameHash (expected[i].first));
        pointers.insert (data);
    }
    // A set drops repeats, so its size equals the table size only if every insertion was new.
    EXPECT_EQ (hashes.size(), (size_t) WebAssets::namedResourceListSize) << "two resource names share a hash";
    EXPECT_EQ (pointers.size(), (size_t) WebAssets::namedResourceListSize) << "two names answer the same bytes";
}

// Every chunk the page's code imports, at start or on first use, is carried.
TEST (WebAssetsTable, CarriesEveryChunkThePageImports)
{
    std::set<std::string> carried;
    for (int i = 0; i < WebAssets::namedResourceListSize; ++i)
        carried.insert (WebAssets::originalFilenames[i]);
    int imports = 0;
    for (int i = 0; i < WebAssets::namedResourceListSize; ++i)
    {
        const std::string file = WebAssets::originalFilenames[i];
        // The length test must come first: for a two-character name, size() - 3 would wrap to a
        // huge position and compare would throw.
        if (file.size() < 3 || file.compare (file.size() - 3, 3, ".js") != 0)
            continue;
        const auto code = bytesOf (WebAssets::namedResourceList[i]);
        // This is a plain text search, so it finds a chunk path in a static import and in a call
        // that loads it later alike.
        for (auto at = code.find ("./chunk-"); at != std::string::npos; at = code.find ("./chunk-", at + 1))
        {
            const auto end = code.find (".js", at);
            ASSERT_NE (end, std::string::npos);
            // Skips the "./" and keeps the ".js". For "./chunk-AB.js" found at 10, end is 20, so
            // 11 characters are taken from 12: "chunk-AB.js".
            const auto name = code.substr (at + 2, end + 3 - at - 2);
            EXPECT_TRUE (carried.count (name) == 1) << file << " imports " << name << ", which is not carried";
            ++imports;
        }
    }
    // Without a single match the loops above would pass having checked nothing, for instance if
    // bytesOf returned only empty strings.
    EXPECT_GT (imports, 0);
}

TEST (WebAssetsTable, AnswersNothingForNamesItDoesNotHold)
{
    // "index.html" is a file name, not a resource name, and "INDEX_HTML" differs only in case;
    // neither may match. The cast lets the list deduce one element type.
    for (const char* name : { (const char*) nullptr, "", "index.html", "INDEX_HTML", "missing_js" })
    {
        SCOPED_TRACE (name == nullptr ? "(null)" : name);
        // A nonzero start proves that a failed lookup itself resets the size to 0.
        int size = 99;
        EXPECT_EQ (WebAssets::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (WebAssets::getNamedResourceOriginalFilename (name), nullptr);
    }
}

TEST (WebAssetsTable, CarriesThePageShellWithCrLfLineEnds)
{
    const auto html = bytesOf ("index_html");
    EXPECT_EQ (html.rfind ("<!DOCTYPE html>\r\n", 0), 0u);
    EXPECT_NE (html.find ("background: #0b1033"), std::string::npos);
    EXPECT_NE (html.find ("<div id=\"root\"></div>"), std::string::npos);
    // Testing i > 0 first keeps a line feed at byte 0 from reading html[-1]; it is reported as
    // bare instead.
    for (std::size_t i = 0; i < html.size(); ++i)
        if (html[i] == '\n')
            ASSERT_TRUE (i > 0 && html[i - 1] == '\r') << "bare line feed at byte " << i;
    // The hex escape ends after 89 because 'P' is not a hex digit, so the prefix is four bytes.
    EXPECT_EQ (bytesOf ("tibohead_png").rfind ("\x89PNG", 0), 0u);
    EXPECT_EQ (bytesOf ("morvenixicon_png").rfind ("\x89PNG", 0), 0u);
}

TEST (LiveScriptAssetsTable, HoldsOnlyTheRemoteScript)
{
    ASSERT_EQ (LiveScriptAssets::namedResourceListSize, 1);
    EXPECT_STREQ (LiveScriptAssets::namedResourceList[0], "__init___py");
    EXPECT_STREQ (LiveScriptAssets::getNamedResourceOriginalFilename ("__init___py"), "__init__.py");
    int size = 0;
    const char* data = LiveScriptAssets::getNamedResource ("__init___py", size);
    ASSERT_NE (data, nullptr);
    EXPECT_NE (std::string (data, (std::size_t) size).find ("BRIDGE_VERSION"), std::string::npos);

    // "index_html" is held by the other table, so this also shows that the two lookups do not
    // share names.
    for (const char* name : { (const char*) nullptr, "", "__init__.py", "index_html" })
    {
        size = 99;
        EXPECT_EQ (LiveScriptAssets::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (LiveScriptAssets::getNamedResourceOriginalFilename (name), nullptr);
    }
}

TEST (ResourceProvider, ServesByFileNameWhateverTheFolder)
{
    // One request path with the WebAssets resource name whose bytes must come back. When resource
    // is null, mimeType is null too and is never read.
    struct Case
    {
        const char* path;
        const char* resource;  // null: not found
        const char* mimeType;
    };
    // "/index.html/" has nothing after its last '/', so it counts as a folder and gets the index
    // page. "/tibohead_png" is a resource name, not a file name, so it finds nothing.
    const Case cases[] = {
        { "/", "index_html", "text/html" },
        { "", "index_html", "text/html" },
        { "/assets/", "index_html", "text/html" },
        { "/index.html", "index_html", "text/html" },
        { "/assets/index.js", "index_js", "text/javascript" },
        { "/index.js", "index_js", "text/javascript" },
        { "/some/other/folder/index.js", "index_js", "text/javascript" },
        { "/assets/index.css", "index_css", "text/css" },
        { "/index2.js", "index2_js", "text/javascript" },
        { "/node2.browser.js", "node2_browser_js", "text/javascript" },
        { "/tibo-head.png", "tibohead_png", "image/png" },
        { "/morvenix-icon.png", "morvenixicon_png", "image/png" },
        { "/assets/INDEX.JS", nullptr, nullptr },
        { "/tibohead_png", nullptr, nullptr },
        { "/missing.html", nullptr, nullptr },
        { "/index.html/", "index_html", "text/html" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        const auto answer = provideResource (c.path);
        if (c.resource == nullptr)
        {
            EXPECT_FALSE (answer.has_value());
            continue;
        }
        // Must stop here on an empty answer, since the next lines dereference it.
        ASSERT_TRUE (answer.has_value());
        EXPECT_EQ (answer->mimeType, juce::String (c.mimeType));
        EXPECT_EQ (bodyOf (*answer), bytesOf (c.resource));
    }
}

TEST (MimeTypeTable, MapsExtensionsLowerCased)
{
    // Only the last extension counts: "a.js.map" is looked up as "map" and "a.tar.gz" as "gz".
    // "png" has no dot, so the whole name is the extension, while "a." leaves an empty one, which
    // is unknown.
    const std::pair<const char*, const char*> cases[] = {
        { "index.html", "text/html" },      { "a.js", "text/javascript" },      { "a.mjs", "text/javascript" },
        { "a.css", "text/css" },            { "a.json", "application/json" },   { "a.js.map", "application/json" },
        { "a.png", "image/png" },           { "a.jpg", "image/jpeg" },          { "a.jpeg", "image/jpeg" },
        { "a.svg", "image/svg+xml" },       { "favicon.ico", "image/x-icon" },  { "a.woff", "font/woff" },
        { "a.woff2", "font/woff2" },        { "LOGO.PNG", "image/png" },        { "App.Js", "text/javascript" },
        { "png", "image/png" },             { "README", "application/octet-stream" },
        { "a.tar.gz", "application/octet-stream" }, { "a.", "application/octet-stream" },
        { "", "application/octet-stream" },
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ (getMimeType (name), juce::String (type)) << name;
}
