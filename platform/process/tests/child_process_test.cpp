// The child-process layer against real programs: python3 reporting what it
// was given, and shell groups that ignore SIGTERM or outlive their parent.
#include "ChildProcess.h"
#include "process_probe.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const juce::String python = "/usr/bin/python3";

// Reads until the output has ended and the process has exited.
std::string readAll (ChildProcess& child)
{
    std::string text;
    char buffer[4096];
    for (;;)
    {
        // A 0 may mean a quiet second as well as the end, so the end is asked for separately. If
        // the output ends before the process does, waitForExit keeps the loop from spinning.
        const int n = child.readOutput (buffer, (int) sizeof (buffer), 1000);
        if (n > 0)
            text.append (buffer, (size_t) n);
        else if (n < 0 || (child.isOutputAtEnd() && ! child.isRunning()))
            return text;
        else if (child.isOutputAtEnd())
            child.waitForExit (1000);
    }
}

struct TemporaryFolder
{
    TemporaryFolder()
    {
        std::string pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("child-process-XXXXXX").getFullPathName().toStdString();
        // mkdtemp writes the real name over the X's, so it needs the string's own buffer.
        folder = juce::File (::mkdtemp (pattern.data()));
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }
    juce::File folder;
};

// A failed start comes back as the error text, so callers check isObject and print the value when
// it is not one.
juce::var startAndReport (const juce::StringArray& extraArguments, const juce::File& directory)
{
    // os and fds have to come from the prepended code, as the script itself imports only json and
    // sys. The stderr line is flushed first, which puts it ahead of the JSON in the shared pipe.
    const auto report = juce::String (pythonOpenDescriptors) + R"(
import json, sys
sys.stderr.write("on stderr\n"); sys.stderr.flush()
print(json.dumps({"argv": sys.argv[1:], "cwd": os.getcwd(), "stdin": os.readlink("/proc/self/fd/0"),
    "stdin_data": sys.stdin.read(), "same_pipe": os.fstat(1).st_ino == os.fstat(2).st_ino,
    "group_leader": os.getpgid(0) == os.getpid(), "fds": fds}))
)";
    juce::StringArray arguments { python, "-c", report };
    arguments.addArray (extraArguments);

    ChildProcess child;
    juce::String error;
    if (! child.start (arguments, directory, error))
        return error;
    const auto text = juce::String (readAll (child));
    EXPECT_EQ (child.getExitCode(), 0);
    EXPECT_TRUE (text.startsWith ("on stderr\n")) << text;
    // Drops the stderr line checked above; the rest is the JSON.
    return juce::JSON::parse (text.fromFirstOccurrenceOf ("\n", false, false));
}
} // namespace

TEST (ChildProcess, GetsItsArgumentsAsTheyAreAndNothingElseOfOurs)
{
    TemporaryFolder temporary;
    // A descriptor of ours without close-on-exec: the child must not get it.
    const int leaked = ::open ("/dev/null", O_RDONLY);
    // Below 3 it would be one of the standard descriptors and prove nothing about the others.
    ASSERT_GE (leaked, 3);

    // Chosen to show any loss or interpretation: a shell would run "$(touch pwned)" and leave a
    // file in the child's folder, which is looked for below.
    const juce::StringArray given { "", "two words", "", "say \"hi\" \\", "$(touch pwned)", "-", "é€🎹" };
    const auto report = startAndReport (given, temporary.folder);
    ::close (leaked);
    ASSERT_TRUE (report.isObject()) << report.toString();

    juce::StringArray argv;
    for (const auto& a : *report["argv"].getArray())
        argv.add (a.toString());
    EXPECT_EQ (argv, given) << "empty arguments kept, nothing interpreted";
    EXPECT_FALSE (temporary.folder.getChildFile ("pwned").exists());
    EXPECT_EQ (report["cwd"].toString(), temporary.folder.getFullPathName());
    EXPECT_EQ (report["stdin"].toString(), "/dev/null");
    EXPECT_EQ (report["stdin_data"].toString(), "");
    EXPECT_TRUE ((bool) report["same_pipe"]) << "output and errors on one pipe";
    EXPECT_TRUE ((bool) report["group_leader"]);
    EXPECT_EQ (juce::JSON::toString (report["fds"], true), "[0, 1, 2]");
}

