/*
 * Looks up a lower-cased file extension in a small fixed table and falls back to a general binary
 * type.
 */
#include "MimeType.h"

juce::String getMimeType (const juce::String& fileName)
{
    const auto extension = fileName.fromLastOccurrenceOf (".", false, false).toLowerCase();

    static const std::pair<const char*, const char*> table[] = {
        { "html", "text/html" },        { "js", "text/javascript" },  { "mjs", "text/javascript" },
        { "css", "text/css" },          { "json", "application/json" }, { "map", "application/json" },
        { "png", "image/png" },         { "jpg", "image/jpeg" },      { "jpeg", "image/jpeg" },
        { "svg", "image/svg+xml" },     { "ico", "image/x-icon" },    { "woff", "font/woff" },
        { "woff2", "font/woff2" },
    };
    // Comparing a juce::String with a C string compares the text, not the pointers; the first
    // match ends the search.
    for (const auto& [ext, type] : table)
        if (extension == ext)
            return type;
    return "application/octet-stream";
}
