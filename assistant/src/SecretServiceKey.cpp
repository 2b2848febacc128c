/*
 * Looks up a 32-byte key in the Secret Service and, when no item is stored, makes a random one and
 * stores it as Base64 text. Lookup and store pass the same schema and purpose attribute, which is
 * how a later call finds the item again. A stored value that does not decode to 32 bytes yields
 * nothing and is left in place, not replaced.
 */
#include "SecretServiceKey.h"

#include <juce_core/juce_core.h>

#include <libsecret/secret.h>
#include <openssl/rand.h>

namespace
{
constexpr size_t keySize = 32;

const SecretSchema* schema()
{
    static const SecretSchema value = {
        "com.morvenix.Tessiva.MasterKey",
        SECRET_SCHEMA_NONE,
        { { "purpose", SECRET_SCHEMA_ATTRIBUTE_STRING }, { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING } },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr
    };
    return &value;
}

constexpr const char* purpose = "assistant-keys";

std::optional<std::vector<unsigned char>> decode (const char* text)
{
    juce::MemoryOutputStream bytes;
    if (text == nullptr || ! juce::Base64::convertFromBase64 (bytes, text) || bytes.getDataSize() != keySize)
        return {};
    const auto* data = static_cast<const unsigned char*> (bytes.getData());
    return std::vector<unsigned char> (data, data + keySize);
}
} // namespace

std::optional<std::vector<unsigned char>> SecretServiceKey::fetchOrCreate()
{
    // Without a session bus there is no Secret Service, and asking would only
    // wait.
    if (juce::SystemStats::getEnvironmentVariable ("DBUS_SESSION_BUS_ADDRESS", {}).isEmpty())
        return {};

    GError* error = nullptr;
    gchar* stored = secret_password_lookup_sync (schema(), nullptr, &error, "purpose", purpose, nullptr);
    if (error != nullptr)
    {
        g_error_free (error);
        return {};
    }
    if (stored != nullptr)
    {
        auto key = decode (stored);
        // The string belongs to libsecret's allocator; decode has already copied the bytes out of
        // it.
        secret_password_free (stored);
        return key;
    }

    std::vector<unsigned char> key (keySize);
    if (RAND_bytes (key.data(), (int) keySize) != 1)
        return {};
    // The password calls take zero-terminated text, and raw key bytes may contain a zero. 32 bytes
    // become 44 characters.
    const auto text = juce::Base64::toBase64 (key.data(), key.size());
    const gboolean saved = secret_password_store_sync (schema(), SECRET_COLLECTION_DEFAULT, "Tessiva: protects the Assistant's API keys",
                                                       text.toRawUTF8(), nullptr, &error, "purpose", purpose, nullptr);
    if (error != nullptr)
        g_error_free (error);
    // A key that was not saved is withheld: the next call could not find it again.
    return saved ? std::optional<std::vector<unsigned char>> (key) : std::nullopt;
}