TEST (ChildProcess, KeepsTheCallersFolderWhenGivenNone)
{
    const auto report = startAndReport ({}, {});
    ASSERT_TRUE (report.isObject()) << report.toString();
    EXPECT_EQ (report["cwd"].toString(), juce::File::getCurrentWorkingDirectory().getFullPathName());
}

TEST (ChildProcess, ReadReturnsAsSoonAsBytesArrive)
{
    ChildProcess child;
    juce::String error;
    // The script writes five bytes without a newline and then holds the pipe open, so a read that
    // waited for more would stall. exec keeps the sleep under the pid that is signalled later.
    ASSERT_TRUE (child.start ({ "/bin/sh", "-c", "printf ready; exec sleep 1000" }, {}, error)) << error;

    char buffer[8192];
    int n = 0;
    while (n == 0)
        n = child.readOutput (buffer, (int) sizeof (buffer), 60000);
    // jmax keeps a failed read's -1 from becoming a huge length.
    EXPECT_EQ (std::string (buffer, (size_t) juce::jmax (0, n)), "ready");
    EXPECT_TRUE (child.isRunning()) << "the read did not wait for the end or a full buffer";

    child.terminate (2000);
    EXPECT_FALSE (child.isRunning());
    EXPECT_EQ (child.getExitCode(), 128 + SIGTERM);
}

TEST (ChildProcess, TerminateEndsTheWholeGroupAndKillsWhatIgnoresTerm)
{
    struct Case
    {
        const char* script;
        int code;
    };
    // The shell prints its background child's id and waits; in the second
    // case both ignore SIGTERM and only SIGKILL ends them.
    const Case cases[] = {
        { "sleep 1000 & echo $!; wait", 128 + SIGTERM },
        { "trap '' TERM; sleep 1000 & echo $!; while :; do wait; done", 128 + SIGKILL },
    };
    for (const auto& c : cases)
    {
        ChildProcess child;
        juce::String error;
        ASSERT_TRUE (child.start ({ "/bin/sh", "-c", c.script }, {}, error)) << error;

        std::string text;
        char buffer[256];
        // The id can arrive in pieces and only the newline shows it is complete; stoi on a part
        // would name another process.
        while (text.find ('\n') == std::string::npos)
        {
            const int n = child.readOutput (buffer, (int) sizeof (buffer), 60000);
            ASSERT_GE (n, 0);
            text.append (buffer, (size_t) n);
        }
        const int grandchild = std::stoi (text);

        // In the second case the grace runs out and the code becomes 128 + 9 = 137 instead of 128
        // + 15 = 143.
        child.terminate (300);
        EXPECT_EQ (child.getExitCode(), c.code) << c.script;
        // terminate has reaped the shell itself, while the background child is not ours to reap,
        // so its end may show a little later.
        EXPECT_TRUE (processGone (child.getProcessId())) << c.script << ": collected";
        EXPECT_TRUE (processGoneSoon (grandchild)) << c.script;
        // The end is noted only by a read, so this call has to come before isOutputAtEnd.
        EXPECT_EQ (child.readOutput (buffer, (int) sizeof (buffer), 60000), 0);
        EXPECT_TRUE (child.isOutputAtEnd()) << "nothing holds the pipe any more";
    }
}

