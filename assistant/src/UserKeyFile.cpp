/*
 * Keeps a random master key in one file and hands it out only after checking the file's type,
 * owner, mode and length. fetchOrCreate readies the folder, makes a key when there is none and
 * then goes through the same readKey as read, so a new key passes the same checks as an old one.
 * read itself creates and changes nothing.
 */
#include "UserKeyFile.h"

#include "PrivateFiles.h"

#include <openssl/rand.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr size_t keySize = 32;

bool ownedAndPrivate (const struct stat& info)
{
    // 077 covers every group and other bit: 0600 and 0700 pass, 0640 does not.
    return info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

bool privateFolder (const juce::File& folder)
{
    struct stat info {};
    // lstat looks at the name itself, so a link to a folder fails S_ISDIR.
    if (::lstat (folder.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return false;
    return ownedAndPrivate (info);
}

std::optional<std::vector<unsigned char>> readKey (const juce::File& file)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    // One byte more than a key, so that a longer file shows: 33 bytes read are refused just as 31
    // are.
    std::vector<unsigned char> key (keySize + 1);
    struct stat info {};
    ssize_t got = -1;
    // Checked on the open descriptor, not the path: the file checked is the one read, even if the
    // name is replaced in between.
    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && ownedAndPrivate (info))
        got = ::read (fd, key.data(), key.size());
    ::close (fd);
    if (got != (ssize_t) keySize)
        return {};
    key.resize (keySize);
    return key;
}

bool createKey (const juce::File& file)
{
    std::vector<unsigned char> key (keySize);
    if (RAND_bytes (key.data(), (int) keySize) != 1)
        return false;
    // O_EXCL lets one instance alone create the file, so an existing key, and whatever was sealed
    // with it, is never overwritten.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST; // another instance made it first: read that one
    const bool written = ::write (fd, key.data(), keySize) == (ssize_t) keySize && ::fsync (fd) == 0;
    ::close (fd);
    // A partly written file left here would count as existing on the next call: no new key would
    // be made, and readKey would refuse this one for its length.
    if (! written)
        file.deleteFile();
    return written;
}
} // namespace

juce::File UserKeyFile::location()
{
    // A relative XDG_DATA_HOME is ignored, as an unset one is.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto data = xdg.startsWithChar ('/') ? juce::File (xdg)
                                               : juce::File ("~").getChildFile (".local/share");
    return data.getChildFile ("Morvenix").getChildFile ("keys").getChildFile ("assistant.key");
}

std::optional<std::vector<unsigned char>> UserKeyFile::read()
{
    const auto file = location();
    if (! privateFolder (file.getParentDirectory()))
        return {};
    return readKey (file);
}

std::optional<std::vector<unsigned char>> UserKeyFile::fetchOrCreate()
{
    const auto file = location();
    // A folder of ours that others may enter is made private again (no key
    // file in it is used unless it is private too); a link or someone else's
    // folder is refused.
    if (! privateFiles::makePrivateFolder (file.getParentDirectory()))
        return {};
    if (! file.existsAsFile() && ! createKey (file))
        return {};
    // Read back even when just created: if another instance won the race, both end up with the key
    // on disk.
    return readKey (file);
}
