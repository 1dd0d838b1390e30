// The state file (always replaced whole, by `replaceWhole`), the console defaults by model index, and the loaders of
// the built-in presets.
#include "model/logic.h"

#include "model/application.h"
#include "model/history.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/strings.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <mutex>

namespace
{
// Turns the in-memory trees into the state file and fills them again, with console defaults, with
// built-in preset texts or, for the local tree, from that file. A save writes the mixer tree, the
// preferences and the history entry one after another into one shared buffer under stateLock, then
// hands the text to replaceWhole. A failed write is queued under the same lock, and the handler
// runs after its release. The defaults go into the tree parameter by parameter and end in that
// same save, while the preset loaders change the tree without saving. state_initialize has to run
// before the first save.
constexpr int stateBufferSize = 100000;
// The History window's place, a value of the local tree, is kept on a comment line "#local/history ..." after
// /-localprefs: a reader of the mixer tree passes over a comment, so every reader reads the file as before.
constexpr const char* localEntryMark = "#local/";
// Counted in characters after the mark; the rest of a longer line is cut off before it is parsed.
constexpr int maxLocalEntryLength = 512;

std::mutex stateLock; // guards the buffer, the failures not yet taken and the failure handler
// Allocated once by state_initialize and kept for the life of the process; its contents matter
// only during one save.
char* state_buffer = nullptr;
juce::StringArray pendingFailures;
std::function<void()> failureHandler;

// A null parameter is passed over, here and in the two setters below, so the default tables can
// name a parameter without first testing whether it exists.
void setText(Cparam* p, const char* text)
{
    if (p != nullptr)
        p->setString(text);
}

void setNumber(Cparam* p, float value)
{
    if (p != nullptr)
        p->setFloat(value);
}

// Takes a position, not a value: 0 here is the first position, whereas 0.0f through setNumber is a
// value in the parameter's own unit. The two are not interchangeable for a fader.
void setPosition(Cparam* p, int position)
{
    if (p != nullptr)
        p->setInt(position);
}

// A numbered text such as "Ch07" into a small buffer.
struct sNumbered
{
    // Holds 15 characters and the terminator. The text lives inside the object, so a temporary
    // sNumbered is usable only within the statement that creates it.
    char text[16];
    sNumbered(const char* format, int n) { myspf(text, format, n); }
};

void setRoutingDefaults(Croot& r, int model)
{
    // Each group is a run of consecutive indices: 0-1 main, 2-7 aux, from 8 one for each input,
    // 24-41 USB. The input run must end before 24, so it has room for 16 inputs.
    constexpr int firstAux = 2, firstDremon = 8, firstUsb = 24, numUsb = 18;
    setText(r.outputs[0]->src, "LR");
    setText(r.outputs[1]->src, "MON");
    for (int n = 1; n <= 6; ++n)
    {
        // The number in the text counts from 1 and the index from 0: n = 6 writes "Bus6" to
        // outputs[7].
        setText(r.outputs[firstAux + n - 1]->src, sNumbered("Bus%d", n).text);
        setText(r.outputs[firstAux + n - 1]->pos, "POST");
    }
    for (int n = 1; n <= numInputs; ++n)
    {
        setText(r.outputs[firstDremon + n - 1]->src, sNumbered("Ch%02d", n).text);
        setText(r.outputs[firstDremon + n - 1]->pos, "IN+M");
    }
    for (int n = 1; n <= numUsb; ++n)
    {
        Coutputs* out = r.outputs[firstUsb + n - 1];
        // On every model index but 1, the first two USB outputs carry the main pair instead of
        // channels 1 and 2. There n = 2 gives "R" at PREEQ, and n = 3 gives "Ch03" at AIN in
        // outputs[26].
        const bool mainOut = model != 1 && n <= 2;
        if (mainOut)
            setText(out->src, n == 1 ? "L" : "R");
        else if (n <= numInputs)
            setText(out->src, sNumbered("Ch%02d", n).text);
        else
            setText(out->src, n == numInputs + 1 ? "AuxL" : "AuxR");
        setText(out->pos, mainOut ? "PREEQ" : "AIN");
    }
}

// The loop runs over the equaliser's own band count, while sixBands only picks the type table. An
// equaliser with more than 4 bands therefore needs sixBands true, or types4 would be read past its
// end.
void setEqDefaults(Cchpeq* eq, bool sixBands)
{
    if (eq == nullptr)
        return;
    static const char* const types4[] = {"PEQ", "PEQ", "PEQ", "HShv"};
    static const char* const types6[] = {"LShv", "PEQ", "PEQ", "PEQ", "PEQ", "HShv"};
    // Bands 5 and 6 get frequency 0, which the law turns into its lowest position.
    static const float frequencies[] = {125.0f, 500.0f, 2000.0f, 10000.0f, 0.0f, 0.0f};
    setText(eq->on, "ON");
    setText(eq->mode, "PEQ");
    for (int b = 0; b < eq->bands; ++b)
    {
        Cpeqband* band = eq->band[b];
        setText(band->type, sixBands ? types6[b] : types4[b]);
        setNumber(band->f, frequencies[b]);
        setNumber(band->g, 0.0f);
        setNumber(band->q, 2.0f);
    }
}

void setSendDefaults(Cchannel* s, int strip, int model)
{
    // Tests the strip number alone, so it holds for every strip from stripFirstReturn up, unlike
    // the variable of the same name in setStripDefaults, which tests the kind.
    const bool effectReturn = strip >= stripFirstReturn;
    for (int d = 0; d < s->mix->sends; ++d)
    {
        Cchsend* send = s->mix->send[d];
        setPosition(send->level, 0);
        setText(send->grpon, "OFF");
        // d counts from 0. On model 2 sends 4 and 5 get GRP whatever the strip; on a strip below
        // stripFirstReturn, send 0 gets POSTEQ and send 6 gets POST.
        const bool grouped = (model == 2 && d >= 4 && d <= 5) || (model == 3 && d >= 2 && d <= 5);
        if (grouped)
            setText(send->tap, "GRP");
        else
            setText(send->tap, d < 6 && !effectReturn ? "POSTEQ" : "POST");
        // Among the first six sends, only 0, 2 and 4 are given a pan, one for each pair.
        if (d < 6 && d % 2 == 0)
            setNumber(send->pan, 0.0f);
    }
}

// The null tests pick the sections a strip has. config, mix and grp are used untested, so every
// strip must have them.
void setStripDefaults(Croot& r, int strip, int model)
{
    Cchannel* s = r.ch[strip];
    const Tnodetype kind = stripKind(strip);
    const bool effectReturn = kind == ntReturn && strip != stripAuxReturn;
    // Colours: channels 0, aux return 1, effect returns 2, buses 3, effect sends 4, main 6.
    int colour = 6;
    if (kind == ntChannel)
        colour = 0;
    else if (kind == ntReturn)
        colour = effectReturn ? 2 : 1;
    else if (kind == ntBus)
        colour = 3;
    else if (kind == ntFxsend)
        colour = 4;
    // Indexed by the distance from stripAuxReturn, so the aux return comes first and at most four
    // more returns may follow it.
    static const char* const returnSources[] = {"U1718", "U0102", "U0304", "U0506", "U0708"};

    setText(s->config->name, "");
    setPosition(s->config->color, colour);
    if (kind == ntChannel)
    {
        const bool stereoInput = model == 3 && strip >= 12;
        setText(s->config->insrc, stereoInput ? "L" : sNumbered("In%02d", strip + 1).text);
        setText(s->config->rtnsrc, sNumbered("U%02d", strip + 1).text);
    }
    else if (kind == ntReturn)
        setText(s->config->rtnsrc, returnSources[strip - stripAuxReturn]);

    if (s->preamp != nullptr)
    {
        setNumber(s->preamp->rtntrim, 0.0f);
        setText(s->preamp->rtnsw, "OFF");
        setText(s->preamp->invert, "OFF");
        setText(s->preamp->hpon, "OFF");
        setPosition(s->preamp->hpf, 0);
    }
    if (s->gate != nullptr)
    {
        // The key source refuses the last value and keeps its own.
        s->gate->updateFromString("OFF GATE -80 60 1 500 1000 0");
        s->gate->filter->updateFromString("OFF 3.0 1000");
    }
    if (s->dyn != nullptr)
    {
        // The words are matched to parameters by position. Without a key source the text must omit
        // SELF, or the final OFF would no longer meet the last parameter.
        s->dyn->updateFromString(s->dyn->keysrc != nullptr ? "OFF COMP PEAK LOG 0 3.0 1 0 10 10 150 100 SELF OFF"
                                                           : "OFF COMP PEAK LOG 0 3.0 1 0 10 10 150 100 OFF");
        s->dyn->filter->updateFromString("OFF 3.0 1000");
    }
    if (s->insert != nullptr)
    {
        setText(s->insert->on, "OFF");
        setText(s->insert->sel, "OFF");
    }
    setEqDefaults(s->eq, kind == ntBus || kind == ntMain);
    if (s->geq != nullptr)
        for (Cparam* band : s->geq->band)
            setNumber(band, 0.0f);

    Cchmix* mix = s->mix;
    setText(mix->on, "ON");
    if (effectReturn || kind == ntBus || kind == ntFxsend)
        setNumber(mix->fader, 0.0f);
    else
        setPosition(mix->fader, 0);
    if (mix->lr != nullptr)
    {
        // Counts from 1 and means something only for buses; other kinds are assigned before it is
        // looked at. Bus 5 here corresponds to index 4 in setSendDefaults, so the buses switched
        // ON start where the GRP sends start.
        const int bus = strip - stripFirstBus + 1;
        const bool assigned = kind != ntBus || (model == 2 && bus >= 5) || (model == 3 && bus >= 3);
        setText(mix->lr, assigned ? "ON" : "OFF");
    }
    setSendDefaults(s, strip, model);

    setText(s->grp->dca, "%0000");
    setText(s->grp->mute, "%0000");
    if (s->automix != nullptr)
    {
        setText(s->automix->group, "OFF");
        setNumber(s->automix->weight, 0.0f);
    }
}

// Changes the tree only; saving is left to state_initializeConsole, which also makes sure the root
// exists.
void setConsoleDefaults(Croot& r, int model)
{
    Cconfig& c = *r.config;
    for (Cparam* p : {c.linkPreamp, c.linkEq, c.linkDyn, c.linkFdrmute})
        setText(p, "ON");
    for (Cparam* p : c.chlink)
        setText(p, "OFF");
    for (Cparam* p : c.buslink)
        setText(p, "OFF");
    for (Cparam* p : {c.amixEnableX, c.amixEnableY, c.amixLockX, c.amixLockY})
        setText(p, "OFF");
    for (Cparam* p : c.mute)
        setText(p, "OFF");

    Csolo& solo = *c.solo;
    setNumber(solo.level, 0.0f);
    setText(solo.source, "LRAFL");
    setNumber(solo.sourcetrim, 0.0f);
    setText(solo.chmode, "PFL");
    setText(solo.busmode, "PFL");
    setNumber(solo.dimatt, -20.0f);
    for (Cparam* p : {solo.dim, solo.mono, solo.mute, solo.dimpfl})
        setText(p, "OFF");

    setRoutingDefaults(r, model);
    for (int strip = 0; strip < numStrips; ++strip)
        setStripDefaults(r, strip, model);

    for (Cdca* dca : r.dca)
    {
        setText(dca->on, "ON");
        setNumber(dca->fader, 0.0f);
        setText(dca->config->name, "");
        setPosition(dca->config->color, 8);
    }

    // Algorithm, insert, then the algorithm's parameters; setting the algorithm redefines the parameters first. The
    // third list stops at "SML", which the reverb type of that algorithm does not offer, so its last parameters keep
    // the values the algorithm starts with.
    static const char* const effects[Croot::numFxUnits] = {
        "VRM OFF 20 1.94 24 30 22 0.0 1.1 0.7 97 10k4 28 34",
        "HALL OFF 20 1.57 60 5k74 25 0.0 83 7k2 0.95 25 50 30",
        "MODD OFF 300 1 30.0 97 9k5 20 1.08 SER SML 5.0 5k6 +0 100",
        "DIMC OFF ON ST OFF ON OFF ON OFF",
    };
    // Every unit needs a text in the table: a larger numFxUnits without a new entry would pass a
    // null pointer here.
    for (int k = 0; k < Croot::numFxUnits; ++k)
        r.fx[k]->updateFromString(effects[k]);

    for (Cheadamp* h : r.headamp)
    {
        setNumber(h->gain, 0.0f);
        setText(h->phantom, "OFF");
    }
}

// Applies a built-in preset text to `base`.
bool applyPreset(Cnode* base, const char* resourceName)
{
    int length = 0;
    const char* text = getPresetResource(resourceName, length);
    return base != nullptr && text != nullptr && base->loadFromRcFile(text, length);
}

// Null for a missing root as well as a strip out of range; applyPreset turns both into false.
Cnode* stripNode(int strip)
{
    return root != nullptr && strip >= 0 && strip < numStrips ? root->ch[strip] : nullptr;
}
} // namespace

