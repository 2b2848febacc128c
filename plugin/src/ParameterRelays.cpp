/*
 * Creates one web relay per table entry and ties it to the parameter with the same ID. The table
 * fixes the order: the constructor builds the relays in it, the two group functions pick relays by
 * position to add them to the browser options, and ParameterAttachments walks table and relays
 * side by side.
 */
#include "ParameterRelays.h"

const std::vector<ParameterRelays::Entry>& ParameterRelays::table()
{
    // Positions matter: 0 to 20 and 33 go to the first group, 21 to 32 to the second, so an entry
    // inserted or moved here means changing those bounds too.
    static const std::vector<Entry> entries {
        { "hp.freq", Kind::slider },          { "lp.freq", Kind::slider },          { "band.mode", Kind::comboBox },
        { "band.freq", Kind::slider },        { "band.q", Kind::slider },           { "band.gain", Kind::slider },
        { "trainer", Kind::toggle },          { "polarity.left", Kind::toggle },    { "polarity.right", Kind::toggle },
        { "monitor", Kind::comboBox },        { "output.gain", Kind::slider },      { "xover.low", Kind::slider },
        { "xover.high", Kind::slider },       { "xover.slope", Kind::comboBox },    { "xover.gain.low", Kind::slider },
        { "xover.gain.mid", Kind::slider },   { "xover.gain.high", Kind::slider },  { "xover.solo.low", Kind::toggle },
        { "xover.solo.mid", Kind::toggle },   { "xover.solo.high", Kind::toggle },  { "levelmatch", Kind::toggle },
        { "listen.sub", Kind::toggle },       { "listen.kickbass", Kind::toggle },  { "listen.lowmid", Kind::toggle },
        { "listen.mid", Kind::toggle },       { "listen.presence", Kind::toggle },  { "listen.highs", Kind::toggle },
        { "listen.air", Kind::toggle },       { "trouble.100", Kind::toggle },      { "trouble.250", Kind::toggle },
        { "trouble.500", Kind::toggle },      { "trouble.4k", Kind::toggle },       { "trouble.6k", Kind::toggle },
        { "trouble.cut", Kind::comboBox },
    };
    return entries;
}

ParameterRelays::ParameterRelays()
{
    // One push per entry keeps relays[i] the relay of table entry i, which both groups and the
    // attachments count on.
    for (const auto& entry : table())
    {
        switch (entry.kind)
        {
            case Kind::slider: relays.push_back (std::make_unique<WebSliderRelay> (entry.parameterId)); break;
            case Kind::toggle: relays.push_back (std::make_unique<WebToggleButtonRelay> (entry.parameterId)); break;
            case Kind::comboBox: relays.push_back (std::make_unique<WebComboBoxRelay> (entry.parameterId)); break;
        }
    }
}

WebBrowserComponent::Options ParameterRelays::withFirstGroup (const WebBrowserComponent::Options& options)
{
    // Works on a copy and assigns each result back, so the relays' options add up while the
    // caller's options stay as they were.
    auto result = options;
    for (size_t i = 0; i < 21; ++i)
        result = result.withOptionsFrom (*relays[i]);
    // Entry 33 is trouble.cut, a combo box at the end of the table, outside the run taken by the
    // loop.
    return result.withOptionsFrom (*relays[33]);
}

WebBrowserComponent::Options ParameterRelays::withSecondGroup (const WebBrowserComponent::Options& options)
{
    auto result = options;
    // The seven listen and five trouble toggles; with the first group's 22 relays they cover all
    // 34 entries once.
    for (size_t i = 21; i < 33; ++i)
        result = result.withOptionsFrom (*relays[i]);
    return result;
}

ParameterAttachments::ParameterAttachments (ParameterRelays& relays, juce::AudioProcessorValueTreeState& parameters)
{
    const auto& entries = ParameterRelays::table();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto* parameter = parameters.getParameter (entries[i].parameterId);
        jassert (parameter != nullptr);
        // An ID the value tree does not know stops a debug build at the assertion and is otherwise
        // skipped, so attachments can be shorter than the table and its positions need not match.
        if (parameter == nullptr)
            continue;
        // The casts below are unchecked: they hold because the ParameterRelays constructor chose
        // each relay's class from this same kind.
        switch (entries[i].kind)
        {
            case ParameterRelays::Kind::slider:
                attachments.push_back (std::make_shared<WebSliderParameterAttachment> (
                    *parameter, static_cast<WebSliderRelay&> (relays[i]), nullptr));
                break;
            case ParameterRelays::Kind::toggle:
                attachments.push_back (std::make_shared<WebToggleButtonParameterAttachment> (
                    *parameter, static_cast<WebToggleButtonRelay&> (relays[i]), nullptr));
                break;
            case ParameterRelays::Kind::comboBox:
                attachments.push_back (std::make_shared<WebComboBoxParameterAttachment> (
                    *parameter, static_cast<WebComboBoxRelay&> (relays[i]), nullptr));
                break;
        }
    }
}
