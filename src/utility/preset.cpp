// The file manager: scene, channel-preset, effect-preset and routing files with their dialogs, the channel copy and
// paste, the effect A/B copy, and the save/load and paste call-outs.
#include "utility/preset.h"

#include "controls/colours.h"
#include "link/OscCom.h"
#include "model/logic.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "surface/channelstrip.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
const char* const scenefile_filter = "*.scn";
const char* const presetfile_filter = "*.chn";
const char* const effectfile_filter = "*.efx";

// The file filter without its "*.": the extension of a kind's files.
const char* extensionOf(const char* filter)
{
    return filter + 2;
}

// A chosen file with the kind's extension: kept as chosen when its extension is the kind's in any case (SHOW1.SCN,
// copied from a system that writes capitals), otherwise given the extension in place of any other.
juce::File withKindExtension(const juce::File& file, const char* extension)
{
    return file.getFileExtension().equalsIgnoreCase(juce::String(".") + extension) ? file
                                                                                   : file.withFileExtension(extension);
}

// The strip captions of the paste call-out.
const char* const channel_txt[numStrips] = {
    "Chn 01", "Chn 02", "Chn 03", "Chn 04", "Chn 05", "Chn 06", "Chn 07", "Chn 08", "Chn 09", "Chn 10", "Chn 11",
    "Chn 12", "Chn 13", "Chn 14", "Chn 15", "Chn 16", "Aux",    "FX 1",   "FX 2",   "FX 3",   "FX 4",   "Bus 1",
    "Bus 2",  "Bus 3",  "Bus 4",  "Bus 5",  "Bus 6",  "FX 1",   "FX 2",   "FX 3",   "FX 4",   "LR",
};

const char* const presetSuffixes[10] = {"chn", "chn", "input", "gate", "eq", "comp", "sends", "output", "chn", "chn"};

bool isBusOrMain(int strip)
{
    return (strip >= stripFirstBus && strip < stripFirstFxsend) || strip == stripMain;
}

int selectedStrip()
{
    const int s = local != nullptr ? local->chan->selidx->getInt() : 0;
    return s >= 0 && s < numStrips ? s : 0;
}

int normalKind(int kind)
{
    return kind >= 2 && kind <= 7 ? kind : 1;
}

// Appends node dumps one after the other into one buffer; `complete` turns false once one did not fit.
struct sTextBuilder
{
    explicit sTextBuilder(int size) : buffer(static_cast<size_t>(size)) {}

    void add(const Cnode* node, int prefix)
    {
        if (node == nullptr || !complete)
            return;
        length = node->getAllParams(buffer.data(), length, prefix, static_cast<int>(buffer.size()), &complete);
    }

    std::vector<char> buffer;
    int length = 0;
    bool complete = true;
};

// The sections kind `kind` saves of strip `s`, in their order; absent sections are skipped.
void addChannelPreset(sTextBuilder& text, int kind, const Cchannel& c)
{
    const int prefix = c.getPathLen();
    switch (normalKind(kind))
    {
        case 2:
            text.add(c.preamp, prefix);
            text.add(c.config->insrc, prefix);
            text.add(c.config->rtnsrc, prefix);
            break;
        case 3:
            text.add(c.gate, prefix);
            break;
        case 4:
            text.add(c.eq, prefix);
            text.add(c.geq, prefix);
            break;
        case 5:
            text.add(c.dyn, prefix);
            break;
        case 6:
            for (int k = 0; k < c.mix->sends; ++k)
                text.add(c.mix->send[k], prefix);
            break;
        case 7:
            text.add(c.mix->on, prefix);
            text.add(c.mix->fader, prefix);
            text.add(c.mix->lr, prefix);
            text.add(c.mix->pan, prefix);
            break;
        default:
            text.add(c.config->name, prefix);
            text.add(c.config->color, prefix);
            text.add(c.preamp, prefix);
            text.add(c.gate, prefix);
            text.add(c.eq, prefix);
            text.add(c.dyn, prefix);
            text.add(c.mix, prefix);
            break;
    }
}

// The routing text: the channels' input sources, the input strips' return sources, the 42 routing outputs.
void addRouting(sTextBuilder& text)
{
    for (int s = 0; s < numInputs; ++s)
        text.add(root->ch[s]->config->insrc, 0);
    for (int s = 0; s < stripFirstBus; ++s)
        text.add(root->ch[s]->config->rtnsrc, 0);
    for (const Coutputs* output : root->outputs)
        text.add(output, 0);
}

