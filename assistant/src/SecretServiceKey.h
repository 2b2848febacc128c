// The per-user master key kept by the desktop's Secret Service (the login
// keyring), through libsecret, as desktop applications keep their secrets.
#pragma once

#include <optional>
#include <vector>

struct SecretServiceKey
{
    /** The keyring's master key, stored there first when it has none; nothing
        when no Secret Service answers on the session bus. */
    static std::optional<std::vector<unsigned char>> fetchOrCreate();
};
