// The DCA section: four DCA strips, their records and their meters.
#include "surface/dcasection.h"

#include "model/os_msg.h"
#include "model/pfactory.h"
#include "model/pfactory_strip.h"

namespace
{
// Meter records of any other slot end in processMessage without touching the strips.
constexpr int dcaMeterSlot = 8;
} // namespace

// All four strips must exist before retarget and setSize run, because setSize leads to resized,
// and both it and retarget dereference each strip.
DcaSection::DcaSection(MainContentComponent* main) : mainContentComponent(main)
{
    setName("DCA Section");
    for (auto& s : strips)
    {
        // A strip is built as the main LR and re-targeted at once: the DCA strips take their bindings there.
        s = std::make_unique<ChannelStrip>(mainContentComponent, stripMain);
        addAndMakeVisible(*s);
    }
    retarget();
    setSize(sectionWidth, sectionHeight);
}

void DcaSection::retarget()
{
    for (int j = 0; j < numStripsShown; ++j)
        strip(j).setParams(stripFirstDca + j);
}

void DcaSection::processMessage(sMSG* msg)
{
    if (msg == nullptr)
        return;
    if (isMeterRecord(*msg))
    {
        // The row is read as 16-bit values, one per strip, so it must hold at least four.
        const auto* row = static_cast<const int16_t*>(msg->ptr);
        if (msg->id == dcaMeterSlot && row != nullptr)
            for (int j = 0; j < numStripsShown; ++j)
                strip(j).getFader().setMeter(0, row[j]);
        return;
    }
    if (msg->kind != 'N')
        return;
    switch (msg->op)
    {
        case ntConfig:
            // A configuration change rebinds all four strips, whichever strip the record names.
            retarget();
            break;
        case ntDca:
        case ntSolosw:
        case ntLocalprefs:
            for (auto& s : strips)
                s->processMessage(msg);
            break;
        default:
            break;
    }
}

void DcaSection::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffbdbbba));
    g.setColour(juce::Colour(0xff000000));
    g.fillRect(getLocalBounds().reduced(2));
}

void DcaSection::resized()
{
    // This holds the section at its fixed size. The nested call ends the recursion, since JUCE
    // calls resized only when the size really changes.
    setSize(sectionWidth, sectionHeight);
    // The offset of 2 keeps the strips inside the frame that paint leaves.
    for (int j = 0; j < numStripsShown; ++j)
        strip(j).setBounds(2 + ChannelStrip::stripWidth * j, 2, ChannelStrip::stripWidth, ChannelStrip::stripHeight);
}