// Removes the routing sources from the first line of a copied strip (channels: input and return source; returns:
// the return source) by blanking them, so the text keeps its length and the config line keeps name and colour.
void stripRoutingSources(char* text, int length, int strip)
{
    const int count = strip < numInputs ? 2 : strip < stripFirstBus ? 1 : 0;
    int end = 0;
    while (end < length && text[end] != '\n')
        ++end;
    if (count == 0 || end == 0 || end >= length || text[length - 1] != '\n' || text[end - 1] == ' ')
        return;
    int at = end;
    for (int k = 0; k < count; ++k)
    {
        while (at > 0 && text[at - 1] != ' ')
            --at;
        if (--at <= 0)
            return; // not a config line with its sources
    }
    for (int j = at + 1; j < end; ++j)
        text[j] = ' ';
    text[at] = '\n';
    if (at > 0 && text[at - 1] == ' ')
        text[at - 1] = '\n';
}

bool isControl(char c)
{
    return static_cast<unsigned char>(c) < 32;
}

// Renumbers the copied equaliser bands for the target strip: six copied bands onto a four-band strip land bands 1,
// 3, 4, 6 on 1-4 (bands 2 and 5 name no band), four copied bands onto a six-band strip land on 1, 3, 4, 6. True when
// the target's equaliser is to take its six-band start values first.
bool renumberBands(char* text, int length, int target)
{
    int digits[6];
    int found = 0;
    for (int at = 0; at < length && found < 6;)
    {
        const int line = at + (text[at] == '/' ? 1 : 0);
        if (line + 3 < length && std::memcmp(text + line, "eq/", 3) == 0)
            digits[found++] = line + 3;
        while (at < length && text[at] != '\n')
            ++at;
        ++at;
    }
    if (target < stripFirstBus && found == 6)
    {
        const char fourBand[6] = {'1', 'x', '2', '3', 'x', '4'};
        for (int k = 0; k < 6; ++k)
            text[digits[k]] = fourBand[k];
    }
    else if (isBusOrMain(target) && found == 4)
    {
        const char sixBand[4] = {'1', '3', '4', '6'};
        for (int k = 0; k < 4; ++k)
            text[digits[k]] = sixBand[k];
        return true;
    }
    return false;
}

// How a copied "/mix" line is made to fit the target strip. Its values go by position: on, fader, lr, pan on strips
// 0-26; on, fader, pan on the main LR, which has no lr.
enum class TmixFit
{
    asCopied,
    dropLr,   // from a strip with lr onto one whose third value is its pan
    insertLr, // from a strip whose third value is its pan onto one with lr, which is left unchanged
};

TmixFit mixFit(int source, int target)
{
    if (source < 0 || source >= numStrips || target < 0 || target >= numStrips)
        return TmixFit::asCopied;
    const Cchmix& from = *root->ch[source]->mix;
    const Cchmix& to = *root->ch[target]->mix;
    if (from.lr != nullptr && to.lr == nullptr && to.pan != nullptr)
        return TmixFit::dropLr;
    if (from.lr == nullptr && from.pan != nullptr && to.lr != nullptr)
        return TmixFit::insertLr;
    return TmixFit::asCopied;
}

// Whether a copied line is the "/mix" line itself (not one of its send lines).
bool isMixLine(const char* line, int length)
{
    const int at = length > 0 && line[0] == '/' ? 1 : 0;
    return length >= at + 3 && std::memcmp(line + at, "mix", 3) == 0 && (length == at + 3 || line[at + 3] == ' ');
}

// The end of the word that starts after the blanks at `from`: a run of non-blank characters, or a text in double
// quotes with its quotes. -1 when the line holds no further word (or `from` is -1).
int wordEnd(const char* line, int length, int from)
{
    if (from < 0)
        return -1;
    int at = from;
    while (at < length && line[at] == ' ')
        ++at;
    if (at >= length)
        return -1;
    if (line[at] == '"')
    {
        ++at;
        while (at < length && line[at] != '"')
            ++at;
        return at < length ? at + 1 : length;
    }
    while (at < length && line[at] != ' ')
        ++at;
    return at;
}

