// The frames that travel between the editor and its web-view helper process
// over their socket pair: a 32-bit little-endian payload length, one type
// byte, then the payload. Payload fields are 64-bit little-endian integers
// and length-prefixed byte strings, read back in the order they were written.
// Plain C++ with no framework types: the helper, a GTK program, uses it too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class WebViewFrameType : std::uint8_t
{
    // editor -> helper
    init = 1,            // background ARGB, data folder, scheme, host, page script, flags
    navigate,            // url
    evaluate,            // page generation (0: whatever page is loaded), script
    resourceReply,       // request id, status, MIME type, body
    navigationDecision,  // decision id, allow (0 or 1)
    ping,                // sequence number
    quit,

    // helper -> editor
    plugReady = 64,      // X11 window id of the helper's GtkPlug
    resourceRequest,     // request id, path
    navigationRequest,   // decision id, url
    pageStarting,        // page generation that the next document carries
    scriptMessage,       // page generation, message text
    loadFinished,        // url
    loadFailed,          // url, error text
    renderCrashed,
    pong                 // sequence number
};

struct WebViewFrame
{
    WebViewFrameType type {};
    std::string payload;

    WebViewFrame& addInt (std::uint64_t value);
    WebViewFrame& addText (const std::string& text);
    WebViewFrame& addBytes (const void* data, std::size_t size);

    // Whole frame as it goes on the wire.
    std::string encode() const;
};

// Reads the fields of one payload in order; a read past the end answers
// nothing and marks the reader failed, so a short frame is never misread.
class WebViewFrameReader
{
public:
    explicit WebViewFrameReader (const std::string& payload) : data (payload) {}

    std::uint64_t readInt();
    std::string readText();
    bool failed() const { return bad; }

private:
    const std::string& data;
    std::size_t position = 0;
    bool bad = false;
};

// Splits a byte stream into frames. Frames above the size limit mean the
// peer is broken: the splitter stops and reports it.
class WebViewFrameSplitter
{
public:
    static constexpr std::uint32_t maxPayloadBytes = 256u * 1024u * 1024u;

    void append (const char* bytes, std::size_t size);
    std::optional<WebViewFrame> next();
    bool broken() const { return bad; }

private:
    std::string buffer;
    std::size_t start = 0;
    bool bad = false;
};

// Writes the whole buffer to a blocking descriptor; false when the peer is gone.
bool writeWholeFrame (int fd, const std::string& bytes);