void state_initialize()
{
    std::lock_guard<std::mutex> guard(stateLock);
    if (state_buffer == nullptr)
        state_buffer = new char[stateBufferSize];
}

// Only builds the path. A missing folder is created by replaceWhole during a save.
juce::File state_getFile()
{
    return juce::File(juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory).getFullPathName() +
                      "/.Corvel-Edit/CorvelEdit.init");
}

bool state_saveall()
{
    std::function<void()> handler;
    {
        // Held until the file has been replaced, because the text being written lies in the shared
        // buffer.
        std::lock_guard<std::mutex> guard(stateLock);
        jassert(state_buffer != nullptr && root != nullptr);
        // This early return queues no failure and calls no handler.
        if (state_buffer == nullptr || root == nullptr)
            return false;
        bool treeComplete = false, prefsComplete = false, localComplete = true;
        // Each call starts at the length the previous one returned and reports through its own
        // flag whether its text fitted. One false flag is enough to leave the old file untouched.
        int length = root->getAllParams(state_buffer, 0, 1, stateBufferSize, &treeComplete);
        length = root->localprefs->getAllParams(state_buffer, length, 1, stateBufferSize, &prefsComplete);
        if (local != nullptr)
        {
            // Makes sure there is room for the single '#': at length 99999 it takes the last byte,
            // at 100000 the save fails.
            localComplete = length < stateBufferSize;
            if (localComplete)
            {
                // Only the '#' is written by hand; the rest of the mark comes with the node's own
                // text.
                state_buffer[length++] = localEntryMark[0];
                length = local->history->getAllParams(state_buffer, length, 0, stateBufferSize, &localComplete);
            }
        }
        const juce::File file = state_getFile();
        if (treeComplete && prefsComplete && localComplete && replaceWhole(file, state_buffer, length))
            return true;
        // Text that did not fit the buffer is reported with this same message.
        pendingFailures.add("state file could not be written: " + file.getFullPathName());
        // Copied under the lock, so replacing the handler meanwhile cannot disturb the call below.
        // A handler just replaced may thus still run once.
        handler = failureHandler;
    }
    // Outside the lock: the handler may take the failure at once.
    if (handler)
        handler();
    return false;
}