// Appends a "/mix" line, without its line end, to `out` fitted to the target: its third value dropped with the blanks
// in front of it, or the reader's "unchanged" value "\" put in front of it, which needs two bytes more than the line.
// A line without a third value stays as it is. Returns the bytes appended.
int appendMixLine(const char* line, int length, TmixFit fit, char* out)
{
    const int second = wordEnd(line, length, wordEnd(line, length, wordEnd(line, length, 0)));
    const int third = wordEnd(line, length, second);
    if (fit == TmixFit::asCopied || third < 0)
    {
        std::memcpy(out, line, static_cast<size_t>(length));
        return length;
    }
    std::memcpy(out, line, static_cast<size_t>(second));
    if (fit == TmixFit::dropLr)
    {
        std::memcpy(out + second, line + third, static_cast<size_t>(length - third));
        return second + length - third;
    }
    out[second] = ' ';
    out[second + 1] = '\\';
    std::memcpy(out + second + 2, line + second, static_cast<size_t>(length - second));
    return length + 2;
}

void requestEffectParameters()
{
    if (osc_comm == nullptr)
        return;
    for (const char* path : {"/fx/1/par", "/fx/2/par", "/fx/3/par", "/fx/4/par"})
        osc_comm->send_node_request(path);
}

// Ends the modal state of the call-out box that holds `popup`; the box then deletes itself and the pop-up
// asynchronously. Nothing when the pop-up has no parent.
void closeCallOut(juce::Component& popup)
{
    if (juce::Component* box = popup.getParentComponent())
        box->exitModalState(0);
}
} // namespace

const char* presetSuffix(int kind)
{
    return kind >= 0 && kind < 10 ? presetSuffixes[kind] : "chn";
}

bool presetHasData(int kind, int strip)
{
    if (root == nullptr || strip < 0 || strip >= numStrips)
        return false;
    const Cchannel& c = *root->ch[strip];
    switch (normalKind(kind))
    {
        case 2:
            return strip < numInputs && c.preamp != nullptr;
        case 3:
            return strip < numInputs && c.gate != nullptr;
        case 4:
            return (strip < stripFirstFxsend || strip == stripMain) && c.eq != nullptr;
        case 5:
            return (strip < numInputs || isBusOrMain(strip)) && c.dyn != nullptr;
        case 6:
            return strip < stripFirstBus && c.mix->sends > 0;
        default:
            return true;
    }
}

juce::String presetDefaultName(int kind, int strip)
{
    juce::String name;
    if (root != nullptr && strip >= 0 && strip < numStrips)
        name = juce::String::fromUTF8(root->ch[strip]->config->name->getStringRef());
    if (name.isEmpty())
        name = defaultStripName(strip);
    // A name from the mixer must not make the proposed file lie in another folder.
    return name.removeCharacters("/") + "_" + presetSuffix(kind);
}

Cpreset::Cpreset() : fileio(std::make_unique<Cfileio>())
{
    buffer.calloc(bufferSize);
    juce::File::getSpecialLocation(juce::File::userHomeDirectory).setAsCurrentWorkingDirectory();
}

Cpreset::~Cpreset() = default;

void Cpreset::linkEffect(int slot, int count, bool dir)
{
    if (count < 2 || slot < 0 || slot >= Croot::numFxUnits)
        return;
    count = juce::jmin(count, static_cast<int>(Cfxunit::numSlots));
    const int h = count / 2;
    Cfxunit* unit = root->fx[slot];
    for (int k = 0; k < h; ++k)
    {
        Cfxpar* from = dir ? unit->par[k + h] : unit->par[k];
        Cfxpar* to = dir ? unit->par[k] : unit->par[k + h];
        // A slot that holds a placeholder (a type change whose values have not arrived) has nothing to copy.
        if (from->isValid())
            to->copy(from);
    }
}

juce::File Cpreset::chooseFileToSave(const juce::String& title, const juce::File& start, const char* extension)
{
    juce::File file =
        fileDialogs().chooseFile(Cfiledialogs::Tchoice::save, title, start, juce::String("*.") + extension);
    if (file == juce::File())
        return {};
    file = withKindExtension(file, extension);
    if (file.existsAsFile())
    {
        osc::LinkDialogs* dialogs = osc_comm != nullptr ? osc_comm->getDialogs() : nullptr;
        const juce::String question =
            TRANS("There's already a file called: FLNM").replace("FLNM", file.getFullPathName()) + "\n\n" +
            TRANS("Are you sure you want to overwrite it?");
        if (dialogs == nullptr || dialogs->ask(osc::Ticon::warning, TRANS("File already exists"), question,
                                               {TRANS("Overwrite"), TRANS("Cancel")}) != 0)
            return {};
        file.getParentDirectory().setAsCurrentWorkingDirectory();
    }
    return file;
}

