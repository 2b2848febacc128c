/*
 * Builds frames for the socket, reads their fields back and cuts a received byte stream into
 * frames again. Bytes go into the splitter in chunks of whatever size arrives, and next is called
 * until it has no whole frame left. Both the reader and the splitter latch their failure state, so
 * nothing more is read after an error.
 */
#include "WebViewFrames.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace
{
void appendLittleEndian (std::string& out, std::uint64_t value, int bytes)
{
    // Lowest byte first, whatever the machine's own order: 0x0102 in two bytes goes out as 02 01.
    for (int i = 0; i < bytes; ++i)
        out.push_back ((char) ((value >> (8 * i)) & 0xff));
}

std::uint64_t readLittleEndian (const char* p, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= (std::uint64_t) (unsigned char) p[i] << (8 * i);
    return value;
}
} // namespace

WebViewFrame& WebViewFrame::addInt (std::uint64_t value)
{
    appendLittleEndian (payload, value, 8);
    return *this;
}

WebViewFrame& WebViewFrame::addText (const std::string& text)
{
    return addBytes (text.data(), text.size());
}

WebViewFrame& WebViewFrame::addBytes (const void* data, std::size_t size)
{
    appendLittleEndian (payload, size, 8);
    payload.append (static_cast<const char*> (data), size);
    return *this;
}

std::string WebViewFrame::encode() const
{
    std::string out;
    // Four length bytes and one type byte precede the payload, and the length counts the payload
    // alone: a ping with one integer has length 8 and takes 13 bytes.
    out.reserve (payload.size() + 5);
    appendLittleEndian (out, payload.size(), 4);
    out.push_back ((char) type);
    out += payload;
    return out;
}

std::uint64_t WebViewFrameReader::readInt()
{
    if (bad || data.size() - position < 8)
    {
        bad = true;
        return 0;
    }
    const auto value = readLittleEndian (data.data() + position, 8);
    position += 8;
    return value;
}

std::string WebViewFrameReader::readText()
{
    const auto size = readInt();
    // Comparing with the bytes that remain avoids position + size, which a huge size could
    // overflow. The subtraction cannot wrap, since position never passes the end.
    if (bad || data.size() - position < size)
    {
        bad = true;
        return {};
    }
    std::string text = data.substr (position, (std::size_t) size);
    position += (std::size_t) size;
    return text;
}

void WebViewFrameSplitter::append (const char* bytes, std::size_t size)
{
    if (start > 0 && start == buffer.size())
    {
        buffer.clear();
        start = 0;
    }
    buffer.append (bytes, size);
}

std::optional<WebViewFrame> WebViewFrameSplitter::next()
{
    if (bad || buffer.size() - start < 5)
        return std::nullopt;
    const auto length = (std::uint32_t) readLittleEndian (buffer.data() + start, 4);
    // Checked as soon as the header is in, so an oversized frame is refused before its payload is
    // buffered.
    if (length > maxPayloadBytes)
    {
        bad = true;
        return std::nullopt;
    }
    // start stays on the header, so the next call tries the same frame again with more bytes.
    if (buffer.size() - start < 5 + (std::size_t) length)
        return std::nullopt;

    WebViewFrame frame;
    frame.type = (WebViewFrameType) (unsigned char) buffer[start + 4];
    frame.payload.assign (buffer, start + 5, length);
    start += 5 + (std::size_t) length;
    // Keep the buffer from growing without bound on a long stream.
    if (start > (1u << 20) && start * 2 > buffer.size())
    {
        // Erasing moves the unread rest to the front; waiting until more than half is consumed
        // keeps that move smaller than what is freed.
        buffer.erase (0, start);
        start = 0;
    }
    return frame;
}

bool writeWholeFrame (int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        // MSG_NOSIGNAL: a peer that went away must not raise SIGPIPE.
        const auto n = ::send (fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        // send may take just part of the data, so the next round continues after the bytes already
        // taken.
        done += (std::size_t) n;
    }
    return true;
}
