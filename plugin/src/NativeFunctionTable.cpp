/*
 * Builds the table that binds each function name to a handler answering with a failure. Every
 * entry comes from notAvailableYet, so a call is answered inside the handler itself, before it
 * returns, whatever its arguments.
 */
#include "NativeFunctionTable.h"

namespace
{
// Answers every call with a failure naming the function, once.
NativeFunctionEntry notAvailableYet (const char* name)
{
    // The lambda keeps only the pointer, so the text behind name must outlive the table; the
    // string literals passed below do.
    return { name, [name] (const juce::Array<juce::var>&, NativeFunctionCompletion done) {
                auto* answer = new juce::DynamicObject();
                answer->setProperty ("ok", false);
                answer->setProperty ("error", juce::String (name) + " is not available yet.");
                // The var takes a counted reference to the object, which is freed with the last
                // var that refers to it.
                done (juce::var (answer));
            } };
}
} // namespace

std::vector<NativeFunctionEntry> makeNativeFunctionTable (TessivaAudioProcessorEditor&)
{
    return {
        notAvailableYet ("tessivaGetInfo"),
        notAvailableYet ("tessivaSetScope"),
        notAvailableYet ("tessivaSetAnalyser"),
        notAvailableYet ("tessivaGetPeers"),
        notAvailableYet ("tessivaSetReference"),
        notAvailableYet ("tessivaSnapshots"),
        notAvailableYet ("tessivaSnapshotCapture"),
        notAvailableYet ("tessivaSimSnapshots"),
        notAvailableYet ("tessivaSnapshotDelete"),
        notAvailableYet ("tessivaSnapshotRename"),
        notAvailableYet ("tessivaSetName"),
        notAvailableYet ("tessivaSettings"),
        notAvailableYet ("morvProject"),
        notAvailableYet ("tessivaPlexarium"),
        notAvailableYet ("morvChat"),
        notAvailableYet ("morvClaudeCode"),
        notAvailableYet ("tessivaDebug"),
        notAvailableYet ("tessivaLive"),
        notAvailableYet ("tessivaResetStats"),
        notAvailableYet ("tessivaKeyCapture"),
    };
}