juce::File Cpreset::chooseFileToOpen(const juce::String& title, const char* extension)
{
    const juce::File file = fileDialogs().chooseFile(
        Cfiledialogs::Tchoice::open, title, juce::File::getCurrentWorkingDirectory(), juce::String("*.") + extension);
    return file == juce::File() ? juce::File() : withKindExtension(file, extension);
}

juce::File Cpreset::chooseSceneKindFile(const juce::String& title, const char* extension)
{
    const juce::File file = chooseFileToOpen(title, extension);
    if (file == juce::File())
        return {};
    if (!file.exists())
    {
        showOpenFailure(true);
        return {};
    }
    if (!file.existsAsFile())
        return {};
    file.getParentDirectory().setAsCurrentWorkingDirectory();
    return file;
}

void Cpreset::writeOrReport(const juce::File& file, const char* text, int length, bool complete)
{
    if (!complete || !fileio->saveFile(file, text, length))
        fileio->showError(false);
}

void Cpreset::showOpenFailure(bool scene)
{
    fileDialogs().showMessage(juce::MessageBoxIconType::WarningIcon,
                              scene ? TRANS("Failed to open scene file...") : TRANS("Failed to open file..."),
                              TRANS("This wasn't a valid file..."), "");
}

void Cpreset::saveScene(juce::String)
{
    const juce::File file = chooseFileToSave(TRANS("Save as scene file..."), juce::File::getCurrentWorkingDirectory(),
                                             extensionOf(scenefile_filter));
    if (file == juce::File())
        return;
    sTextBuilder text(Cfileio::dumpBufferSize);
    text.add(root, 0);
    writeOrReport(file, text.buffer.data(), text.length, text.complete);
}

void Cpreset::loadScene()
{
    const juce::File file = chooseSceneKindFile(TRANS("Please select scene file..."), extensionOf(scenefile_filter));
    if (file == juce::File())
        return;
    if (!fileio->loadSceneFile(file))
        fileio->showError(false);
    // The effect units' parameters follow their types on the mixer: ask for them once the types have been sent.
    juce::Timer::callAfterDelay(500, requestEffectParameters);
}

void Cpreset::savePreset(int kind, const char* title)
{
    const int strip = selectedStrip();
    const juce::File start = juce::File::getCurrentWorkingDirectory().getChildFile(presetDefaultName(kind, strip));
    const juce::File file =
        chooseFileToSave(juce::String::fromUTF8(title != nullptr ? title : ""), start, extensionOf(presetfile_filter));
    if (file == juce::File())
        return;
    if (!presetHasData(kind, strip))
    {
        fileio->showNoDataMessage();
        return;
    }
    sTextBuilder text(Cfileio::dumpBufferSize);
    addChannelPreset(text, kind, *root->ch[strip]);
    writeOrReport(file, text.buffer.data(), text.length, text.complete);
}

void Cpreset::loadPreset(int)
{
    const juce::File file = chooseFileToOpen(TRANS("Please select preset..."), extensionOf(presetfile_filter));
    if (file == juce::File())
        return;
    if (!file.exists())
    {
        showOpenFailure(false);
        return;
    }
    if (!file.existsAsFile())
    {
        fileio->showError(false);
        return;
    }
    const bool loaded = fileio->loadPresetFile(file, root->ch[selectedStrip()]);
    file.getParentDirectory().setAsCurrentWorkingDirectory();
    if (!loaded)
        fileio->showError(false);
}

void Cpreset::saveEffect(int slot, const char*)
{
    if (slot < 0 || slot >= Croot::numFxUnits)
        return;
    const juce::File file = chooseFileToSave(TRANS("Save as effects preset..."),
                                             juce::File::getCurrentWorkingDirectory(), extensionOf(effectfile_filter));
    if (file == juce::File())
        return;
    sTextBuilder text(Cfileio::dumpBufferSize);
    const Cfxunit* unit = root->fx[slot];
    text.add(unit, unit->getPathLen() + 1); // "/fx/N/": "type", "insert" and "par" lines
    writeOrReport(file, text.buffer.data(), text.length, text.complete);
}

