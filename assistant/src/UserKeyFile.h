// The per-user master key in a file, where no Secret Service answers: 32
// random bytes in a file of mode 0600 inside a folder of mode 0700, both the
// user's own. A key file or folder that anyone else could read is refused,
// never used.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

struct UserKeyFile
{
    /** The user's data folder (XDG_DATA_HOME, else ~/.local/share) / "Morvenix" / "keys" / "assistant.key". */
    static juce::File location();

    /** The key when the file exists and only its owner can read it. */
    static std::optional<std::vector<unsigned char>> read();

    /** The key, made first when there is none yet. */
    static std::optional<std::vector<unsigned char>> fetchOrCreate();
};
