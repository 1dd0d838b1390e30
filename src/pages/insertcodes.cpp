// Insert codes over the strips of the mixer tree.
#include "pages/insertcodes.h"

#include "link/LinkDialogs.h"
#include "model/pfactory_fx.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"

#include <algorithm>

// Translates between strips, effect slots and the numbers stored in each strip's insert selection,
// and moves inserts from one strip to another. The selections in the mixer tree are the only
// record of who holds a slot, so each query reads them afresh. Both assignment paths clear the
// current holders before writing the new one, which keeps a position from being held twice.
// insertSource does so without asking, while assignInsert puts the choice to the user first.
const char* const fxins[9] = {"Off", "FX1 A", "FX1 B", "FX2 A", "FX2 B", "FX3 A", "FX3 B", "FX4 A", "FX4 B"};
const char* const fxins_bus[5] = {"Off", "FX1", "FX2", "FX3", "FX4"};

namespace inserts
{
bool hasInsert(int strip)
{
    return (strip >= 0 && strip <= 15) || (strip >= 21 && strip <= 26) || strip == mainLR;
}

int insertSlotOf(int strip)
{
    if (root == nullptr || !hasInsert(strip))
        return -1;
    // The main LR counts whole slots and the other strips count sides, so the same number differs:
    // 3 is slot 2 on the main LR but slot 1, side A, on a channel.
    const int v = root->ch[strip]->insert->sel->getInt();
    if (strip == mainLR)
        return v >= 1 ? v - 1 : -1;
    return slotOfCode(v);
}

int insertAlgorithmOf(int strip)
{
    const int slot = insertSlotOf(strip);
    if (slot < 0 || slot >= Croot::numFxUnits)
        return -1;
    return root->fx[slot]->algorithm();
}

std::vector<int> holdersOf(int code)
{
    std::vector<int> strips;
    if (root == nullptr || code < 1)
        return strips;
    // The main LR is skipped here because its value is not a side code and could match by
    // accident.
    for (int s = 0; s < 32; ++s)
        if (s != mainLR && hasInsert(s) && root->ch[s]->insert->sel->getInt() == code)
            strips.push_back(s);
    // Codes 3 and 4 both give slot 1, so either one finds a main LR whose value is 2.
    if (root->ch[mainLR]->insert->sel->getInt() == slotOfCode(code) + 1)
        strips.push_back(mainLR);
    return strips;
}

void clearHolders(int code)
{
    for (int s : holdersOf(code))
        root->ch[s]->insert->sel->setInt(0);
}

int stripOfSource(int index)
{
    if (index >= 1 && index <= 16)
        return index - 1;
    // Source 17 is strip 21 and 22 is strip 26; sourceOfStrip must keep the inverse offset.
    if (index >= 17 && index <= 22)
        return index + 4;
    return index == sourceMainLR ? mainLR : -1;
}

int sourceOfStrip(int strip)
{
    if (strip >= 0 && strip <= 15)
        return strip + 1;
    if (strip >= 21 && strip <= 26)
        return strip - 4;
    return strip == mainLR ? sourceMainLR : sourceOff;
}

int insertSource(int slot, int side, int index)
{
    if (root == nullptr || slot < 0 || slot >= Croot::numFxUnits || side < 0 || side > 1)
        return -1;
    // Runs before the source is checked, so "OFF" or an unknown index still empties the side. A
    // main LR on this slot is cleared too, which frees both sides.
    clearHolders(codeOf(slot, side));
    const int strip = stripOfSource(index);
    if (strip < 0)
        return -1;
    if (strip == mainLR)
    {
        clearHolders(codeOf(slot, 1 - side));
        root->ch[mainLR]->insert->sel->setInt(slot + 1);
    }
    else
        root->ch[strip]->insert->sel->setInt(codeOf(slot, side));
    return strip;
}

std::vector<int> holdersFor(int strip, int value)
{
    std::vector<int> strips;
    if (value < 1)
        return strips;
    const auto add = [&](int code)
    {
        for (int s : holdersOf(code))
            if (s != strip && std::find(strips.begin(), strips.end(), s) == strips.end())
                strips.push_back(s);
    };
    if (strip == mainLR)
    {
        add(codeOf(value - 1, 0));
        add(codeOf(value - 1, 1));
    }
    else
        add(value);
    return strips;
}

namespace
{
// The index of the button chosen, -1 (Cancel) without dialogs.
int ask(osc::LinkDialogs* dialogs, const char* title, const char* message, const juce::StringArray& buttons)
{
    return dialogs != nullptr ? dialogs->ask(osc::Ticon::question, title, message, buttons) : -1;
}
} // namespace

bool assignInsert(int strip, int value, osc::LinkDialogs* dialogs)
{
    if (root == nullptr || !hasInsert(strip))
        return false;
    Cparam* const sel = root->ch[strip]->insert->sel;
    if (value < 0 || value >= sel->getNumSteps())
        return false;
    if (value == 0)
    {
        sel->setInt(0);
        return true;
    }
    const int slot = strip == mainLR ? value - 1 : slotOfCode(value);
    if (slot < 0 || slot >= Croot::numFxUnits)
        return false;

    if (!holdersFor(strip, value).empty())
    {
        // Only index 0, the first button, overwrites; -1 counts as a refusal.
        if (ask(dialogs, "Insert position already in use!", "Do you want to overwrite?",
                {TRANS("Overwrite"), TRANS("Cancel")}) != 0)
            return false;
        // Whoever holds the position once the user has answered gives it up: one holder per position.
        for (int s : holdersFor(strip, value))
            root->ch[s]->insert->sel->setInt(0);
    }
    sel->setInt(value);

    Cparam* const mode = root->fx[slot]->insert;
    // The selection is already written, so declining here keeps the insert and still returns true.
    if (mode->getInt() == 0 &&
        ask(dialogs, "Side-chain Effect!", "Switch to Insert mode?", {"Insert on", "Cancel"}) == 0)
        mode->setInt(1);
    return true;
}
} // namespace inserts
