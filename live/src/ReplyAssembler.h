// Collects the bytes of one reply of the Remote Script and finds where it ends.
//
// Replies carry no delimiter: the end of the first JSON value is found by
// following brackets and strings as the bytes arrive, each byte looked at
// once, so a reply of many megabytes in 8 kB pieces costs one pass and one
// parse instead of a parse per piece.
#pragma once

#include "JsonInput.h"

#include <juce_core/juce_core.h>

#include <string>

class ReplyAssembler
{
public:
    enum class Progress
    {
        incomplete, // the value has not ended yet
        complete,   // a whole value is here
        malformed,  // these bytes can never become a JSON value
        tooLarge    // more bytes than maxReplyBytes arrived before the value ended
    };

    /** Large enough for any set Live holds; it only stops a peer that never ends its reply. */
    static constexpr size_t maxReplyBytes = jsonInput::maxBytes;

    void reset();

    /** Adds received bytes; after complete, further bytes only count as trailing. */
    Progress append (const char* data, size_t numBytes);

    /** Every byte received, the value and anything after it included. */
    size_t getNumBytes() const noexcept          { return buffer.size(); }

    /** True when something other than white space came after the complete value. */
    bool hasTrailingBytes() const;

    /** Parses the complete value within the bounds of all outside input; a failure says why. */
    juce::Result parse (juce::var& result) const;

private:
    Progress scan();

    std::string buffer;
    size_t scanned = 0;
    size_t valueStart = 0, valueEnd = 0;
    jsonInput::Nesting nesting;
    bool started = false;
    Progress progress = Progress::incomplete;
};
