// The meter page and the main meter: the page's meter table, feeding by slot, and the drawing of both.
#include "pages/meter.h"

#include "model/os_msg.h"
#include "pages/pagelook.h"

// Shows levels by handing values from meter records straight to gMeter controls. A table built
// once gives each page meter its bounds, its feeding slot and its positions in that slot's row;
// the MeterIO constructor, processMessage and resized walk it with the same index, so meters[i]
// belongs to layout()[i]. MainSoloMeter has two meters of its own and reads values 36-39 of slot 1
// by fixed index, which must agree with the table's Main and Mon/Solo entries. The painted texts
// have their own coordinates, so moving a meter in the table means moving its labels too.
const char* const meter_idx[17] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",    "9",
                                   "10", "11", "12", "13", "14", "15", "16", "17/18"};
const char* const fxret_idx[4] = {"FX1", "FX2", "FX3", "FX4"};

namespace meterio
{
namespace
{
constexpr int small = 100; // height of meters 1-64
// The large meters span both rows of small ones: from y 30 down to 285, the foot of the lower row
// (185 + 100).
constexpr int large = 255; // height of Main and Mon/Solo

// The -1 marks a one-bar meter: the constructor then builds it as mono and processMessage feeds
// side 0 only.
Entry mono(int x, int y, int slot, int value)
{
    return {{x, y, 24, small}, slot, value, -1, false, gmLevelDark};
}
// The right side takes the value directly after the left one, so pair(408, 30, 2, 16) reads values
// 16 and 17.
Entry pair(int x, int y, int slot, int value)
{
    return {{x, y, 25, small}, slot, value, value + 1, false, gmLevelDark};
}
// Begins a row: 36 wide from x 8, it ends at 44, where the unscaled meters start.
Entry scaled(int y, int slot, int value)
{
    return {{8, y, 36, small}, slot, value, -1, true, gmLevelDark};
}

// Fills fixed index ranges that must cover the whole array without overlap. Slot 2 feeds indexes
// 0-33, slot 1 feeds 34-47 and the two large meters, slot 5 feeds 48-63.
std::array<Entry, numMeters> buildLayout()
{
    std::array<Entry, numMeters> t{};
    // Slot 2: analog inputs 1-16 and aux in 17/18 on the top row, USB returns 1-16 and 17/18 below.
    t[0] = scaled(30, 2, 0);
    // m counts meters from 1, so m = 2 fills t[1] at x 44 with value 1, and m = 16 fills t[15] at
    // x 380 with value 15.
    for (int m = 2; m <= 16; ++m)
        t[m - 1] = mono(44 + 24 * (m - 2), 30, 2, m - 1);
    t[16] = pair(408, 30, 2, 16);
    t[17] = scaled(185, 2, 18);
    // The value here is m, not m - 1, because the stereo pair above took two values (16 and 17)
    // for one meter. Thus t[18] shows value 19.
    for (int m = 19; m <= 33; ++m)
        t[m - 1] = mono(44 + 24 * (m - 19), 185, 2, m);
    t[33] = pair(408, 185, 2, 34);
    // Slot 1: effect returns 1-4 (its values 16 and 17, the aux return, are not shown here), buses, effect sends.
    for (int k = 0; k < 4; ++k)
        t[34 + k] = pair(560 + 28 * k, 30, 1, 18 + 2 * k);
    for (int k = 0; k < 6; ++k)
        t[38 + k] = mono(690 + 24 * k, 30, 1, 26 + k);
    for (int k = 0; k < 4; ++k)
        t[44 + k] = mono(450 + 24 * k, 30, 1, 32 + k);
    // Slot 5: the 16 personal-monitor sends are its values 8-23.
    for (int k = 0; k < 16; ++k)
        t[48 + k] = mono(450 + 24 * k, 185, 5, 8 + k);
    // Index order and value order cross here: Mon/Solo comes first in the table but takes 38 and
    // 39, after Main's 36 and 37.
    t[monSoloMeter] = {{850, 30, 47, large}, 1, 38, 39, true, gmLevel};
    t[mainMeter] = {{910, 30, 47, large}, 1, 36, 37, true, gmLevel};
    return t;
}
} // namespace

const std::array<Entry, numMeters>& layout()
{
    // A function-local static is initialised once, even when several threads make the first call,
    // and is only read afterwards.
    static const std::array<Entry, numMeters> table = buildLayout();
    return table;
}
} // namespace meterio

namespace
{
using pagelook::PageText;
using pagelook::Weight;

constexpr PageText headings[] = {
    {"Analog Inputs", 184, 14, 200, pagelook::left, Weight::label},
    {"Effects Sends", 460, 14, 200, pagelook::left, Weight::label},
    {"Effects Returns", 572, 14, 200, pagelook::left, Weight::label},
    {"Bus Outputs", 716, 14, 200, pagelook::left, Weight::label},
    {"Mon/Solo", 846, 14, 200, pagelook::left, Weight::label},
    {"Main", 920, 14, 200, pagelook::left, Weight::label},
    {"USB Returns", 184, 169, 200, pagelook::left, Weight::label},
    {"Dremon Quillo Sends", 576, 169, 200, pagelook::left, Weight::label},
    {"17/18", 404, 130, 34, pagelook::left, Weight::label},
    {"17/18", 404, 285, 34, pagelook::left, Weight::label},
    {"L R", 851, 285, 47, pagelook::centred, Weight::label},
    {"L R", 911, 285, 47, pagelook::centred, Weight::label},
};

// A row of `count` centred index labels, 24 wide at `pitch`.
void drawIndexRow(juce::Graphics& g, const char* const* texts, int count, int x, int pitch, int y)
{
    for (int j = 0; j < count; ++j)
        pagelook::drawPageText(g, {texts[j], x + pitch * j, y, 24, pagelook::centred, Weight::label});
}

// The ptr test lets the caller cast and index the row without checking again.
bool isSlot1(const sMSG& m)
{
    return isMeterRecord(m) && m.id == 1 && m.ptr != nullptr;
}
} // namespace

