// tessivaPlexarium over standard input and output, one JSON object a line
// each way, so that the page's modules in Node reach the real native function
// and real folders under HOME.
#include "JsonText.h"
#include "PlexariumNativeFunction.h"

#include <iostream>
#include <string>

int main()
{
    for (std::string line; std::getline (std::cin, line);)
    {
        juce::var options;
        if (juce::JSON::parse (juce::String::fromUTF8 (line.data(), (int) line.size()), options).failed())
            options = juce::var();
        handlePlexarium ({ options }, [] (const juce::var& answer) { std::cout << jsonText::fromVar (answer) << "\n" << std::flush; });
    }
    return 0;
}