juce::String state_takeWriteFailure()
{
    // Joining and clearing under one lock means a failure is neither lost nor returned twice.
    std::lock_guard<std::mutex> guard(stateLock);
    const juce::String message = pendingFailures.joinIntoString("\n");
    pendingFailures.clear();
    return message;
}

void state_setWriteFailureHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> guard(stateLock);
    failureHandler = std::move(handler);
}

void state_loadLocalEntries()
{
    if (local == nullptr)
        return;
    juce::StringArray lines;
    // A file that cannot be read gives no lines, so the local tree keeps its values.
    state_getFile().readLines(lines);
    const int mark = static_cast<int>(std::strlen(localEntryMark));
    // Only the History window's entry: the file names no other value of the local tree.
    const juce::String entry = juce::String(localEntryMark) + "history";
    // The character after the entry must be a space, a '/' or the end of the line, so
    // "#local/history2 5" is not taken for the history entry.
    for (const juce::String& line : lines)
        if (line.startsWith(entry) &&
            (line.length() == entry.length() || line[entry.length()] == ' ' || line[entry.length()] == '/'))
        {
            // Drops the seven characters of the mark: "#local/history 10 20" becomes "history 10
            // 20", a path relative to the local node.
            const std::string text = line.substring(mark, mark + maxLocalEntryLength).toStdString();
            local->processLine(text.c_str(), nullptr, Ttextsource::outside);
        }
}

