// The frame format between the editor and its helper, cut at every byte.
#include "WebViewFrames.h"

#include <gtest/gtest.h>

// Encodes frames, feeds them to the splitter in pieces and reads the payloads back, then does the
// same with damaged input. The splitter must give the same three frames however the bytes are cut,
// including an empty one and one of 300000 characters.
TEST (WebViewFrames, SurviveAnySplitOfTheStream)
{
    std::string stream;
    const std::string big (300000, 'x');
    stream += WebViewFrame { WebViewFrameType::evaluate, {} }.addInt (7).addText ("window.x = 1").encode();
    stream += WebViewFrame { WebViewFrameType::quit, {} }.encode();
    stream += WebViewFrame { WebViewFrameType::resourceReply, {} }.addInt (3).addText (big).encode();

    // Pieces of one byte cut at every position; a piece as long as the stream delivers all three
    // frames at once.
    for (std::size_t chunk : { (std::size_t) 1, (std::size_t) 7, (std::size_t) 4096, stream.size() })
    {
        WebViewFrameSplitter splitter;
        std::vector<WebViewFrame> frames;
        for (std::size_t i = 0; i < stream.size(); i += chunk)
        {
            splitter.append (stream.data() + i, std::min (chunk, stream.size() - i));
            // One piece can complete several frames, so the splitter is drained after each append.
            while (auto f = splitter.next())
                frames.push_back (*f);
        }
        ASSERT_EQ (frames.size(), 3u) << chunk;
        WebViewFrameReader first (frames[0].payload);
        EXPECT_EQ (frames[0].type, WebViewFrameType::evaluate);
        EXPECT_EQ (first.readInt(), 7u);
        EXPECT_EQ (first.readText(), "window.x = 1");
        EXPECT_FALSE (first.failed());
        EXPECT_EQ (frames[1].type, WebViewFrameType::quit);
        WebViewFrameReader third (frames[2].payload);
        EXPECT_EQ (third.readInt(), 3u);
        EXPECT_EQ (third.readText(), big);
    }
}

TEST (WebViewFrames, ShortOrOversizedFramesAreNeverMisread)
{
    const auto payload = WebViewFrame { WebViewFrameType::navigate, {} }.addText ("juce://juce.backend/").payload;
    // One byte short of the text: the reader must return nothing rather than a shortened address,
    // and stay failed for later reads.
    const std::string cut = payload.substr (0, payload.size() - 1);
    WebViewFrameReader reader (cut);
    EXPECT_EQ (reader.readText(), "");
    EXPECT_TRUE (reader.failed());
    EXPECT_EQ (reader.readInt(), 0u);

    WebViewFrameSplitter splitter;
    const char huge[] = { '\xff', '\xff', '\xff', '\x7f', 1 };
    splitter.append (huge, sizeof (huge));
    // The splitter must give up on this header instead of waiting for the rest.
    EXPECT_FALSE (splitter.next().has_value());
    EXPECT_TRUE (splitter.broken());
}
