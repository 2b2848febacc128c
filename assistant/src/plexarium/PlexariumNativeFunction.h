// tessivaPlexarium: the page's only way to the sibling analyser's exchange
// files. Lists, reads, writes and removes JSON files in its three folders;
// the folder is checked first, then the file name, then the action. Every
// call is answered at once. Message thread only.
#pragma once

#include "NativeFunction.h"

// {action, folder, file, text} → {ok: true, files | text} or {ok: false, error}.
void handlePlexarium (const juce::Array<juce::var>& args, NativeFunctionCompletion complete);

// Completes the call with {ok: false, error}.
void replyWithError (NativeFunctionCompletion& complete, const juce::String& error);