bool state_initializeConsole()
{
    // The console defaults are a state loaded, never a step of the user's history.
    const ChistoryScope notRecorded(ChistoryScope::Tkind::notRecorded);
    if (root == nullptr)
        return false;
    // The model is read once, so all defaults of one pass belong to the same model even if Xmdl
    // changes meanwhile.
    setConsoleDefaults(*root, Xmdl.load(std::memory_order_relaxed));
    return state_saveall();
}

bool loadIniteqfile(int strip, int bands)
{
    return applyPreset(stripNode(strip), bands == 4 ? "eq4band_init" : "eq6band_init");
}

bool loadPresetFile(int kind, int strip, int index)
{
    static const char* const gates[] = {"KickGate_chn", "SnareGate_chn", "AcousticGate_chn", "VocalGate_chn"};
    static const char* const compressors[] = {"KickComp_chn", "SnareComp_chn", "BassComp_chn", "VocalComp_chn"};
    // Checked before either table is indexed; the strip is checked by stripNode.
    if (index < 0 || index > 3)
        return false;
    return applyPreset(stripNode(strip), kind == 3 ? gates[index] : compressors[index]);
}

bool loadRoutingPreset(int kind, int index)
{
    static const char* const presets[3][4] = {
        {"usb_return1_rout", "usb_return2_rout", "usb_return3_rout", "usb_return4_rout"},
        {"usb_send1_rout", "usb_send2_rout", "usb_send3_rout", "usb_send4_rout"},
        {"quillo1_rout", "quillo2_rout", "quillo3_rout", "quillo4_rout"},
    };
    if (kind < 1 || kind > 3 || index < 0 || index > 3)
        return false;
    // Kinds count from 1 and rows from 0: kind 2 with index 3 picks "usb_send4_rout".
    return applyPreset(root, presets[kind - 1][index]);
}
