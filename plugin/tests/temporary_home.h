// A HOME of the test's own for as long as the object lives: the settings
// files, Documents and Remote Scripts folders then belong to the test. The
// previous HOME comes back afterwards. Set it before the framework or the Live
// bridge first reads a special folder.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

class TemporaryHome
{
public:
    TemporaryHome()
    {
        if (const char* value = std::getenv ("HOME"))
            previous = value;
        std::string pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("tessiva-home-XXXXXX").getFullPathName().toStdString();
        if (::mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("no temporary HOME");
        home = juce::File (pattern);
        ::setenv ("HOME", pattern.c_str(), 1);
    }

    ~TemporaryHome()
    {
        if (previous)
            ::setenv ("HOME", previous->c_str(), 1);
        else
            ::unsetenv ("HOME");
        home.deleteRecursively (false);
    }

    juce::File folder() const { return home; }

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)

private:
    juce::File home;
    std::optional<std::string> previous;
};
