/*
 * Resolves per-user folders from the XDG variables, with the cache folder as the runtime folder's
 * fallback, and creates folders with owner-only permissions.
 */
#include "PrivateFiles.h"

#include <cerrno>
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
    // lstat describes a link itself, so a link fails S_ISDIR; 077 masks the group and other bits,
    // so 0700 passes and 0750 falls back.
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
    // An existing path passes here whatever it is; the lstat below decides whether it is a folder
    // of this user's.
    if (::mkdir (path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::lstat (path.c_str(), &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::getuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod (path.c_str(), 0700) == 0;
}
} // namespace privateFiles