TEST (ChildProcess, SeesTheExitWhileAGrandchildHoldsThePipe)
{
    ChildProcess child;
    juce::String error;
    ASSERT_TRUE (child.start ({ "/bin/sh", "-c", "sleep 1000 & echo $!; exit 3" }, {}, error)) << error;

    // Sees the shell exit without reaping it, so its group id is still reserved for the terminate
    // below.
    ASSERT_TRUE (child.waitForExit (60000));
    EXPECT_FALSE (child.isOutputAtEnd()) << "the grandchild still has the pipe";
    char buffer[256];
    // The pipe still holds the id although the shell that wrote it is gone.
    const int n = child.readOutput (buffer, (int) sizeof (buffer), 60000);
    ASSERT_GT (n, 0);
    const int grandchild = std::stoi (std::string (buffer, (size_t) n));

    child.terminate (300); // what it left behind
    EXPECT_TRUE (processGoneSoon (grandchild));
    // The code is 3 and not that of a signal, because the shell had exited before terminate; that
    // call collected it, and these return the stored value.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (child.getExitCode(), 3) << "the exit code stays once collected";
}

TEST (ChildProcess, KeepsTheExitCodeOnceCollected)
{
    ChildProcess child;
    juce::String error;
    ASSERT_TRUE (child.start ({ "/bin/sh", "-c", "exit 42" }, {}, error)) << error;
    // Returns once the exit is seen but leaves the process uncollected, so the first getExitCode
    // below does the reaping.
    readAll (child);
    EXPECT_FALSE (child.isRunning());
    EXPECT_EQ (child.getExitCode(), 42);
    EXPECT_FALSE (child.isRunning());
    EXPECT_EQ (child.getExitCode(), 42);
    child.terminate (100); // after the end: changes nothing
    EXPECT_EQ (child.getExitCode(), 42);
}

TEST (ChildProcess, RefusesWhatCannotRun)
{
    TemporaryFolder temporary;
    const auto notExecutable = temporary.folder.getChildFile ("not-executable");
    notExecutable.replaceWithText ("#!/bin/sh\necho hi\n", false, false, "\n");
    ::chmod (notExecutable.getFullPathName().toRawUTF8(), 0644);
    // Gets the execute bit but has neither a binary format nor a #! line, so it is the exec that
    // refuses it.
    const auto notAProgram = temporary.folder.getChildFile ("not-a-program");
    notAProgram.replaceWithText ("this is no program\n");
    ::chmod (notAProgram.getFullPathName().toRawUTF8(), 0755);

    for (const auto& path : { temporary.folder.getChildFile ("missing").getFullPathName(), notExecutable.getFullPathName(),
                              notAProgram.getFullPathName(), temporary.folder.getFullPathName() })
    {
        ChildProcess child;
        juce::String error;
        EXPECT_FALSE (child.start ({ path }, {}, error)) << path;
        EXPECT_TRUE (error.isNotEmpty()) << path;
        EXPECT_FALSE (child.isStarted());
        EXPECT_FALSE (child.isRunning());
        // 0 means that nothing was started, as against -1 for a process still running.
        EXPECT_EQ (child.getExitCode(), 0);
        char buffer[16];
        EXPECT_EQ (child.readOutput (buffer, (int) sizeof (buffer), 0), -1);
    }

    // /bin/true itself can run, so the missing folder is what makes this start fail.
    ChildProcess child;
    juce::String error;
    EXPECT_FALSE (child.start ({ "/bin/true" }, temporary.folder.getChildFile ("no-such-folder"), error));
    EXPECT_TRUE (error.isNotEmpty());
}

TEST (ChildProcess, DestroyingItEndsARunningGroup)
{
    // Lives outside the block, as it is checked after the destructor has run.
    int pid = 0;
    {
        ChildProcess child;
        juce::String error;
        // An ignored signal stays ignored across exec, so once the trap is set SIGTERM does
        // nothing and the destructor has to go on to SIGKILL after its 500 ms grace.
        ASSERT_TRUE (child.start ({ "/bin/sh", "-c", "trap '' TERM; exec sleep 1000" }, {}, error)) << error;
        pid = child.getProcessId();
    }
    EXPECT_TRUE (processGoneSoon (pid));
}