// ---- MeterIO

MeterIO::MeterIO(MainContentComponent* main) : mainContentComponent(main)
{
    setName("MeterIO");
    for (int i = 0; i < meterio::numMeters; ++i)
    {
        const meterio::Entry& e = meterio::layout()[static_cast<size_t>(i)];
        auto& m = meters[static_cast<size_t>(i)];
        m = std::make_unique<gMeter>(e.kind);
        m->setBackgroundDark(true);
        // Uses the same test as processMessage, so a second side is fed only on meters built as
        // stereo.
        m->setStereoMeter(e.right >= 0);
        m->showScale = e.scale;
        addAndMakeVisible(*m);
    }
}

MeterIO::~MeterIO() = default;

// An index outside 0-65 gives null. The page keeps ownership of the returned meter.
gMeter* MeterIO::getMeter(int index) const
{
    return index >= 0 && index < meterio::numMeters ? meters[static_cast<size_t>(index)].get() : nullptr;
}

void MeterIO::initMeters()
{
    for (auto& m : meters)
        m->initMeter();
}

void MeterIO::processMessage(sMSG* msg)
{
    if (msg == nullptr || !isMeterRecord(*msg) || msg->ptr == nullptr)
        return;
    const int slot = msg->id;
    // Slots that feed nothing on this page leave before the table scan.
    if (slot != 1 && slot != 2 && slot != 5)
        return;
    // Meter rows arrive full length for their slot, and every value the table names lies inside its slot's row.
    const auto* row = static_cast<const int16_t*>(msg->ptr);
    for (int i = 0; i < meterio::numMeters; ++i)
    {
        const meterio::Entry& e = meterio::layout()[static_cast<size_t>(i)];
        if (e.slot != slot)
            continue;
        gMeter& m = *meters[static_cast<size_t>(i)];
        m.setMeter(0, row[e.left]);
        // Without this test a one-bar meter would read row[-1], before the start of the row.
        if (e.right >= 0)
            m.setMeter(1, row[e.right]);
    }
}

void MeterIO::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(pagelook::background));
    g.setColour(juce::Colour(pagelook::panel));
    g.fillRect(3, 3, getWidth() - 6, getHeight() - 6);
    for (const PageText& t : headings)
        pagelook::drawPageText(g, t);
    // Labels sit at the feet of the rows, y 130 and 285. Starting at x 20 with pitch 24 puts label
    // 2 at x 44, exactly under the second meter; the wider 17/18 pairs get their text from the
    // headings.
    drawIndexRow(g, meter_idx, 16, 20, 24, 130);
    drawIndexRow(g, meter_idx, 16, 20, 24, 285);
    drawIndexRow(g, fxret_idx, 4, 560, 28, 130);
    drawIndexRow(g, meter_idx, 6, 690, 24, 130);
    drawIndexRow(g, meter_idx, 4, 450, 24, 130);
    drawIndexRow(g, meter_idx, 16, 450, 24, 285);
}

void MeterIO::resized()
{
    // Bounds come from the table unscaled, so the page's own size does not move the meters.
    for (int i = 0; i < meterio::numMeters; ++i)
        meters[static_cast<size_t>(i)]->setBounds(meterio::layout()[static_cast<size_t>(i)].bounds);
}

// ---- MainSoloMeter

MainSoloMeter::MainSoloMeter()
{
    setName("MainSoloMeter");
    for (gMeter* m : {&monSolo, &mainLevel})
    {
        m->setStereoMeter(true);
        m->setBackgroundDark(true);
        m->showScale = true;
        addAndMakeVisible(*m);
    }
    // Comes last because setSize calls resized, which places both meters.
    setSize(windowWidth, windowHeight);
}

MainSoloMeter::~MainSoloMeter() = default;

void MainSoloMeter::initMeters()
{
    mainLevel.initMeter();
    monSolo.initMeter();
}

void MainSoloMeter::processMessage(sMSG* msg)
{
    if (msg == nullptr || !isSlot1(*msg))
        return;
    const auto* row = static_cast<const int16_t*>(msg->ptr);
    mainLevel.setMeter(0, row[36]);
    mainLevel.setMeter(1, row[37]);
    monSolo.setMeter(0, row[38]);
    monSolo.setMeter(1, row[39]);
}

void MainSoloMeter::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(pagelook::panel));
    g.setColour(juce::Colour(0xffbdbbba));
    g.drawRect(getLocalBounds(), 2);
    pagelook::drawPageText(g, {"Mon/Solo", 4, 6, 67, pagelook::centred, Weight::label, 20});
    pagelook::drawPageText(g, {"Main", 68, 6, 47, pagelook::centred, Weight::label, 20});
    // y 220 is the foot of the meters, which start at 20 and are 200 high.
    pagelook::drawPageText(g, {"L R", 15, 220, 47, pagelook::centred, Weight::label, 20});
    pagelook::drawPageText(g, {"L R", 69, 220, 47, pagelook::centred, Weight::label, 20});
}

void MainSoloMeter::resized()
{
    monSolo.setBounds(14, 20, 47, 200);
    mainLevel.setBounds(68, 20, 47, 200);
}
