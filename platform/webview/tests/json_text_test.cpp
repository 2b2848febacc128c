// What the native side writes for the page must be JSON that the page's
// parser reads back to the same value, whatever the value holds.
#include "JsonText.h"

#include <gtest/gtest.h>

namespace
{
// Checks the JSON text written for the page, by exact comparison and by parsing it back with the
// framework's own parser. The helper builds an object value from name and value pairs, and the
// returned juce::var keeps the reference-counted object alive. The cases concentrate on input with
// no direct JSON form: undefined, binary, non-finite numbers, a value that contains itself and
// broken UTF-8.
juce::var object (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    auto* o = new juce::DynamicObject();
    for (const auto& [name, value] : properties)
        o->setProperty (name, value);
    return juce::var (o);
}
} // namespace

TEST (JsonText, WritesStrictJsonForEveryValue)
{
    juce::MemoryBlock binary ("\x01\x02", 2);
    // Whatever JSON can't express becomes null rather than invalid text. Integers keep all their
    // digits: 1 << 40 gives 1099511627776, not an exponent form. U+2028 and U+2029 are escaped,
    // while the emoji stays as plain UTF-8.
    const std::pair<juce::var, std::string> cases[] = {
        { juce::var(), "null" },
        { juce::var::undefined(), "null" },
        { juce::var (binary), "null" },
        { juce::var (true), "true" },
        { juce::var (-42), "-42" },
        { juce::var ((juce::int64) 1 << 40), "1099511627776" },
        { juce::var (0.1), "0.1" },
        { juce::var (std::numeric_limits<double>::quiet_NaN()), "null" },
        { juce::var (std::numeric_limits<double>::infinity()), "null" },
        { juce::var ("bell \a tab \t nul-free \x1f"), "\"bell \\u0007 tab \\t nul-free \\u001f\"" },
        { juce::var ("quote \" backslash \\ slash /"), "\"quote \\\" backslash \\\\ slash /\"" },
        { juce::var (juce::String::fromUTF8 ("line\xe2\x80\xa8para\xe2\x80\xa9 emoji \xf0\x9f\x8e\xb9")),
          "\"line\\u2028para\\u2029 emoji \xf0\x9f\x8e\xb9\"" },
        { juce::var (juce::Array<juce::var> { 1, juce::var(), "a" }), "[1,null,\"a\"]" },
        { object ({ { "a", 1 }, { "b", juce::var::undefined() }, { "c", juce::Array<juce::var>() } }), "{\"a\":1,\"b\":null,\"c\":[]}" },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ (jsonText::fromVar (value), expected);
}

TEST (JsonText, ReadsBackToTheSameValue)
{
    const auto nested = object ({ { "text", juce::String::fromUTF8 ("\"\\\xe2\x80\xa8\xf0\x9f\x98\x80\a") },
                                  { "list", juce::Array<juce::var> { 1.5, false, object ({ { "deep", "x" } }) } } });
    const auto text = jsonText::fromVar (nested);
    // The length is passed in bytes, as UTF-8 text is measured here.
    const auto back = juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()));
    EXPECT_EQ (back["text"].toString(), nested["text"].toString());
    EXPECT_EQ (back["list"][2]["deep"].toString(), "x");
    EXPECT_EQ ((double) back["list"][0], 1.5);
}

// The writer has to stop by itself on endless nesting. The test asks for a null somewhere in the
// text and leaves open how deep it sits.
TEST (JsonText, AValueThatHoldsItselfEndsInNull)
{
    auto* o = new juce::DynamicObject();
    juce::var self (o);
    o->setProperty ("me", self);
    const auto text = jsonText::fromVar (self);
    EXPECT_NE (text.find ("null"), std::string::npos);
    o->removeProperty ("me"); // break the cycle so it can be freed
}

TEST (JsonText, ThePageAlwaysGetsValidUtf8)
{
    const std::string replacement = "\xef\xbf\xbd";
    // The number of replacements is part of the contract: a lone surrogate's three bytes give one
    // U+FFFD, while cut, overlong and out-of-range sequences give one per byte, so f4 90 80 80
    // becomes four.
    const std::pair<std::string, std::string> cases[] = {
        { "half \xed\xa0\xbc emoji", "\"half " + replacement + " emoji\"" },      // a lone surrogate, as the framework keeps it
        { "low \xed\xbe\xb9", "\"low " + replacement + "\"" },
        { "stray \x80 byte", "\"stray " + replacement + " byte\"" },
        { "cut \xf0\x9f\x8e", "\"cut " + replacement + replacement + replacement + "\"" },
        { "overlong \xc0\xaf", "\"overlong " + replacement + replacement + "\"" },
        { "beyond \xf4\x90\x80\x80", "\"beyond " + replacement + replacement + replacement + replacement + "\"" },
        { "whole \xf0\x9f\x8e\xb9 \xc3\xa9 \xe6\x97\xa5", "\"whole \xf0\x9f\x8e\xb9 \xc3\xa9 \xe6\x97\xa5\"" },
    };
    for (const auto& [text, expected] : cases)
    {
        EXPECT_EQ (jsonText::quoted (text), expected) << text;
        // Checks the table itself, so that a mistyped expectation can't approve invalid output.
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (expected.data(), (int) expected.size()));
    }

    // A name read from a lone escape reaches the page as U+FFFD, not as broken bytes.
    const auto lone = juce::JSON::parse (R"(["\ud83c"])")[0];
    const auto text = jsonText::fromVar (lone);
    EXPECT_EQ (text, "\"" + replacement + "\"");
}
