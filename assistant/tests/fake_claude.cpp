#include "fake_claude.h"

#include "message_pump.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Kept apart from the program because the interpreter line must be the very first bytes of the
// file.
const char* const fakeHead = "#!/usr/bin/python3\n";
// Uses os and fds without defining them; both come from the piece joined in front. Standard input
// is read to its end before anything is recorded, so a caller that leaves it open blocks the run
// there. The record is written before the first step, so a run that is killed later still has one.
// The grandchild's id is written to a temporary name and then renamed, so a reader never meets
// half a number. A script that runs out of steps ends normally.
const char* const fakeProgram = R"PY(
import json, signal, subprocess, sys

base = os.environ["FAKE_CLAUDE_DIR"]

def given(flag):
    path = sys.argv[sys.argv.index(flag) + 1]
    with open(path, "rb") as f:
        data = f.read()
    return {"path": path, "text": data.decode("utf-8"), "mode": os.stat(path).st_mode & 0o777}

record = {"argv": sys.argv, "cwd": os.getcwd(), "cwdMode": os.stat(".").st_mode & 0o777,
          "stdin": sys.stdin.buffer.read().decode("utf-8", "replace"), "fds": fds,
          "pid": os.getpid(), "groupLeader": os.getpgid(0) == os.getpid(),
          "system": given("--system-prompt-file"), "mcp": given("--mcp-config")}
with open(os.path.join(base, "records.jsonl"), "a") as f:
    f.write(json.dumps(record) + "\n")

with open(os.path.join(base, "scenario.json")) as f:
    steps = json.load(f)
out, err = sys.stdout.buffer, sys.stderr.buffer
for step in steps:
    kind = step[0]
    if kind == "out":
        out.write(step[1].encode("utf-8")); out.flush()
    elif kind == "err":
        err.write(step[1].encode("utf-8")); err.flush()
    elif kind == "hex":
        out.write(bytes.fromhex(step[1])); out.flush()
    elif kind == "wait":
        with open(os.path.join(base, step[1])) as gate:
            gate.read()
    elif kind == "ignore-term":
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
    elif kind == "grandchild":
        code = "import signal\nif %r: signal.signal(signal.SIGTERM, signal.SIG_IGN)\nwhile True: signal.pause()" % step[1]
        p = subprocess.Popen(["/usr/bin/python3", "-c", code], stdin=subprocess.DEVNULL)
        with open(os.path.join(base, "grandchild.pid.tmp"), "w") as f:
            f.write(str(p.pid))
        os.replace(os.path.join(base, "grandchild.pid.tmp"), os.path.join(base, "grandchild.pid"))
    elif kind == "pause":
        while True:
            signal.pause()
    elif kind == "exit":
        os._exit(step[1])
)PY";

const char* const environmentNames[] = { "PATH", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "FAKE_CLAUDE_DIR" };
} // namespace

FakeClaude::FakeClaude()
{
    // Saved before anything is set. A null pointer marks a variable that was not set, which the
    // destructor must remove rather than set to an empty string.
    for (const auto* name : environmentNames)
    {
        const char* value = std::getenv (name);
        savedEnvironment.emplace_back (name, value != nullptr ? std::make_unique<std::string> (value) : nullptr);
    }

    bin().createDirectory();
    program().replaceWithText (juce::String (fakeHead) + pythonOpenDescriptors + fakeProgram, false, false, "\n");
    ::chmod (program().getFullPathName().toRawUTF8(), 0755);
    ::mkdir (runtime().getFullPathName().toRawUTF8(), 0700);
    // A test that scripts nothing gets a run that ends at once with code 0.
    script ("[[\"exit\", 0]]");

    ::setenv ("PATH", (bin().getFullPathName() + ":/usr/bin:/bin").toRawUTF8(), 1);
    ::setenv ("XDG_RUNTIME_DIR", runtime().getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CACHE_HOME");
    ::setenv ("FAKE_CLAUDE_DIR", home().getFullPathName().toRawUTF8(), 1);

    auto* servers = new juce::DynamicObject();
    servers->setProperty ("tessiva", mcpEntry());
    auto* root = new juce::DynamicObject();
    root->setProperty ("numStartups", 12);
    root->setProperty ("mcpServers", juce::var (servers));
    writeClaudeJson (juce::JSON::toString (juce::var (root)));
}

FakeClaude::~FakeClaude()
{
    for (const auto& [name, value] : savedEnvironment)
    {
        if (value != nullptr)
            ::setenv (name.c_str(), value->c_str(), 1);
        else
            ::unsetenv (name.c_str());
    }
}

juce::var FakeClaude::mcpEntry()
{
    return juce::JSON::parse (R"({"type": "stdio", "command": "python3", "args": ["-m", "tessiva_mcp"],
                                  "env": {"TESSIVA_TOKEN": "secret-token"}})");
}

void FakeClaude::writeClaudeJson (const juce::String& text) const
{
    home().getChildFile (".claude.json").replaceWithText (text);
}

void FakeClaude::script (const juce::String& stepsJson) const
{
    home().getChildFile ("scenario.json").replaceWithText (stepsJson);
}

// A missing file loads as an empty string, so before the first run the result is an empty array.
juce::Array<juce::var> FakeClaude::records() const
{
    juce::Array<juce::var> result;
    juce::StringArray lines;
    lines.addLines (home().getChildFile ("records.jsonl").loadFileAsString());
    for (const auto& line : lines)
        if (line.isNotEmpty())
            result.add (juce::JSON::parse (line));
    return result;
}

void FakeClaude::makeGate (const juce::String& name) const
{
    ::mkfifo (home().getChildFile (name).getFullPathName().toRawUTF8(), 0600);
}

void FakeClaude::openGate (const juce::String& name) const
{
    // Blocks until the fake is at its wait step, which the tests make sure of first.
    const int fd = ::open (home().getChildFile (name).getFullPathName().toRawUTF8(), O_WRONLY);
    // Nothing is written. The opening lets the fake's own open return, and the closing gives its
    // read the end of file, which ends the wait step.
    if (fd >= 0)
        ::close (fd);
}

// Gives 0 as long as the file does not exist, since empty text reads as the number 0.
int FakeClaude::grandchildPid() const
{
    return home().getChildFile ("grandchild.pid").loadFileAsString().getIntValue();
}

// Looks at the last event only, so a payload delivered after the end would make this false again.
bool EventLog::ended() const
{
    return ! events.empty() && events.back().hasProperty ("done");
}

juce::StringArray EventLog::lines() const
{
    juce::StringArray result;
    for (const auto& event : events)
        if (event.hasProperty ("line"))
            result.add (event["line"].toString());
    return result;
}

ClaudeCode::EventSink recordInto (std::shared_ptr<EventLog> log)
{
    return [log] (const juce::var& payload) { log->events.push_back (payload); };
}

bool pumpUntil (const std::function<bool()>& done)
{
    return pumpMessagesUntil (done, 30000);
}

bool claudeCodeThreadPresent()
{
    // Linux lists one folder per thread here, and its comm file holds the thread's name with a
    // newline, hence the trim. The kernel keeps at most 15 characters of a name; "Claude Code" has
    // 11 and fits.
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == "Claude Code")
            return true;
    return false;
}

bool noClaudeCodeThreadSoon()
{
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    while (claudeCodeThreadPresent())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::yield();
    }
    return true;
}
