/*
 * Answers the page's calls about the open set and its notes. Title, locate and choose deal with
 * the set itself, and the last two store its path in the plug-in state; the remaining actions read
 * that path back to find the notes folder. So a set must have been located or chosen before its
 * own notes can be reached, while the global scope works without one. Folder actions pass the link
 * checks before they touch a file.
 */
#include "ProjectNativeFunction.h"

#include "FileReplacer.h"
#include "FolderOpener.h"
#include "SafeRelativePath.h"
#include "native/NativeOptions.h"

const juce::Identifier projectAlsKey ("projectAls");

namespace
{
// An absent option reads as empty: an empty scope means the set's own folder, and an empty file in
// a list means the notes folder itself.
juce::String textOf (const NativeOptions& options, const char* key)
{
    const auto* value = options.find (key);
    return value != nullptr ? value->toString() : juce::String();
}

// Works on the answer already begun, so ok turns from true to false and a dir set earlier stays in
// the reply.
juce::var failure (juce::DynamicObject* answer, const juce::String& error)
{
    answer->setProperty ("ok", false);
    answer->setProperty ("error", error);
    return juce::var (answer);
}

// projectAls changes (and its listeners hear of it) only with an existing
// file and only when the path differs.
void remember (juce::AudioProcessorValueTreeState& parameters, const juce::File& als)
{
    // The nullptr stands for no undo manager, so remembering a set adds no undo step.
    if (als.existsAsFile() && parameters.state.getProperty (projectAlsKey).toString() != als.getFullPathName())
        parameters.state.setProperty (projectAlsKey, als.getFullPathName(), nullptr);
}

// Every line end becomes CR LF, as the notes were always written.
juce::String withCrLf (const juce::String& text)
{
    // Existing CR LF pairs are reduced first: "a\r\nb\rc" becomes "a\nb\nc" and then
    // "a\r\nb\r\nc". Replacing "\n" at once would turn CR LF into CR CR LF.
    return text.replace ("\r\n", "\n").replace ("\r", "\n").replace ("\n", "\r\n");
}

juce::var fileNames (const juce::File& base)
{
    juce::Array<juce::var> names;
    for (const auto& entry : juce::RangedDirectoryIterator (base, false, "*", juce::File::findFiles))
        names.add (entry.getFile().getFileName());
    return names;
}
} // namespace

// Copies of this function share one chooser slot, so a choose call through one copy replaces a
// dialog opened through another. The outer pointer also lets the const methods swap the chooser.
ProjectNativeFunction::ProjectNativeFunction (juce::AudioProcessorValueTreeState& p, juce::Component& o)
    : parameters (&p), owner (&o), chooser (std::make_shared<std::unique_ptr<juce::FileChooser>>())
{
}

void ProjectNativeFunction::operator() (const juce::Array<juce::var>& args, NativeFunctionCompletion complete) const
{
    const NativeOptions options (args);
    const auto action = textOf (options, "action");

    if (action == "title")
        return complete (findLiveWindowTitle());
    if (action == "locate")
    {
        const auto info = locateLiveSet (parameters->state.getProperty (projectAlsKey).toString());
        // When nothing was found als is empty and the old path stays in the state, so a failed
        // locate does not forget the set.
        remember (*parameters, info.als);
        return complete (projectInfoToVar (info));
    }
    if (action == "choose")
        return choose (std::move (complete));
    complete (inFolder (action, textOf (options, "scope"), textOf (options, "file"), textOf (options, "text")));
}

