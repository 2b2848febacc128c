/*
 * Writes the two files of one runner under names that carry a tag fixed at construction. Each
 * write therefore replaces the files of the one before, and the destructor has just these two to
 * remove.
 */
#include "ClaudeCodeFiles.h"

#include "FileReplacer.h"
#include "PrivateFiles.h"

#include <atomic>
#include <unistd.h>

namespace
{
juce::String runnerTag()
{
    static std::atomic<int> serial { 0 };
    // The process id tells processes apart and the counter the runners within one: the second
    // runner of process 4312 gets "4312-2".
    return juce::String ((int) ::getpid()) + "-" + juce::String (++serial);
}

juce::String withCrLf (const juce::String& text)
{
    // Collapsing first keeps an existing CR LF from growing a second return: "a\r\nb\n" becomes
    // "a\nb\n", then "a\r\nb\r\n".
    return text.replace ("\r\n", "\n").replace ("\n", "\r\n");
}

bool writeText (const juce::File& file, const juce::String& text)
{
    const auto bytes = withCrLf (text).toStdString();
    return FileReplacer::replaceOwnerOnly (file, bytes.data(), bytes.size());
}
} // namespace

juce::File ClaudeCodeFiles::folder()
{
    return privateFiles::userRuntimeFolder().getChildFile ("morvenix-claude");
}

ClaudeCodeFiles::ClaudeCodeFiles() : tag (runnerTag()) {}

ClaudeCodeFiles::~ClaudeCodeFiles()
{
    if (systemTxt != juce::File())
        systemTxt.deleteFile();
    if (mcpJson != juce::File())
        mcpJson.deleteFile();
}

bool ClaudeCodeFiles::write (const juce::String& system, const juce::var& entry)
{
    const auto place = folder();
    if (! privateFiles::makePrivateFolder (place))
        return false;
    // Set before anything is written, so the destructor also removes what a failed write left.
    systemTxt = place.getChildFile ("system-" + tag + ".txt");
    mcpJson = place.getChildFile ("mcp-" + tag + ".json");

    auto* servers = new juce::DynamicObject();
    servers->setProperty ("tessiva", entry);
    auto* root = new juce::DynamicObject();
    root->setProperty ("mcpServers", juce::var (servers));

    return writeText (systemTxt, system) && writeText (mcpJson, juce::JSON::toString (juce::var (root), false, 15));
}
