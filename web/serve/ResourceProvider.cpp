/*
 * Turns a request path into a bare file name, finds it in the embedded table and returns a copy of
 * its bytes with the type getMimeType gives.
 */
#include "ResourceProvider.h"

#include "MimeType.h"
#include "WebAssets.h"

#include <cstring>

std::optional<WebBrowserComponent::Resource> provideResource (const juce::String& path)
{
    auto fileName = path.fromLastOccurrenceOf ("/", false, false);
    if (fileName.isEmpty())
        fileName = "index.html";
    const auto wanted = fileName.toStdString();

    // The list holds resource names such as "index_js", so each is first translated to its
    // original file name.
    for (int i = 0; i < WebAssets::namedResourceListSize; ++i)
    {
        const char* name = WebAssets::namedResourceList[i];
        const char* original = WebAssets::getNamedResourceOriginalFilename (name);
        if (original == nullptr || wanted != original)
            continue;

        // The first entry with that file name is the answer, bytes or not.
        int size = 0;
        const char* data = WebAssets::getNamedResource (name, size);
        if (data == nullptr || size <= 0)
            return std::nullopt;
        WebBrowserComponent::Resource resource;
        // memcpy needs the room to exist already, so resize, not reserve.
        resource.data.resize ((std::size_t) size);
        std::memcpy (resource.data.data(), data, (std::size_t) size);
        resource.mimeType = getMimeType (fileName);
        return resource;
    }
    return std::nullopt;
}
