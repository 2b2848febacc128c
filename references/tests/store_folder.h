// A snapshot folder of the test's own, removed afterwards, with small
// snapshots to put into it and a view of what it holds.
#pragma once

#include "SnapshotJson.h"
#include "SnapshotStore.h"

#include <gtest/gtest.h>

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <fcntl.h>
#include <unistd.h>

struct StoreFolder : ::testing::Test
{
    juce::File folder;

    void SetUp() override
    {
        folder = juce::File::createTempFile ("-snapshots");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // A valid snapshot whose spectrum starts at first.
    static Snapshot snapshotNamed (const juce::String& name, float first = -1.0f, const juce::String& created = {},
                                   const juce::String& source = {})
    {
        Snapshot s;
        s.name = name;
        s.created = created;
        s.source = source;
        s.spectrum = { first, -60.0f, -70.0f };
        return s;
    }

    bool save (const juce::String& name, float first = -1.0f, const juce::String& created = {}, const juce::String& source = {})
    {
        return saveSnapshot (folder, snapshotNamed (name, first, created, source));
    }

    // A snapshot file under a file name of the test's choosing, as another program might leave it.
    void writeRaw (const juce::String& fileName, const juce::String& name, float first, const juce::String& padding = {})
    {
        auto text = juce::String (snapshotFileText (snapshotNamed (name, first)));
        folder.getChildFile (fileName).replaceWithText (text.dropLastCharacters (1) + padding + "}");
    }

    // The folder's file names, sorted.
    juce::String fileNames() const
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            names.add (file.getFileName());
        names.sort (false);
        return names.joinIntoString (",");
    }

    // The stored names listSnapshots gives, in its order.
    juce::String listedNames() const
    {
        juce::StringArray names;
        for (const auto& s : listSnapshots (folder))
            names.add (s.name);
        return names.joinIntoString (",");
    }
};

// Makes a folder unwritable while it lives: mode 0555, and where this user
// writes there all the same (root), the immutable flag.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder (const juce::File& f) : folder (f)
    {
        folder.setReadOnly (true, false);
        if (! writable())
            return;
        const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0)
        {
            flags |= FS_IMMUTABLE_FL;
            immutable = ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close (fd);
    }

    ~ReadOnlyFolder()
    {
        if (immutable)
        {
            const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0)
            {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl (fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close (fd);
        }
        folder.setReadOnly (false, false);
    }

    // Nothing can be written into the folder.
    bool holds() const { return ! writable(); }

private:
    bool writable() const
    {
        const auto probe = folder.getChildFile (".probe");
        const bool made = probe.create().wasOk();
        probe.deleteFile();
        return made;
    }

    juce::File folder;
    bool immutable = false;

    JUCE_DECLARE_NON_COPYABLE (ReadOnlyFolder)
};
