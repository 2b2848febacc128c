// Outside JSON is bounded before the framework's recursive reader sees it.
#include "JsonInput.h"

#include <gtest/gtest.h>

namespace
{
// nested (2, "x") gives "[[x]]".
std::string nested (int depth, const std::string& inner = "")
{
    return std::string ((size_t) depth, '[') + inner + std::string ((size_t) depth, ']');
}

const std::string tooDeep = "The JSON text is nested more than 256 levels deep.";
} // namespace

TEST (JsonInput, RefusesWhatItCannotReadSafely)
{
    // Arrays and objects count alike, so the mixed case reaches 1 + 255 + 1 = 257. The unclosed
    // case shows that nesting is reported even where the syntax is broken too.
    const struct
    {
        const char* name;
        std::string text;
        std::string error; // empty: parses
    } cases[] = {
        { "256 levels", nested (256), "" },
        { "257 levels", nested (257), tooDeep },
        { "100,000 levels", nested (100000), tooDeep },
        { "100,000 unclosed levels", std::string (100000, '{'), tooDeep },
        { "brackets inside a string", "[\"" + std::string (1000, '[') + "\"]", "" },
        { "an escaped quote inside a string", "[\"\\\"" + std::string (1000, '[') + "\"]", "" },
        { "objects and arrays mixed", "{\"a\":" + nested (255, "{}") + "}", tooDeep },
        { "bytes that are not UTF-8", "[\"\xff\"]", "The JSON text is not valid UTF-8." },
        { "a surrogate written as UTF-8", "[\"\xed\xa0\xbc\"]", "The JSON text is not valid UTF-8." },
        { "a byte-order mark", "\xef\xbb\xbf{\"a\":1}", "" },
        { "a string", "\"text\"", "" },
        { "text after a string", "\"text\" x", "Text came after the JSON string." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts non-void, so the check below fails if a refused parse leaves the old value
        // standing.
        juce::var value ("left over");
        const auto parsed = jsonInput::parse (c.text, value);
        EXPECT_EQ (parsed.getErrorMessage().toStdString(), c.error);
        // Holds both ways: the UTF-8 and trailing-text errors must not count as too deep, nor may
        // a success.
        EXPECT_EQ (jsonInput::isTooDeep (parsed), c.error == tooDeep);
        if (! c.error.empty())
        {
            EXPECT_TRUE (value.isVoid());
        }
    }
}

TEST (JsonInput, RefusesTextLargerThanTheBound)
{
    // One byte over the bound. The brackets around the blanks make a shallow, valid array, so size
    // is the only ground for refusal.
    std::string text (jsonInput::maxBytes + 1, ' ');
    text.front() = '[';
    text.back() = ']';
    juce::var value;
    EXPECT_EQ (jsonInput::parse (text, value).getErrorMessage(), "The JSON text is larger than 64 MB.");
}

TEST (JsonInput, EscapedSurrogatesBecomeCharactersOrReplacement)
{
    juce::var value;
    // The raw string keeps the backslashes, so the parser gets escapes: a pair, a lone high half
    // in upper-case digits and a lone low half.
    ASSERT_TRUE (jsonInput::parse (R"(["\ud83c\udfb9", "half \uD83C", "\udfb9 low"])", value).wasOk());
    EXPECT_EQ (value[0].toString(), juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9"));
    EXPECT_EQ (value[1].toString(), juce::String::fromUTF8 ("half \xef\xbf\xbd"));
    EXPECT_EQ (value[2].toString(), juce::String::fromUTF8 ("\xef\xbf\xbd low"));
}

TEST (JsonInput, PruningKeepsWhatSurroundsATooDeepValue)
{
    // The params array is already at depth 3, so the value inside it goes far past 256. The "[{"
    // after it is a string and must not count as brackets.
    const auto call = R"({"eventId":"__juce__invoke","payload":{"name":"x","params":[)" + nested (100000)
                    + R"(, "[{"],"resultId":7}})";
    const auto pruned = jsonInput::pruned (call.data(), call.size());
    juce::var value;
    ASSERT_TRUE (jsonInput::parse (pruned, value).wasOk()) << pruned.substr (0, 400);
    EXPECT_EQ ((int) value["payload"]["resultId"], 7);
    EXPECT_EQ (value["payload"]["params"][1].toString(), "[{");

    // The first bracket and 255 more make 256 levels; the next becomes null and swallows the rest,
    // and no closing brackets are added.
    const auto unclosed = "[1," + std::string (1000, '[');
    EXPECT_EQ (jsonInput::pruned (unclosed.data(), unclosed.size()), "[1," + std::string (255, '[') + "null");
}
