// The page's 20 native functions, in registration order. Each entry names its
// handler; handlers not built yet answer {ok: false, error} saying so.
#pragma once

#include "WebBrowserComponent.h"

class TessivaAudioProcessorEditor;

struct NativeFunctionEntry
{
    const char* name;
    NativeFunction handler;
};

std::vector<NativeFunctionEntry> makeNativeFunctionTable (TessivaAudioProcessorEditor& editor);