juce::var ProjectNativeFunction::inFolder (const juce::String& action, const juce::String& scope, const juce::String& file,
                                           const juce::String& text) const
{
    // Each way out wraps this object in a var, which takes ownership; a new return that does not
    // would leak it.
    auto* answer = new juce::DynamicObject();
    NotesFolder notes;
    if (scope == "global")
        notes = { juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory), { "Morvenix", "global" } };
    else if (const auto als = absoluteFileOf (parameters->state.getProperty (projectAlsKey).toString()); als.existsAsFile())
        notes = { als.getParentDirectory(), { ".morvenix" } };
    if (notes.base == juce::File())
        return failure (answer, "This set's folder is not known yet.");
    const auto folder = notes.folder();
    answer->setProperty ("ok", true);
    answer->setProperty ("dir", folder.getFullPathName());

    // Checked before anything is made: a folder of ours that is a link would
    // take every read and write into the folder it points at.
    if (const auto linked = notes.linkedPart(); linked.isNotEmpty())
        return failure (answer, linked + " leads outside this folder.");
    // The global folder is made for every action that gets here. The set's folder is made only by
    // open and write, so listing or reading leaves no new folder beside the set.
    if (scope == "global")
    {
        notes.base.createDirectory(); // the user's own folder; ours below it never through a link
        notes.make();
    }
    // Taken after the global base was created: a missing base gives an empty root, and
    // liesInsideFolder refuses everything under an empty root.
    const auto root = notes.realPath();

    if (action == "open")
    {
        if (notes.make() && folder.isDirectory())
            openFolderInFileBrowser (folder);
        return juce::var (answer);
    }
    const auto parts = juce::StringArray::fromTokens (file, "/", "");
    if (action == "list")
    {
        // Here file names a sub-folder, so all its parts are tested for links. A refused, missing
        // or linked folder gives an empty array, not an error.
        const auto base = file.isEmpty() ? folder : resolveSafeRelativePath (folder, file);
        const bool readable = base != juce::File() && linkedPartBelow (folder, parts).isEmpty()
                              && base.isDirectory() && liesInsideFolder (root, base, false);
        answer->setProperty ("files", readable ? fileNames (base) : juce::var (juce::Array<juce::var>()));
        return juce::var (answer);
    }

    // The refusal must stay ahead of subFolders: an empty name has no parts, and the count of
    // parts less one would be -1.
    const auto target = resolveSafeRelativePath (folder, file);
    if (target == juce::File())
        return failure (answer, "Not a file name here.");
    // "chats" of "chats/name.json": the one sub-folder a name can have.
    const auto subFolders = juce::StringArray (parts.begin(), parts.size() - 1);
    if (const auto linked = linkedPartBelow (folder, subFolders); linked.isNotEmpty())
        return failure (answer, linked + " leads outside this folder.");
    if (action == "read")
    {
        // A missing file answers ok without a text property, which sets it apart from an empty
        // file, whose text is "".
        if (! target.existsAsFile())
            return juce::var (answer);
        // The link test above leaves out the last part, so a file that is itself a link is caught
        // here, by where it really leads.
        if (! liesInsideFolder (root, target, false))
            return failure (answer, file + " leads outside this folder.");
        answer->setProperty ("text", target.loadFileAsString());
        return juce::var (answer);
    }
    if (action == "write")
    {
        const auto bytes = withCrLf (text).toStdString();
        // The order matters: the real path of the parent can only be resolved once make() has
        // created it, as with "chats" for a first "chats/name.json", and nothing is replaced
        // before that check passes.
        if (! notes.make (subFolders) || ! liesInsideFolder (root, target, true)
            || ! FileReplacer::replace (target, bytes.data(), bytes.size()))
            return failure (answer, "Could not write " + target.getFullPathName());
        return juce::var (answer);
    }
    return failure (answer, "Unknown action: " + action);
}

std::unique_ptr<juce::FileChooser> ProjectNativeFunction::makeSetFileChooser()
{
    return std::make_unique<juce::FileChooser> ("Where is this set saved?", juce::File(), "*.als", true);
}

void ProjectNativeFunction::choose (NativeFunctionCompletion complete) const
{
    // A dialog still open is discarded with its call unanswered.
    *chooser = makeSetFileChooser();
    PendingCompletion<juce::Component> pending (owner, std::move (complete));
    // The callback holds the parameters pointer and the pending call, not this, so it does not
    // depend on the copy of the function that opened the dialog.
    auto* p = parameters;
    (*chooser)->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                             [p, pending] (const juce::FileChooser& closed) mutable { onSetFileChosen (closed.getResult(), *p, pending); });
}

void ProjectNativeFunction::onSetFileChosen (const juce::File& chosen, juce::AudioProcessorValueTreeState& parameters,
                                             PendingCompletion<juce::Component>& pending)
{
    // Tested first, so that a late result neither answers nor changes the state.
    if (pending.getOwner() == nullptr)
        return;
    // project stays empty and unsaved false, since this answer describes the chosen file and not
    // Live's window.
    ProjectInfo info;
    info.als = chosen;
    info.name = info.als == juce::File() ? juce::String() : info.als.getFileNameWithoutExtension();
    info.how = info.als.existsAsFile() ? "chosen" : "unknown";
    remember (parameters, info.als);
    pending.answer (projectInfoToVar (info));
}