void Cpreset::loadEffect(int slot)
{
    if (slot < 0 || slot >= Croot::numFxUnits)
        return;
    const juce::File file =
        chooseSceneKindFile(TRANS("Please select effects preset..."), extensionOf(effectfile_filter));
    if (file == juce::File())
        return;
    if (!fileio->loadPresetFile(file, root->fx[slot]))
        fileio->showError(false);
}

void Cpreset::saveRouting(juce::String)
{
    const juce::File file = chooseFileToSave(TRANS("Save as routing (scene) file..."),
                                             juce::File::getCurrentWorkingDirectory(), extensionOf(scenefile_filter));
    if (file == juce::File())
        return;
    sTextBuilder text(Cfileio::dumpBufferSize);
    addRouting(text);
    writeOrReport(file, text.buffer.data(), text.length, text.complete);
}

void Cpreset::loadRouting()
{
    const juce::File file =
        chooseSceneKindFile(TRANS("Please select routing (scene) file..."), extensionOf(scenefile_filter));
    if (file == juce::File())
        return;
    if (!fileio->loadRoutingFile(file))
        fileio->showError(false);
}

void Cpreset::copy(int)
{
    const int strip = selectedStrip();
    const Cchannel* c = root->ch[strip];
    bool complete = false;
    textLength = c->getAllParams(buffer.get(), 0, c->getPathLen(), bufferSize, &complete);
    if (!complete)
        textLength = 0; // a partial copy would paste some sections silently without the others
    buffer[textLength] = 0;
    copiedStrip = strip;
    stripRoutingSources(buffer.get(), textLength, strip);
}

bool Cpreset::checkLine(const char* line, int)
{
    struct sSection
    {
        const char* name;
        int scope;
    };
    static const sSection sections[] = {{"config", 0}, {"preamp", 1}, {"gate", 2}, {"eq", 3},
                                        {"geq", 3},    {"dyn", 4},    {"mix", 5}};
    if (line == nullptr || local == nullptr)
        return false;
    int length = 0;
    while (line[length] != '/' && line[length] != ' ' && !isControl(line[length]))
        ++length;
    for (const sSection& s : sections)
        if (static_cast<int>(std::strlen(s.name)) == length && std::memcmp(line, s.name, std::strlen(s.name)) == 0)
            return local->chan->pastescope[s.scope]->getInt() != 0;
    return false;
}

void Cpreset::paste()
{
    const int target = selectedStrip();
    const char* copied = buffer.get();
    const TmixFit fit = mixFit(copiedStrip, target);
    // Room for the copy and, for every line, the two bytes a fitted "/mix" line may grow by.
    const int lines = static_cast<int>(std::count(copied, copied + textLength, '\n')) + 1;
    char* text = new char[static_cast<size_t>(textLength) + 1 + (fit == TmixFit::insertLr ? 2 * lines : 0)];
    int length = 0;
    for (int at = 0; at < textLength;)
    {
        if (copied[at] == ' ' || isControl(copied[at]))
        {
            ++at;
            continue;
        }
        int end = at;
        while (end < textLength && copied[end] != '\n')
            ++end;
        if (copied[at] != '#' && checkLine(copied + at + (copied[at] == '/' ? 1 : 0), 0))
        {
            if (isMixLine(copied + at, end - at))
                length += appendMixLine(copied + at, end - at, fit, text + length);
            else
            {
                std::memcpy(text + length, copied + at, static_cast<size_t>(end - at));
                length += end - at;
            }
            text[length++] = '\n';
        }
        at = end;
    }
    if (local->chan->pastescope[3]->getInt() != 0 && renumberBands(text, length, target))
        loadIniteqfile(target, 6);
    root->ch[target]->enqueueUpdateBlock(text, length, Tblocktext::owned, Ttextsource::program);
}

Cpresetselect::sPresetChoice Cpresetselect::saveChoiceForPage(int page)
{
    static const sPresetChoice choices[] = {
        {"Save channel preset", 1, "Save complete channel preset..."},
        {"Save input/src preset", 2, "Save input/source preset..."},
        {"Save gate preset", 3, "Save gate preset..."},
        {"Save EQ preset", 4, "Save EQ preset..."},
        {"Save compressor preset", 5, "Save compressor preset..."},
        {"Save sends preset", 6, "Save sends preset..."},
        {"Save output preset", 7, "Save output preset..."},
    };
    return page >= 2 && page <= 7 ? choices[page - 1] : choices[0];
}

