// Protecting the Assistant's API keys on disk for the current user.
//
// A key is sealed with AES-256-GCM under a per-user master key and stored as
// Base64 text. The master key comes from the desktop's Secret Service (the
// login keyring) where one answers, else from a key file only its owner can
// read. Opening tries every master key this user has, so keys sealed before a
// keyring appeared still open.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class KeyProtection
{
public:
    using MasterKey = std::vector<unsigned char>; // 32 bytes

    /** Master keys in order of preference; the first seals. Empty when none
        could be had: then no key is sealed, and no key is written. */
    explicit KeyProtection (std::vector<MasterKey> masterKeys);

    /** Keys looked up on first use, so that a call that seals and opens
        nothing never asks the keyring. */
    explicit KeyProtection (std::function<std::vector<MasterKey>()> lookUp);

    /** The keys of the current user: the Secret Service's, then the key file's
        (each created on first use). Looked up once per process. */
    static KeyProtection& forCurrentUser();

    /** Drops what forCurrentUser looked up (tests change HOME between cases). */
    static void forgetCurrentUser();

    bool canProtect() const { return ! masterKeys().empty(); }

    /** The sealed form of text as Base64, or nothing when it cannot be sealed. */
    std::optional<juce::String> protect (const juce::String& text) const;

    enum class Form
    {
        clear,     // not a sealed key: a key written before protection
        opened,    // sealed, and opened with one of this user's master keys
        foreign    // sealed, but by another user or computer, or damaged
    };

    struct Opened
    {
        Form form;
        juce::String text; // the key; for a foreign form, the stored text itself
    };

    Opened open (const juce::String& stored) const;

private:
    const std::vector<MasterKey>& masterKeys() const;

    mutable std::once_flag looked;
    mutable std::function<std::vector<MasterKey>()> lookUp;
    mutable std::vector<MasterKey> keys;
};
