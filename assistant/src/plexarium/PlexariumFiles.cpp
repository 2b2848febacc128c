/*
 * Names, lists, reads, writes and removes the JSON files of the exchange folders, which another
 * program may change at any moment. Reading therefore checks the file it has already opened rather
 * than its path, and writing goes through a temporary sibling. exchangeFolder and
 * isExchangeFileName are the gate for names: the other functions take the juce::File they are
 * given and do not check where it lies.
 */
#include "PlexariumFiles.h"

#include "FileReplacer.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plexarium
{
namespace
{
bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

// As the framework's text writer ends lines: a line feed not after a return gets one.
std::string withCrLf (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    std::string out;
    out.reserve (utf8.size() + utf8.size() / 16);
    for (size_t i = 0; i < utf8.size(); ++i)
    {
        // "a\nb\r\n" becomes "a\r\nb\r\n"; a lone return stays as it is.
        if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r'))
            out.push_back ('\r');
        out.push_back (utf8[i]);
    }
    return out;
}

// Closes the file on every way out of readFile; the negative value of a failed open is left alone.
struct Descriptor
{
    explicit Descriptor (int f) : fd (f) {}
    ~Descriptor() { if (fd >= 0) ::close (fd); }
    int fd;
};
} // namespace

std::optional<juce::File> exchangeFolder (const juce::String& folder)
{
    // An exact match against fixed names, so no separator or ".." in folder can lead getChildFile
    // elsewhere.
    if (folder != "live" && folder != "snapshots" && folder != "requests")
        return std::nullopt;
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Morvenix").getChildFile ("Plexarium").getChildFile (folder);
}

bool isExchangeFileName (const juce::String& file)
{
    // With no separator, colon or ".." the name can only mean a file directly inside its folder.
    return file.isNotEmpty() && file.endsWith (".json") && ! file.containsAnyOf ("/\\:") && ! file.contains ("..")
        && file.length() <= 200;
}

juce::StringArray listFiles (const juce::File& folder)
{
    juce::StringArray names;
    if (! folder.isDirectory())
        return names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
    {
        const auto& file = entry.getFile();
        // The listing's filter only tells files from folders; the lstat in isRegularFile is what
        // drops links and pipes.
        if (file.getFileName().endsWithIgnoreCase (".json") && isRegularFile (file))
            names.add (file.getFileName());
    }
    return names;
}

ReadResult readFile (const juce::File& file, juce::int64 maxBytes)
{
    // No link is followed, and a pipe or device named like a file neither blocks nor counts.
    const Descriptor in (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0)
        return { errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? ReadOutcome::missing : ReadOutcome::failed, {} };
    struct stat info {};
    if (::fstat (in.fd, &info) != 0)
        return { ReadOutcome::failed, {} };
    if (! S_ISREG (info.st_mode))
        return { ReadOutcome::missing, {} };
    // Refuses a large file before any of it is read; one of exactly maxBytes still passes.
    if (info.st_size > maxBytes)
        return { ReadOutcome::failed, {} };

    std::string bytes;
    bytes.reserve ((size_t) info.st_size);
    char buffer[65536];
    for (;;)
    {
        const auto got = ::read (in.fd, buffer, sizeof (buffer));
        // A signal interrupted the read before any data came: nothing is lost, so it is tried
        // again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return { ReadOutcome::failed, {} };
        if (got == 0)
            break;
        bytes.append (buffer, (size_t) got);
        if ((juce::int64) bytes.size() > maxBytes) // grew while read
            return { ReadOutcome::failed, {} };
    }
    // rfind from position 0 tests the very start only, so a leading byte order mark of three bytes
    // is skipped and one further in is kept.
    size_t start = bytes.rfind ("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    const auto* data = bytes.data() + start;
    const auto length = (int) (bytes.size() - start);
    // Checked before converting, so bad encoding is reported as failed instead of reaching the
    // caller as garbled text. An empty file passes and gives empty text.
    if (! juce::CharPointer_UTF8::isValidString (data, length))
        return { ReadOutcome::failed, {} };
    return { ReadOutcome::text, juce::String::fromUTF8 (data, length) };
}

bool writeFile (const juce::File& file, const juce::String& text)
{
    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;
    // In the same folder because rename cannot cross file systems; "a.json.tmp" does not end in
    // ".json", so listFiles passes over it.
    const auto temporary = file.getSiblingFile (file.getFileName() + ".tmp");
    const auto bytes = withCrLf (text);
    // A failure up to here leaves the old file untouched.
    if (! FileReplacer::replace (temporary, bytes.data(), bytes.size()))
        return false;
    // The framework's move deletes the target first; rename replaces it in one step.
    return ::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0;
}

// Only the name goes: a reader that already has the file open can still read it to its end.
void removeFile (const juce::File& file)
{
    ::unlink (file.getFullPathName().toRawUTF8());
}
} // namespace plexarium