Cpresetselect::Cpresetselect(int m, int p) : mode(m), page(p)
{
    setName("Cpresetselect");
    for (xButton* b : {&first, &second})
    {
        addAndMakeVisible(b);
        b->addListener(this);
    }
    setSize(popupWidth, popupHeight);
}

Cpresetselect::~Cpresetselect()
{
    first.removeListener(this);
    second.removeListener(this);
}

void Cpresetselect::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(palette::darkBack));
}

void Cpresetselect::resized()
{
    first.setBounds(2, 3, getWidth() - 4, 26);
    second.setBounds(2, 35, getWidth() - 4, 26);
    first.setButtonText(mode == 0 ? TRANS("Save as scene") : TRANS("Load scene"));
    second.setButtonText(mode == 0 ? TRANS(saveChoiceForPage(page).text) : TRANS("Load channel preset"));
}

void Cpresetselect::buttonClicked(juce::Button* button)
{
    if (button != &first && button != &second)
        return;
    const bool scene = button == &first;
    const bool save = mode == 0;
    const sPresetChoice choice = saveChoiceForPage(page);
    const int shownPage = page;
    // Dismissed first: the dialog then runs from the file manager, which outlives any call-out.
    closeCallOut(*this);
    juce::MessageManager::callAsync(
        [scene, save, choice, shownPage]
        {
            if (preset == nullptr)
                return;
            if (save && scene)
                preset->saveScene({});
            else if (save)
                preset->savePreset(choice.kind, choice.title);
            else if (scene)
                preset->loadScene();
            else
                preset->loadPreset(shownPage);
        });
}

Cpasteselect::Cpasteselect(int s)
    : source(s), pasteButton(TRANS("Paste"), juce::Colour(palette::accent)),
      selectAllButton(TRANS("Select All"), juce::Colour(palette::accent))
{
    setName("Cpasteselect");
    static const char* const captions[numSections] = {"Config", "Input", "Gate", "EQ", "Comp", "Sends/Out"};
    for (xButton* b : {&pasteButton, &selectAllButton})
    {
        addAndMakeVisible(b);
        b->addListener(this);
    }
    for (int j = 0; j < numSections; ++j)
    {
        auto& toggle = sections[static_cast<size_t>(j)];
        toggle = std::make_unique<tButton>(captions[j], 0);
        addAndMakeVisible(*toggle);
        if (local != nullptr)
            toggle->setParam(local->chan->pastescope[j]);
    }
    setSize(popupWidth, popupHeight);
}

Cpasteselect::~Cpasteselect()
{
    pasteButton.removeListener(this);
    selectAllButton.removeListener(this);
}

juce::String Cpasteselect::fromText() const
{
    return juce::String("FROM: ") + (source >= 0 && source < numStrips ? channel_txt[source] : "");
}

juce::String Cpasteselect::toText() const
{
    return juce::String("TO: ") + channel_txt[selectedStrip()];
}

void Cpasteselect::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(palette::darkTrack));
    g.setColour(juce::Colour(palette::text));
    g.setFont(juce::Font("Arial", 14.0f, juce::Font::bold));
    g.drawText(fromText(), 2, 2, getWidth() - 4, 18, juce::Justification::centred);
    g.drawText(toText(), 2, 20, getWidth() - 4, 18, juce::Justification::centred);
}

void Cpasteselect::resized()
{
    pasteButton.setBounds(2, 40, getWidth() - 4, 26);
    for (int j = 0; j < numSections; ++j)
        sections[static_cast<size_t>(j)]->setBounds(6, 66 + 22 * j, getWidth() - 4, 26);
    selectAllButton.setBounds(2, getHeight() - 24, getWidth() - 4, 22);
}

void Cpasteselect::buttonClicked(juce::Button* button)
{
    if (button == &selectAllButton)
    {
        const bool on = !selectAllButton.getToggleState();
        selectAllButton.setToggleState(on, juce::dontSendNotification);
        for (int j = 0; j < numSections; ++j)
        {
            if (local != nullptr)
                local->chan->pastescope[j]->setInt(on ? 1 : 0);
            sections[static_cast<size_t>(j)]->setToggleState(on, juce::dontSendNotification);
        }
    }
    else if (button == &pasteButton)
    {
        if (preset != nullptr)
            preset->paste();
        closeCallOut(*this);
    }
}
