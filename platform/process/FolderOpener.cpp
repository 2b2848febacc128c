#include "FolderOpener.h"

#include "ChildProcess.h"
#include "ProgramPath.h"

#include <memory>
#include <thread>

bool openFolderInFileBrowser (const juce::File& folder)
{
    const auto opener = findProgramOnPath ("xdg-open");
    if (opener == juce::File() || ! folder.isDirectory())
        return false;
    auto process = std::make_unique<ChildProcess>();
    juce::String error;
    if (! process->start ({ opener.getFullPathName(), folder.getFullPathName() }, {}, error))
        return false;
    // The output is drained (a full pipe would stall the opener) and the
    // opener collected once it has ended; what it started is left running.
    std::thread ([p = std::move (process)]
                 {
                     char buffer[4096];
                     while (p->readOutput (buffer, (int) sizeof (buffer), 1000) >= 0 && ! p->isOutputAtEnd())
                     {
                     }
                     while (! p->waitForExit (1000))
                     {
                     }
                     p->getExitCode();
                 })
        .detach();
    return true;
}
