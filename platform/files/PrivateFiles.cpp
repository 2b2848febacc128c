/*
 * Chooses per-user folders from the XDG environment variables, makes folders closed to other users
 * and replaces files whole. Both folder choices only name a path and create nothing.
 * writePrivateFile does not make the target's folder either, so that has to exist first, for
 * instance through makePrivateFolder.
 */
#include "PrivateFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace privateFiles
{
juce::File userCacheFolder()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    if (juce::File::isAbsolutePath (xdg))
        return juce::File (xdg);
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
}

juce::File userRuntimeFolder()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
    struct stat info {};
    if (juce::File::isAbsolutePath (xdg) && ::lstat (xdg.toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode)
        && info.st_uid == ::getuid() && (info.st_mode & 077) == 0)
        return juce::File (xdg);
    return userCacheFolder();
}

bool makePrivateFolder (const juce::File& folder)
{
    const auto parent = folder.getParentDirectory();
    if (parent != folder && ! parent.isDirectory() && ! makePrivateFolder (parent))
        return false;
    const auto path = folder.getFullPathName().toStdString();
    if (::mkdir (path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    // mkdir also accepts a path that already existed, so this looks at what is really there. lstat
    // does not follow a link, so a link to a folder fails too.
    if (::lstat (path.c_str(), &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::getuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod (path.c_str(), 0700) == 0;
}

bool writePrivateFile (const juce::File& target, const void* data, size_t numBytes)
{
    // The temporary file sits in the target's own folder because rename cannot move a file across
    // file systems.
    auto pattern = target.getParentDirectory().getChildFile ("." + target.getFileName() + ".XXXXXX")
                       .getFullPathName().toStdString();
    const int fd = ::mkostemp (pattern.data(), O_CLOEXEC); // mode 0600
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
    // close comes first in the expression so that the descriptor is released even after a failed
    // write.
    ok = ::close (fd) == 0 && ok;
    ok = ok && std::rename (pattern.c_str(), target.getFullPathName().toRawUTF8()) == 0;
    if (! ok)
        ::unlink (pattern.c_str());
    return ok;
}
} // namespace privateFiles
