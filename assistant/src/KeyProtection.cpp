/*
 * Seals and opens short texts with OpenSSL's AES-256-GCM and carries them as Base64. protect uses
 * the first master key; open first tells clear text from sealed by the format tag, then tries the
 * keys in turn. Both get the keys from masterKeys, which runs the look-up once, on first need. The
 * current user's instance is shared by the process behind a lock.
 */
#include "KeyProtection.h"

#include "SecretServiceKey.h"
#include "UserKeyFile.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <mutex>

namespace
{
// "TSK1": a sealed key of this format; what lacks it was stored in clear.
constexpr unsigned char magic[] = { 'T', 'S', 'K', '1' };
// Sealed layout: magic, nonce, cipher text, tag. That adds 32 bytes: a 10-character ASCII key
// becomes 42 bytes, or 56 characters of Base64. Changing a size or the order makes stored keys
// unreadable.
constexpr size_t magicSize = sizeof (magic), nonceSize = 12, tagSize = 16, keySize = 32;

// Frees the context on every return path; the constructor may leave ctx null, so users check it
// first.
struct CipherContext
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free (ctx); }
};

// Draws a fresh random nonce for each call, since GCM must not use one twice under the same key.
// Sealing the same text twice therefore gives different results.
std::optional<std::string> seal (const KeyProtection::MasterKey& key, const std::string& plain)
{
    unsigned char nonce[nonceSize];
    if (key.size() != keySize || RAND_bytes (nonce, (int) nonceSize) != 1)
        return {};
    std::string out (reinterpret_cast<const char*> (magic), magicSize);
    out.append (reinterpret_cast<const char*> (nonce), nonceSize);
    // GCM cipher text is as long as the plain text; the extra room takes the tag, written at data
    // + plain.size().
    std::string cipher (plain.size() + tagSize, '\0');
    CipherContext c;
    int length = 0, finalLength = 0;
    auto* data = reinterpret_cast<unsigned char*> (cipher.data());
    // The cipher is chosen first without key or nonce, so that the nonce length can be set before
    // the nonce is given. The update with a null output feeds authenticated data only and must
    // come before the text.
    if (c.ctx == nullptr
        || EVP_EncryptInit_ex (c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl (c.ctx, EVP_CTRL_GCM_SET_IVLEN, (int) nonceSize, nullptr) != 1
        || EVP_EncryptInit_ex (c.ctx, nullptr, nullptr, key.data(), nonce) != 1
        // the format tag is authenticated too
        || EVP_EncryptUpdate (c.ctx, nullptr, &length, magic, (int) magicSize) != 1
        || EVP_EncryptUpdate (c.ctx, data, &length, reinterpret_cast<const unsigned char*> (plain.data()), (int) plain.size()) != 1
        || EVP_EncryptFinal_ex (c.ctx, data + length, &finalLength) != 1
        || EVP_CIPHER_CTX_ctrl (c.ctx, EVP_CTRL_GCM_GET_TAG, (int) tagSize, data + plain.size()) != 1)
        return {};
    return out + cipher;
}

std::optional<std::string> unseal (const KeyProtection::MasterKey& key, const std::string& sealed)
{
    // Anything shorter cannot hold the fixed parts, and the subtraction for cipherSize below would
    // wrap around. An empty cipher text is allowed.
    if (key.size() != keySize || sealed.size() < magicSize + nonceSize + tagSize)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*> (sealed.data());
    const auto* nonce = bytes + magicSize;
    const auto* cipher = nonce + nonceSize;
    const auto cipherSize = sealed.size() - magicSize - nonceSize - tagSize;
    std::string plain (cipherSize, '\0');
    unsigned char tag[tagSize];
    // Copied because the call that sets the tag takes a pointer to non-const data.
    std::copy (cipher + cipherSize, cipher + cipherSize + tagSize, tag);
    CipherContext c;
    int length = 0, finalLength = 0;
    auto* out = reinterpret_cast<unsigned char*> (plain.data());
    // Mirrors the steps of seal, with the same format tag as authenticated data. The final step
    // compares the tag and fails for a wrong key or any changed byte; the bytes decrypted until
    // then are dropped, not returned.
    if (c.ctx == nullptr
        || EVP_DecryptInit_ex (c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl (c.ctx, EVP_CTRL_GCM_SET_IVLEN, (int) nonceSize, nullptr) != 1
        || EVP_DecryptInit_ex (c.ctx, nullptr, nullptr, key.data(), nonce) != 1
        || EVP_DecryptUpdate (c.ctx, nullptr, &length, magic, (int) magicSize) != 1
        || EVP_DecryptUpdate (c.ctx, out, &length, cipher, (int) cipherSize) != 1
        || EVP_CIPHER_CTX_ctrl (c.ctx, EVP_CTRL_GCM_SET_TAG, (int) tagSize, tag) != 1
        || EVP_DecryptFinal_ex (c.ctx, out + length, &finalLength) != 1)
        return {};
    return plain;
}

std::optional<std::string> fromBase64 (const juce::String& text)
{
    // Strict on purpose of telling forms apart: a clear key such as "sk-abc" fails on its length
    // and its dash, and open then takes it as clear.
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || trimmed.length() % 4 != 0
        || ! trimmed.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="))
        return {};
    juce::MemoryOutputStream decoded;
    if (! juce::Base64::convertFromBase64 (decoded, trimmed))
        return {};
    return std::string (static_cast<const char*> (decoded.getData()), decoded.getDataSize());
}

// Guards the pointer below, not the use of the object it points to.
std::mutex currentUserLock;
std::unique_ptr<KeyProtection> currentUser;
} // namespace

KeyProtection::KeyProtection (std::vector<MasterKey> masterKeys)
    : lookUp ([masterKeys] { return masterKeys; })
{
}

KeyProtection::KeyProtection (std::function<std::vector<MasterKey>()> lookUpKeys)
    : lookUp (std::move (lookUpKeys))
{
}

const std::vector<KeyProtection::MasterKey>& KeyProtection::masterKeys() const
{
    // The first caller does the look-up while others wait. The result stays for the life of this
    // object even when empty, so a keyring that appears later is not noticed by it.
    std::call_once (looked, [this]
    {
        // Keys of another length are dropped here, so an instance given only such keys cannot
        // protect anything.
        for (auto& key : lookUp())
            if (key.size() == keySize)
                keys.push_back (std::move (key));
        // Releases what the function holds, including the copy of the keys captured by the first
        // constructor.
        lookUp = nullptr;
    });
    return keys;
}

KeyProtection& KeyProtection::forCurrentUser()
{
    const std::lock_guard<std::mutex> lock (currentUserLock);
    if (currentUser == nullptr)
    {
        // Only stores the look-up; it runs at the first masterKeys call, after this lock has been
        // released.
        currentUser = std::make_unique<KeyProtection> (std::function<std::vector<MasterKey>()> ([]
        {
            std::vector<MasterKey> found;
            auto fromKeyring = SecretServiceKey::fetchOrCreate();
            if (fromKeyring)
                found.push_back (*fromKeyring);
            // With a keyring the file is only read (keys sealed before it);
            // without one it is where the master key lives.
            auto fromFile = fromKeyring ? UserKeyFile::read() : UserKeyFile::fetchOrCreate();
            // Comes after the keyring's key, so new keys are sealed with that one and the file's
            // only opens older ones.
            if (fromFile)
                found.push_back (*fromFile);
            return found;
        }));
    }
    return *currentUser;
}

// Destroys the shared object, so no reference from forCurrentUser may still be in use.
void KeyProtection::forgetCurrentUser()
{
    const std::lock_guard<std::mutex> lock (currentUserLock);
    currentUser.reset();
}

std::optional<juce::String> KeyProtection::protect (const juce::String& text) const
{
    const auto& keys = masterKeys();
    // Returns nothing rather than the clear text, so the caller can tell that the key was not
    // protected.
    if (keys.empty())
        return {};
    const auto sealed = seal (keys.front(), text.toStdString());
    if (! sealed)
        return {};
    return juce::Base64::toBase64 (sealed->data(), sealed->size());
}

KeyProtection::Opened KeyProtection::open (const juce::String& stored) const
{
    // Text that is not Base64 or lacks the format tag returns as clear without touching the master
    // keys, so reading it never triggers the look-up.
    const auto bytes = fromBase64 (stored);
    if (! bytes || bytes->size() < magicSize || bytes->compare (0, magicSize, reinterpret_cast<const char*> (magic), magicSize) != 0)
        return { Form::clear, stored };
    // The tag check makes trying each key sound, as a wrong one fails instead of giving garbage.
    // The test is for presence, so a sealed empty text still counts as opened.
    for (const auto& key : masterKeys())
        if (const auto plain = unseal (key, *bytes))
            return { Form::opened, juce::String::fromUTF8 (plain->data(), (int) plain->size()) };
    return { Form::foreign, stored };
}
