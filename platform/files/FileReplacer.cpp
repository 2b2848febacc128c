#include "FileReplacer.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>

namespace
{
// A new hidden file beside target, made with mode (less the umask) so that
// it is never readable more widely than the file it becomes; -1 on failure.
int createTemporary (const juce::File& target, mode_t mode, std::string& path)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 pick (seed());
    const auto base = target.getParentDirectory().getChildFile ("." + target.getFileName() + ".").getFullPathName().toStdString();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        path = base;
        for (int i = 0; i < 6; ++i)
            path += letters[pick() % (sizeof (letters) - 1)];
        const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool replaceFile (const juce::File& target, const void* data, size_t numBytes, mode_t mode)
{
    std::string temporary;
    const int fd = createTemporary (target, mode, temporary);
    if (fd < 0)
        return false;

    bool ok = true;
    const auto* bytes = static_cast<const char*> (data);
    for (size_t done = 0; ok && done < numBytes;)
    {
        const auto n = ::write (fd, bytes + done, numBytes - done);
        if (n > 0)
            done += (size_t) n;
        else if (! (n < 0 && errno == EINTR))
            ok = false;
    }
    ok = ::close (fd) == 0 && ok;
    // One rename: the target is the old file or the new one, never neither.
    ok = ok && std::rename (temporary.c_str(), target.getFullPathName().toRawUTF8()) == 0;
    if (! ok)
        ::unlink (temporary.c_str());
    return ok;
}
} // namespace

bool FileReplacer::replace (const juce::File& target, const void* data, size_t numBytes)
{
    return replaceFile (target, data, numBytes, 0644); // as the framework makes files
}

bool FileReplacer::replaceOwnerOnly (const juce::File& target, const void* data, size_t numBytes)
{
    return replaceFile (target, data, numBytes, 0600);
}
