// The effect catalogue and the effect units: the catalogue checked against its own tables (type order, flags,
// counts, parameter names, enumeration texts, the rows that recur), every row's text read back to its position, the
// type change offline and online, the ids, the inert slots, a golden dump of every algorithm's rows, and slot laws
// read while another thread changes the type.
#include "model/pfactory_fx.h"

#include "model/pfactory_strip.h"
#include "record_sink.h"
#include "schema_dump.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <osc/OscOutboundPacketStream.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using corvel::test::RecordingSink;

// The first half compares the catalogue with expectations typed out here, keyed by short name or
// "ALG:Name", so that neither side is derived from the other. The second half drives Cfxunit
// objects in a small tree: setting a unit's type value selects a catalogue row through getAlgNum
// and redefines all 64 slots from it. Whether the slots then load defaults or wait at 0 depends on
// a global online query, which ScopedOnline sets and clears. Type values and catalogue rows are
// different numbers, and typeValueOf and rowOf keep them apart.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Gives the text a page or a file would show for the current position.
std::string textOf(const Cparam& p)
{
    char buffer[512] = {};
    p.getString(buffer);
    return buffer;
}

// A tree "/" -> "fx" -> units 1-4, with paths built.
struct FxTree
{
    Cnode root{"/", ntRoot, 0};
    Cfxunit* unit[4] = {};

    // Unit s is named s + 1, so unit[2] is /fx/3. The paths are built last, once every node is in
    // place, because lookups and path checks rely on them.
    FxTree()
    {
        Cnode* fx = root.addNode(new Cnode("fx", ntGroup, 0));
        for (int s = 0; s < 4; ++s)
            unit[s] = fx->addNode(new Cfxunit(s));
        root.createPath();
    }
};

// Installs an online state for the effect units for its lifetime.
class ScopedOnline
{
public:
    // The seam takes a plain function pointer, so the answer is chosen between two static
    // functions instead of being captured. The destructor clears the query and does not bring back
    // an earlier one, so these objects must not be nested.
    explicit ScopedOnline(bool online) { setFxOnlineQuery(online ? &yes : &no); }
    ~ScopedOnline() { setFxOnlineQuery(nullptr); }

private:
    static bool yes() { return true; }
    static bool no() { return false; }
};

// Gives the value to store in a unit's type parameter, or -1 for an unknown name. "DLY" is type
// value 10 here but row 20 in rowOf.
int typeValueOf(const char* name)
{
    for (int v = 0; v < Cfxdsp::numAlgorithms; ++v)
        if (std::strcmp(fxtype_txt[v], name) == 0)
            return v;
    return -1;
}

// Gives the catalogue row that numParams, getParam and the like expect, or -1. Those accessors
// answer -1 with no parameters, so a misspelt name finds nothing instead of reading outside a
// table.
int rowOf(const std::string& name)
{
    for (int r = 0; r < Cfxdsp::numAlgorithms; ++r)
        if (name == fxdsp.algShortName(r))
            return r;
    return -1;
}

// ---- The catalogue ----------------------------------------------------------------------------------------------

// The algorithms in the mixer's type order: short name, catalogue row, group, insert, dual, parameter count.
struct TypeRow
{
    // The index in typeTable is the type value and row is the catalogue's own index: "AMBI" has
    // type value 1 and row 5.
    const char* name;
    // The insert and dual fields are 0 or 1, the same integers isInsert and isDual return.
    int row, group, insert, dual, count;
};

const TypeRow typeTable[61] = {
    {"HALL", 0, 1, 0, 0, 12},   {"AMBI", 5, 1, 0, 0, 10},   {"RPLT", 3, 1, 0, 0, 16},    {"ROOM", 2, 1, 0, 0, 16},
    {"CHAM", 1, 1, 0, 0, 16},   {"PLAT", 4, 1, 0, 0, 12},   {"VREV", 9, 2, 0, 0, 10},    {"VRM", 8, 2, 0, 0, 13},
    {"GATE", 6, 1, 0, 0, 10},   {"RVRS", 7, 1, 0, 0, 9},    {"DLY", 20, 7, 0, 0, 12},    {"3TAP", 21, 7, 0, 0, 15},
    {"4TAP", 22, 7, 0, 0, 15},  {"CRS", 10, 3, 0, 0, 11},   {"FLNG", 11, 3, 0, 0, 12},   {"PHAS", 27, 3, 1, 0, 12},
    {"DIMC", 58, 3, 0, 0, 7},   {"FILT", 41, 10, 1, 0, 14}, {"ROTA", 28, 3, 0, 0, 8},    {"PAN", 40, 10, 1, 0, 9},
    {"SUB", 57, 10, 1, 1, 10},  {"D/RV", 16, 5, 0, 0, 12},  {"CR/R", 14, 5, 0, 0, 12},   {"FL/R", 15, 5, 0, 0, 12},
    {"D/CR", 17, 5, 0, 0, 12},  {"D/FL", 18, 5, 0, 0, 12},  {"MODD", 19, 6, 0, 0, 13},   {"GEQ2", 24, 8, 1, 1, 64},
    {"GEQ", 23, 8, 1, 0, 32},   {"TEQ2", 26, 8, 1, 1, 64},  {"TEQ", 25, 8, 1, 0, 32},    {"DES2", 43, 10, 1, 0, 6},
    {"DES", 42, 10, 1, 0, 6},   {"P1A", 44, 11, 1, 0, 11},  {"P1A2", 45, 11, 1, 1, 22},  {"PQ5", 46, 11, 1, 0, 9},
    {"PQ5S", 47, 11, 1, 1, 18}, {"WAVD", 29, 9, 1, 1, 6},   {"LIM", 30, 9, 1, 0, 8},     {"KWB", 59, 9, 0, 0, 29},
    {"KWB2", 60, 9, 0, 1, 58},  {"HLD", 48, 12, 1, 0, 7},   {"HLD1M", 49, 12, 1, 0, 13}, {"HLD2", 50, 12, 1, 1, 14},
    {"DNM", 51, 12, 1, 0, 5},   {"DNM2", 52, 12, 1, 1, 10}, {"PRN", 53, 12, 1, 0, 6},    {"PRN2", 54, 12, 1, 1, 12},
    {"ENH2", 32, 10, 1, 1, 16}, {"ENH", 31, 10, 1, 0, 9},   {"EXC2", 34, 10, 1, 1, 14},  {"EXC", 33, 10, 1, 0, 7},
    {"IMG", 39, 10, 1, 0, 7},   {"MRL", 56, 10, 1, 0, 8},   {"SBR", 55, 10, 1, 1, 8},    {"AMP2", 36, 10, 1, 1, 18},
    {"AMP", 35, 10, 1, 0, 9},   {"DRV2", 38, 10, 1, 1, 20}, {"DRV", 37, 10, 1, 0, 10},   {"PIT2", 13, 4, 0, 0, 12},
    {"PIT", 12, 4, 0, 0, 6},
};

// Walks the type values in order and follows each through getAlgNum to its row, so a swap in
// either order shows up as a wrong name.
TEST(FxCatalogue, TypeOrderRowsAndFlags)
{
    // The count does not depend on the argument, not even on a negative one.
    EXPECT_EQ(fxdsp.algCount(0), 61);
    EXPECT_EQ(fxdsp.algCount(-7), 61);

    std::set<int> rows;
    int total = 0;
    for (int v = 0; v < 61; ++v)
    {
        const TypeRow& t = typeTable[v];
        SCOPED_TRACE(t.name);
        const int row = fxdsp.getAlgNum(v);
        rows.insert(row);
        EXPECT_EQ(row, t.row);
        EXPECT_STREQ(fxtype_txt[v], t.name);
        EXPECT_STREQ(fxdsp.algShortName(row), t.name);
        EXPECT_EQ(fxdsp.getAlgType(row), t.group);
        EXPECT_EQ(fxdsp.isInsert(row), t.insert);
        EXPECT_EQ(fxdsp.isDual(row), t.dual);
        EXPECT_EQ(fxdsp.numParams(row), t.count);
        total += fxdsp.numParams(row);
    }
    // With 61 different rows, a lowest of 0 and a highest of 60, no row is skipped or reached by
    // two type values.
    EXPECT_EQ(rows.size(), 61u); // a permutation of 0-60
    EXPECT_EQ(*rows.begin(), 0);
    EXPECT_EQ(*rows.rbegin(), 60);
    // The sum of all counts guards the catalogue's total length.
    EXPECT_EQ(total, 898);

    // The accessors stay inside the tables for any argument.
    EXPECT_EQ(fxdsp.numParams(-1), 0);
    EXPECT_EQ(fxdsp.numParams(61), 0);
    // Type values run from 0 to 60, so 61 is the first one past the end and gives -1.
    EXPECT_EQ(fxdsp.getAlgNum(61), -1);
    EXPECT_EQ(fxdsp.getAlgNum(-1), -1);
    // HALL has 12 parameters with indices 0 to 11. One past the end gives an empty text and not
    // null, so callers can print it.
    EXPECT_STREQ(fxdsp.getParamName(0, 12), "");
    EXPECT_STREQ(fxdsp.getParamName(0, 11), "ModSpeed");
    EXPECT_STREQ(fxdsp.getParamName(-1, 0), "");
    EXPECT_STREQ(fxdsp.algShortName(99), "");
    // KWB shows the two numberings at once: type value 39, row 59.
    EXPECT_EQ(fxdsp.getAlgNum(39), 59);
    EXPECT_STREQ(fxtype_txt[39], "KWB");
}

// The parameter names of every algorithm, by short name. The dual forms of the families below are the names of the
// stereo form with "A" appended, then with "B" appended.
const std::map<std::string, std::string> nameTable = {
    {"HALL", "PreDelay Decay Size Damping Diffusion Level LoCut HiCut BassMult Spread Shape ModSpeed"},
    {"CHAM", "PreDelay Decay Size Damping Diffusion Level LoCut HiCut BassMult Spread Shape Spin ERLeft ERRight "
             "ERLvlL ERLvlR"},
    {"ROOM", "PreDelay Decay Size Damping Diffusion Level LoCut HiCut BassMult Spread Shape Spin EcLeft EcRight "
             "EcFbL EcFbR"},
    {"RPLT", "PreDelay Decay Size Damping Diffusion Level LoCut HiCut BassMult Spread Attack Spin EcLeft EcRight "
             "EcFbL EcFbR"},
    {"PLAT", "PreDelay Decay Size Damping Diffusion Level LoCut HiCut BassMult Xover ModDepth ModSpeed"},
    {"AMBI", "PreDelay Decay Size Damping Diffusion Level LoCut HiCut Mod TailGain"},
    {"GATE", "PreDelay Decay Attack Density Spread Level LoCut HiSvFreq HiSvGain Diffusion"},
    {"RVRS", "PreDelay Decay Rise Diffusion Spread Level LoCut HiSvFreq HiSvGain"},
    {"VRM", "RevDelay Decay Size Density ERLevel Level LoMult HiMult LoCut HiCut ERLeft ERRight Freeze"},
    {"VREV", "PreDelay Decay Mod Vintage Output Level LoCut HiCut LoMult HiMult"},
    {"CRS", "Speed WidthL WidthR DelayL DelayR Mix LoCut HiCut Phase Wave Spread"},
    {"FLNG", "Speed WidthL WidthR DelayL DelayR Mix LoCut HiCut Phase FeedLC FeedHC Feed"},
    {"PIT", "Semi Cent Delay LoCut HiCut Mix"},
    {"PIT2", "Semi1 Cent1 Delay1 Gain1 Pan1 Mix Semi2 Cent2 Delay2 Gain2 Pan2 HiCut"},
    {"CR/R", "Speed Depth Delay Phase Wave Balance PreDelay Decay Size Damp LoCut Mix"},
    {"FL/R", "Speed Depth Delay Phase Feed Balance PreDelay Decay Size Damp LoCut Mix"},
    {"D/RV", "Time Pattern FeedHC Feedback X-Feed Balance PreDelay Decay Size Damp LoCut Mix"},
    {"D/CR", "Time Pattern FeedHC Feedback X-Feed Balance Speed Depth Delay Phase Wave Mix"},
    {"D/FL", "Time Pattern FeedHC Feedback X-Feed Balance Speed Depth Delay Phase Feed Mix"},
    {"MODD", "Time Factor Feedback FeedLC FeedHC Depth Speed Serial Rtype Decay Damp Balance Mix"},
    {"DLY", "Mix Time Mode FactorL FactorR Offset LC HC FeedLC FeedL FeedR FeedHC"},
    {"3TAP", "Time GainT PanT Feedback LC HC FactorA GainA PanA FactorB GainB PanB X-Feed Mono Dry"},
    {"4TAP", "Time Gain Feedback LC HC Spread FactorA GainA FactorB GainB FactorC GainC X-Feed Mono Dry"},
    {"PHAS", "Speed Depth Reso Base Stages Mix Wave Phase EnvMod Attack Hold Release"},
    {"ROTA", "LoSpeed HiSpeed Accel Distance Balance Mix Stop Fast"},
    {"WAVD", "AttackA SustainA OutGainA AttackB SustainB OutGainB"},
    {"LIM", "InGain OutGain Squeeze Knee Attack Release STLink AutoGain"},
    {"ENH", "OutGain Spread BassGain BassFreq MidGain MidQ HiGain HiFreq Solo"},
    {"ENH2", "OutGainA BassGainA BassFreqA MidGainA MidQA HiGainA HiFreqA SoloA OutGainB BassGainB BassFreqB "
             "MidGainB MidQB HiGainB HiFreqB SoloB"},
    {"EXC", "Tune Peak ZeroFill Timbre Harmonics Mix Solo"},
    {"EXC2", "TuneA PeakA ZeroFillA TimbreA HarmoncsA MixA SoloA TuneB PeakB ZeroFillB TimbreB HarmoncsB MixB SoloB"},
    {"AMP", "PreAmp Buzz Punch Crunch Drive Level Low High Cabinet"},
    {"DRV", "Drive Even Odd Gain LoCut HiCut LoGain LoFreq HiGain HiFreq"},
    {"IMG", "Balance MonoPan StereoPan ShvGain ShvFreq ShvQ OutGain"},
    {"PAN", "Speed Phase Wave Depth EnvSpd EnvDepth Attack Hold Release"},
    {"FILT", "Speed Depth Reso Base Mode Mix Wave Phase EnvMod Attack Release Drive 4-Pole SideChain"},
    {"DES", "Low High LowS HighS Male MS"},
    {"DES2", "LowA HighA LowB HighB MaleA MaleB"},
    {"P1A", "On Gain LoBoost LoFreq LoAtten HiWidth HiBoost HiFreq HiAtten HiAttenF Transf"},
    {"PQ5", "On Gain LoFreq LoBoost MidFreq MidCut HiFreq HiBoost Transf"},
    {"HLD", "On InGain Thresh Time DCBias OutGain Balance"},
    {"HLD1M", "On InGainM ThreshM TimeM DCBiasM OutGainM BalanceM InGainS ThreshS TimeS DCBiasS OutGainS BalanceS"},
    {"DNM", "On Gain PeakRed Mode OutGain"},
    {"PRN", "On InGain OutGain Attack Release Ratio"},
    {"SBR", "OnA LoContA ProcessA GainA OnB LoContB ProcessB GainB"},
    {"MRL", "On InMode OutMode StSpread LMFSpread Balance CntrDist Gain"},
    {"SUB", "OnA RangeA DryA Oct1A Oct2A OnB RangeB DryB Oct1B Oct2B"},
    {"DIMC", "On Mode Dry Sw1 Sw2 Sw3 Sw4"},
    {"KWB", "On SoloBd Mix Attack Release AutoRel SBC SBCOn XOSpc Slope Ratio Thresh Gain Thr1 Gain1 Lock1 Thr2 "
            "Gain2 Lock2 Thr3 Gain3 Lock3 Thr4 Gain4 Lock4 Thr5 Gain5 Lock5 MeterSel"},
};

// Lists just the dual forms whose names follow from the single form. ENH2 and EXC2 stand in
// nameTable in full, since EXC2, for one, shortens "Harmonics" to "HarmoncsA".
const std::map<std::string, std::string> dualOf = {{"AMP2", "AMP"}, {"DRV2", "DRV"}, {"P1A2", "P1A"}, {"PQ5S", "PQ5"},
                                                   {"HLD2", "HLD"}, {"DNM2", "DNM"}, {"PRN2", "PRN"}, {"KWB2", "KWB"}};

// Builds the expected names in slot order from one of three sources: the equaliser bands, a single
// form doubled, or the table. An unknown algorithm gives an empty list, which the count check then
// reports.
std::vector<std::string> expectedNames(const std::string& alg)
{
    // There are 31 bands, so with the level GEQ and TEQ have 32 names and the dual forms 64.
    static const char* const bands = "20 25 31.5 40 50 63 80 100 125 160 200 250 315 400 500 630 800 1k 1k25 1k6 2k "
                                     "2k5 3k15 4k 5k 6k3 8k 10k 12k5 16k 20k";
    if (alg == "GEQ" || alg == "TEQ")
        return words(std::string(bands) + " Lvl");
    // The bands of both sides carry the same names without a suffix; just the two levels tell A
    // from B. A lookup by name therefore finds the first side's band.
    if (alg == "GEQ2" || alg == "TEQ2")
        return words(std::string(bands) + " LvlA " + bands + " LvlB");
    auto dual = dualOf.find(alg);
    if (dual != dualOf.end())
    {
        std::vector<std::string> out;
        // The whole A side comes before the B side: P1A2 has OnA at 0 and OnB at 11, for 22 in
        // all.
        for (const char* side : {"A", "B"})
            for (const std::string& n : words(nameTable.at(dual->second)))
                out.push_back(n + side);
        return out;
    }
    auto it = nameTable.find(alg);
    return it != nameTable.end() ? words(it->second) : std::vector<std::string>();
}

TEST(FxCatalogue, ParameterNamesAndCounts)
{
    for (int row = 0; row < 61; ++row)
    {
        const std::string alg = fxdsp.algShortName(row);
        SCOPED_TRACE(alg);
        const std::vector<std::string> names = expectedNames(alg);
        // The count is asserted first because the loop below indexes both sides with the same k.
        ASSERT_EQ(fxdsp.numParams(row), static_cast<int>(names.size()));
        for (size_t k = 0; k < names.size(); ++k)
            EXPECT_EQ(names[k], fxdsp.getParamName(row, static_cast<int>(k))) << "parameter " << k;
    }
}

// Every enumeration of the catalogue: its texts and the parameters ("ALG:Name") that use them. No other row is an
// enumeration.
struct EnumUse
{
    // The texts are separated by spaces and stand in position order, so the third word is the text
    // of position 2.
    const char* texts;
    // The key is "ALG:Name", with the side letter where the parameter has one.
    const char* users;
};

const EnumUse enumTable[] = {
    {"OFF ON", "VRM:Freeze VREV:Vintage 3TAP:X-Feed 3TAP:Mono 3TAP:Dry 4TAP:X-Feed 4TAP:Mono 4TAP:Dry LIM:STLink "
               "LIM:AutoGain ENH:Solo ENH2:SoloA ENH2:SoloB EXC:Solo EXC2:SoloA EXC2:SoloB AMP:Cabinet AMP2:CabinetA "
               "AMP2:CabinetB FILT:SideChain P1A:On P1A:Transf PQ5:On PQ5:Transf P1A2:OnA P1A2:TransfA P1A2:OnB "
               "P1A2:TransfB PQ5S:OnA PQ5S:TransfA PQ5S:OnB PQ5S:TransfB HLD:On HLD1M:On HLD2:OnA HLD2:OnB DNM:On "
               "DNM2:OnA DNM2:OnB PRN:On PRN2:OnA PRN2:OnB SBR:OnA SBR:OnB MRL:On SUB:OnA SUB:OnB DIMC:On DIMC:Dry "
               "DIMC:Sw1 DIMC:Sw2 DIMC:Sw3 DIMC:Sw4 KWB:On KWB:AutoRel KWB:SBCOn KWB2:OnA KWB2:AutoRelA KWB2:SBCOnA "
               "KWB2:OnB KWB2:AutoRelB KWB2:SBCOnB"},
    {"FRONT REAR", "VREV:Output"},
    {"1/4 1/3 3/8 1/2 2/3 3/4 1 1/4X 1/3X 3/8X 1/2X 2/3X 3/4X 1X", "D/RV:Pattern D/CR:Pattern D/FL:Pattern"},
    {"1 1/2 2/3 3/2", "MODD:Factor"},
    {"PAR SER", "MODD:Serial"},
    {"AMB CLUB HALL", "MODD:Rtype"},
    {"ST X M", "DLY:Mode"},
    {"1/4 3/8 1/2 2/3 1 4/3 3/2 2 3",
     "DLY:FactorL DLY:FactorR 3TAP:FactorA 3TAP:FactorB 4TAP:FactorA 4TAP:FactorB 4TAP:FactorC"},
    {"RUN STOP", "ROTA:Stop"},
    {"SLOW FAST", "ROTA:Fast"},
    {"LP HP BP NO", "FILT:Mode"},
    {"TRI SIN SAW SAW- RMP SQU RND", "FILT:Wave"},
    {"2POL 4POL", "FILT:4-Pole"},
    {"FEM MALE", "DES:Male DES2:MaleA DES2:MaleB"},
    {"ST MS", "DES:MS"},
    {"20 30 60 100", "P1A:LoFreq P1A2:LoFreqA P1A2:LoFreqB"},
    {"3k 4k 5k 8k 10k 12k 16k", "P1A:HiFreq P1A2:HiFreqA P1A2:HiFreqB"},
    {"5k 10k 20k", "P1A:HiAttenF P1A2:HiAttenFA P1A2:HiAttenFB"},
    {"200 300 500 700 1000", "PQ5:LoFreq PQ5S:LoFreqA PQ5S:LoFreqB"},
    {"200 300 500 700 1k 1k5 2k 3k 4k 5k 7k", "PQ5:MidFreq PQ5S:MidFreqA PQ5S:MidFreqB"},
    {"1k5 2k 3k 4k 5k", "PQ5:HiFreq PQ5S:HiFreqA PQ5S:HiFreqB"},
    {"COMP LIM", "DNM:Mode DNM2:ModeA DNM2:ModeB"},
    {"4 8 12 20 ALL", "PRN:Ratio PRN2:RatioA PRN2:RatioB"},
    {"ST M/S", "MRL:InMode MRL:OutMode"},
    {"LO MID HI", "SUB:RangeA SUB:RangeB"},
    {"M ST", "DIMC:Mode"},
    {"OFF Bd1 Bd2 Bd3 Bd4 Bd5", "KWB:SoloBd KWB2:SoloBdA KWB2:SoloBdB"},
    {"12 48", "KWB:Slope KWB2:SlopeA KWB2:SlopeB"},
    {"1.1 1.2 1.3 1.5 1.7 2 2.5 3 3.5 4 5 7 10 LIM", "KWB:Ratio KWB2:RatioA KWB2:RatioB"},
    {"GR PEAK SBC", "KWB:MeterSel KWB2:MeterSelA KWB2:MeterSelB"},
};

// Turns the table round into a map from parameter to texts, then walks the whole catalogue. An
// enumeration missing from the table fails as surely as a listed parameter that is numeric.
TEST(FxCatalogue, EnumerationRowsAndTexts)
{
    std::map<std::string, std::vector<std::string>> want;
    for (const EnumUse& e : enumTable)
        for (const std::string& user : words(e.users))
            want[user] = words(e.texts);

    int enumRows = 0;
    for (int row = 0; row < 61; ++row)
        for (int k = 0; k < fxdsp.numParams(row); ++k)
        {
            const sFxparcfg* p = fxdsp.getParam(row, k);
            const std::string key = std::string(fxdsp.algShortName(row)) + ":" + p->name;
            SCOPED_TRACE(key);
            // An empty format marks an enumeration: its text comes from the table, so there is no
            // number to print.
            const bool isEnum = p->format[0] == 0;
            auto it = want.find(key);
            ASSERT_EQ(isEnum, it != want.end());
            if (!isEnum)
            {
                // A numeric row has to leave its text table null, so the two kinds of row can't be
                // mixed up.
                EXPECT_EQ(p->texts, nullptr);
                continue;
            }
            ++enumRows;
            const std::vector<std::string>& texts = it->second;
            // The step count is asserted before the texts are compared, because it says how far
            // p->texts may be read.
            ASSERT_EQ(p->steps, static_cast<int>(texts.size()));
            EXPECT_EQ(p->min, 0.0f);
            // An enumeration covers 0 to count - 1 in steps of one: the 14 delay patterns give min
            // 0, max 13 and 14 steps.
            EXPECT_EQ(p->max, static_cast<float>(texts.size() - 1));
            EXPECT_EQ(p->unit, unitNone);
            for (size_t i = 0; i < texts.size(); ++i)
                EXPECT_EQ(texts[i], p->texts[i]);
        }
    EXPECT_EQ(enumRows, static_cast<int>(want.size())); // every listed parameter exists
}

// A row as the tables give it: range, steps, format, unit (and a default where one is given).
struct GivenRow
{
    // One row can stand for several algorithms: the names are separated by spaces and each is
    // checked by itself.
    const char* algs;
    const char* name;
    // For a positive step count the spacing is (max - min) / (steps - 1). Mix runs from 0 to 100
    // in 51 positions, so one step is 2 percent; Level runs from -12 to 12 in 49, so one step is
    // 0.5 dB.
    float min, max;
    // A negative count marks a logarithmic row with that many positions. Speed from 0.05 to 5 with
    // -101 grows by about 4.7 percent per position, so the first step is just 0.0024 Hz.
    int steps;
    const char* format;
    Tunit unit;
};

const GivenRow givenRows[] = {
    // Rows that recur across the catalogue. The speeds show three decimals instead of two, so that their lowest
    // positions, less than 0.005 Hz apart, survive a file.
    {"CRS FLNG PIT PIT2 CR/R FL/R D/RV D/CR D/FL MODD DLY PHAS ROTA FILT EXC KWB", "Mix", 0, 100, 51, "%.0f",
     unitPercent},
    {"CRS FLNG CR/R FL/R D/CR D/FL PHAS PAN FILT", "Phase", 0, 180, 37, "%.0f", unitNone},
    {"D/RV D/CR D/FL MODD DLY 3TAP 4TAP", "Time", 1, 3000, 3000, "%.0f", unitMs},
    {"D/RV D/CR D/FL MODD 3TAP 4TAP", "Feedback", 0, 100, 51, "%.1f", unitPercent},
    {"HALL CHAM ROOM RPLT PLAT AMBI GATE RVRS CR/R FL/R D/RV", "PreDelay", 0, 200, 101, "%.0f", unitMs},
    {"VREV", "PreDelay", 0, 120, 61, "%.0f", unitMs},
    {"HALL CHAM ROOM RPLT PLAT AMBI GATE RVRS VRM VREV CRS FLNG PIT CR/R FL/R D/RV", "LoCut", 10, 500, -51, "%.0f",
     unitHz},
    {"DRV", "LoCut", 20, 200, -51, "%.0f", unitHz},
    {"HALL CHAM ROOM RPLT PLAT AMBI", "Damping", 1000, 20000, -25, "%.1kf", unitHz},
    {"HALL CHAM ROOM RPLT PLAT AMBI GATE RVRS VRM VREV", "Level", -12, 12, 49, "%.1f", unitDb},
    {"CRS FLNG PHAS PAN", "Speed", 0.05f, 5, -101, "%.3f", unitHz},
    {"CR/R FL/R D/CR D/FL", "Speed", 0.05f, 4, -101, "%.3f", unitHz},
    {"MODD", "Speed", 0.05f, 10, -101, "%.3f", unitHz},
    {"FILT", "Speed", 0.05f, 20, -151, "%.3f", unitHz},
    {"KWB", "Lock1", 0, 1, 2, "%.0f", unitNone},
    {"KWB", "Lock5", 0, 1, 2, "%.0f", unitNone},
    {"KWB2", "Lock3A", 0, 1, 2, "%.0f", unitNone},
    {"KWB2", "Lock5B", 0, 1, 2, "%.0f", unitNone},
    {"GEQ TEQ", "Lvl", -15, 15, 61, "%.1f", unitDb},
    {"GEQ2 TEQ2", "LvlB", -15, 15, 61, "%.1f", unitDb},
    {"GEQ GEQ2 TEQ TEQ2", "1k25", -15, 15, 61, "%.1f", unitDb},
    // Ranges and steps the effect panels fix.
    {"KWB", "Attack", 0, 19, 20, "%.0f", unitMs},
    {"KWB", "Release", 20, 3000, -51, "%.0f", unitMs},
    {"KWB", "SBC", 1, 10, 10, "%.0f", unitNone},
    {"KWB", "XOSpc", -50, 50, 101, "%+.0f", unitNone},
    {"KWB", "Thresh", -40, 0, 81, "%.1f", unitDb},
    {"KWB", "Gain4", -10, 10, 41, "%.1f", unitDb},
    {"KWB2", "Gain4B", -10, 10, 41, "%.1f", unitDb},
    {"KWB", "Thr2", -10, 10, 41, "%.1f", unitDb},
    {"PRN", "InGain", -48, 0, 97, "%.1f", unitDb},
    {"PRN2", "OutGainB", -48, 0, 97, "%.1f", unitDb},
    {"PRN", "Attack", 1, 7, 7, "%.0f", unitNone},
    {"HLD", "Time", 1, 6, 6, "%.0f", unitNone},
    {"HLD1M", "TimeS", 1, 6, 6, "%.0f", unitNone},
    {"HLD2", "TimeB", 1, 6, 6, "%.0f", unitNone},
    {"P1A", "Gain", -12, 12, 49, "%.1f", unitDb},
    {"P1A", "LoBoost", 0, 10, 101, "%.1f", unitNone},
    {"DES", "HighS", 0, 50, 51, "%.0f", unitNone},
    {"DES2", "LowB", 0, 50, 51, "%.0f", unitNone},
    {"LIM", "InGain", 0, 18, 37, "%.1f", unitDb},
    {"LIM", "OutGain", -18, 0, 37, "%.1f", unitDb},
    {"LIM", "Squeeze", 0, 100, 51, "%.0f", unitPercent},
    {"LIM", "Attack", 0.05f, 1, -21, "%.2f", unitMs},
    {"LIM", "Release", 20, 2000, -51, "%.0f", unitMs},
    {"SBR", "LoContA", 0, 10, 51, "%.1f", unitNone},
    {"SBR", "GainB", -12, 12, 49, "%.1f", unitDb},
    {"MRL", "CntrDist", -50, 50, 101, "%+.0f", unitNone},
    {"MRL", "Gain", -12, 12, 49, "%.1f", unitDb},
    {"ROTA", "LoSpeed", 0.1f, 4, -41, "%.2f", unitHz},
};

// Returns the first parameter of that name, or null when the algorithm or the name is unknown. For
// a band of a dual equaliser that means the first side.
const sFxparcfg* findRow(const std::string& alg, const std::string& name)
{
    const int row = rowOf(alg);
    for (int k = 0; k < fxdsp.numParams(row); ++k)
        if (name == fxdsp.getParamName(row, k))
            return fxdsp.getParam(row, k);
    return nullptr;
}

TEST(FxCatalogue, RecurringAndFixedRows)
{
    // Counts the exact names over the whole catalogue. The 16 and 9 equal the number of algorithms
    // listed for Mix and Phase in givenRows, so a further row of either name can't escape the
    // comparison below.
    int mixRows = 0, phaseRows = 0;
    for (int row = 0; row < 61; ++row)
        for (int k = 0; k < fxdsp.numParams(row); ++k)
        {
            // The comparison adds 1 or 0; names with a side letter, such as "MixA", are not
            // counted.
            mixRows += std::strcmp(fxdsp.getParamName(row, k), "Mix") == 0;
            phaseRows += std::strcmp(fxdsp.getParamName(row, k), "Phase") == 0;
        }
    EXPECT_EQ(mixRows, 16);
    EXPECT_EQ(phaseRows, 9);

    for (const GivenRow& g : givenRows)
        for (const std::string& alg : words(g.algs))
        {
            SCOPED_TRACE(alg + ":" + g.name);
            const sFxparcfg* p = findRow(alg, g.name);
            ASSERT_NE(p, nullptr);
            // Exact float comparison is fine here, since both sides are stored constants and
            // nothing is computed.
            EXPECT_EQ(p->min, g.min);
            EXPECT_EQ(p->max, g.max);
            EXPECT_EQ(p->steps, g.steps);
            EXPECT_STREQ(p->format, g.format);
            EXPECT_EQ(p->unit, g.unit);
        }

    // Every band of the graphic equalisers is the same row with default 0 dB.
    for (const char* alg : {"GEQ", "GEQ2", "TEQ", "TEQ2"})
        for (int k = 0; k < fxdsp.numParams(rowOf(alg)); ++k)
        {
            // This loop takes in the level rows too. With 61 positions from -15 to 15, the default
            // of 0 dB is position 30.
            const sFxparcfg* p = fxdsp.getParam(rowOf(alg), k);
            EXPECT_TRUE(p->min == -15 && p->max == 15 && p->steps == 61 && p->unit == unitDb && p->def == 0)
                << alg << " " << k;
        }
}

// The two algorithms whose rows are given in full, defaults included.
struct FullRow
{
    // The fields keep the order of GivenRow, followed by the default as a value in the row's unit
    // and not as a position.
    float min, max;
    int steps;
    const char* format;
    Tunit unit;
    float def;
};

TEST(FxCatalogue, HallAndStereoDelayRowsInFull)
{
    // The rows stand in slot order, the order of HALL's names in nameTable. The second is Decay:
    // 0.2 * 25^(32/50) is about 1.57, so the default falls on position 32 of its 51.
    const FullRow hall[12] = {
        {0, 200, 101, "%.0f", unitMs, 20},       {0.2f, 5, -51, "%.2f", unitS, 1.57f},
        {2, 100, 50, "%.0f", unitNone, 60},      {1000, 20000, -25, "%.1kf", unitHz, 5740},
        {1, 30, 30, "%.0f", unitNone, 25},       {-12, 12, 49, "%.1f", unitDb, 0},
        {10, 500, -51, "%.0f", unitHz, 83},      {200, 20000, -51, "%.0kf", unitHz, 7200},
        {0.5f, 2, -51, "%.2f", unitNone, 0.95f}, {0, 50, 51, "%.0f", unitNone, 25},
        {0, 250, 51, "%.0f", unitNone, 50},      {0, 100, 21, "%.0f", unitNone, 30},
    };
    // The defaults of the enumerations are positions: Mode 1 is "X", and FactorL and FactorR 4 are
    // "1".
    const FullRow dly[12] = {
        {0, 100, 51, "%.0f", unitPercent, 100},
        {1, 3000, 3000, "%.0f", unitMs, 223},
        {0, 2, 3, "", unitNone, 1},
        {0, 8, 9, "", unitNone, 4},
        {0, 8, 9, "", unitNone, 4},
        {-100, 100, 201, "%.0f", unitMs, 13},
        {10, 500, -51, "%.0f", unitHz, 10},
        {200, 20000, -51, "%.0kf", unitHz, 20000},
        {10, 500, -51, "%.0f", unitHz, 97},
        {0, 100, 51, "%.0f", unitPercent, 30},
        {0, 100, 51, "%.0f", unitPercent, 30},
        {200, 20000, -51, "%.0kf", unitHz, 20000},
    };
    // Both arrays decay to pointers in the pair and lose their length, so the 12 in the inner loop
    // must match their size.
    for (const auto& [alg, rows] : {std::pair<const char*, const FullRow*>{"HALL", hall}, {"DLY", dly}})
        for (int k = 0; k < 12; ++k)
        {
            SCOPED_TRACE(std::string(alg) + " " + std::to_string(k));
            const sFxparcfg* p = fxdsp.getParam(rowOf(alg), k);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->min, rows[k].min);
            EXPECT_EQ(p->max, rows[k].max);
            EXPECT_EQ(p->steps, rows[k].steps);
            EXPECT_STREQ(p->format, rows[k].format);
            EXPECT_EQ(p->unit, rows[k].unit);
            EXPECT_EQ(p->def, rows[k].def);
        }
}

// Every row is a well-formed law whose default lies inside its range, and every position's text reads back to that
// position, except where two positions show one text: the high cuts show "1k0", "1k2" and "1k3" at positions 18, 20
// and 21 as at the position below, so a typed text gives that neighbour (the file writer adds a digit for them).
TEST(FxCatalogue, EveryRowIsSoundAndReadsBack)
{
    // Recognises the high cuts by range, steps and format instead of by name, so that each row of
    // this shape is treated alike.
    const auto sharesTextWithTheOneBelow = [](const sFxparcfg& p, int pos)
    {
        const bool highCut = p.min == 200 && p.max == 20000 && p.steps == -51 && std::strcmp(p.format, "%.0kf") == 0;
        return highCut && (pos == 18 || pos == 20 || pos == 21);
    };
    int highCutRows = 0;
    // One parameter serves every row in turn; defineParam gives it each row's law.
    Cparam scratch("x", 0, 0, 0);
    for (int row = 0; row < 61; ++row)
        for (int k = 0; k < fxdsp.numParams(row); ++k)
        {
            const std::string alg = fxdsp.algShortName(row);
            const sFxparcfg& p = *fxdsp.getParam(row, k);
            SCOPED_TRACE(alg + ":" + p.name);
            ASSERT_NE(p.format, nullptr);
            // Neither zero positions nor an empty range would make a usable law, so both are ruled
            // out before the row is applied.
            ASSERT_NE(p.steps, 0);
            EXPECT_LT(p.min, p.max);
            EXPECT_GE(p.def, p.min);
            EXPECT_LE(p.def, p.max);
            if (p.steps < 0)
            {
                // A logarithmic law works with ratios to its lower end, which therefore can't be 0
                // or negative.
                EXPECT_GT(p.min, 0.0f);
            }

            fxdsp.defineParam(row, k, &scratch);
            // The sign marks just the kind of law; the parameter itself reports the plain number
            // of positions.
            EXPECT_EQ(scratch.getNumSteps(), p.steps < 0 ? -p.steps : p.steps);
            EXPECT_EQ(scratch.getUnit(), p.unit);
            highCutRows += sharesTextWithTheOneBelow(p, 18) ? 1 : 0;
            // getMax() is the last position and not the count, so 51 steps run from 0 to 50.
            for (int pos = 0; pos <= scratch.getMax(); ++pos)
            {
                scratch.setInt(pos);
                const std::string text = textOf(scratch);
                const bool parsed = scratch.setString(text.c_str());
                // Where two positions share a text the lower one wins, so position 18 is expected
                // to come back as 17.
                const int want = sharesTextWithTheOneBelow(p, pos) ? pos - 1 : pos;
                if (!parsed || scratch.getInt() != want)
                {
                    ADD_FAILURE() << "position " << pos << " writes \"" << text << "\", which reads back as position "
                                  << scratch.getInt() << " (\"" << textOf(scratch) << "\"), not " << want;
                    // One report per row is enough: a faulty law would otherwise fail at many
                    // positions in turn.
                    break;
                }
            }
        }
    // Pins how many rows the exception covers, so that it can't spread to another row, or stop
    // matching, unnoticed.
    EXPECT_EQ(highCutRows, 21) << "the high cuts of the reverbs, delays, CRS, FLNG, PIT and MODD read alike";
}

// ---- The effect units -----------------------------------------------------------------------------------------

TEST(FxUnit, NamesIdsAndStartState)
{
    // Uses the third unit, so that the zero-based ids (2) and the one-based paths (3) can't be
    // confused.
    FxTree t;
    Cfxunit* u = t.unit[2];
    EXPECT_STREQ(u->getPath(), "/fx/3");
    EXPECT_EQ(u->getType(), ntFxunit);
    EXPECT_EQ(u->getId(), 2);
    EXPECT_STREQ(u->type->getPath(), "/fx/3/type");
    // The type's id is 100 plus the unit's index, which sets it apart from the insert's id, the
    // plain index.
    EXPECT_EQ(u->type->getId(), 102);
    EXPECT_STREQ(u->insert->getPath(), "/fx/3/insert");
    EXPECT_EQ(u->insert->getId(), 2);
    EXPECT_STREQ(u->parNode->getPath(), "/fx/3/par");
    EXPECT_EQ(u->parNode->getType(), ntFxparams);
    EXPECT_STREQ(u->par[0]->getPath(), "/fx/3/par/01");
    EXPECT_EQ(u->par[0]->getId(), 2);
    // A slot's id packs both numbers as unit + 256 * slot: 2 + 256 * 1 = 258.
    EXPECT_EQ(u->par[1]->getId(), 258);
    EXPECT_STREQ(u->par[63]->getPath(), "/fx/3/par/64");
    EXPECT_EQ(u->par[63]->getId(), 2 + 256 * 63);
    EXPECT_EQ(t.root.locateChild("fx/3/par/02"), u->par[1]);

    // The type lists the algorithms in the mixer's order, starting on HALL; the slots start as integers 0 to 0.
    EXPECT_STREQ(u->type->getStringRef(), "HALL");
    EXPECT_TRUE(u->type->setString("KWB"));
    EXPECT_EQ(u->type->getInt(), 39);
    // The type parameter holds type value 39, while algorithm() returns the catalogue row it maps
    // to, 59.
    EXPECT_EQ(u->algorithm(), 59);
    // The dump is taken from the first unit, because the third one has just changed its type.
    EXPECT_TRUE(corvel::test::matchesGolden(*t.unit[0], "fx_unit"));
}

TEST(FxUnit, ChangeRecordsOfTheUnitAndItsSlots)
{
    FxTree t;
    RecordingSink sink;
    Cfxunit* u = t.unit[2];
    u->insert->setInt(1);
    // The slot already stands at 0, yet this posts: the first write to a slot that holds no valid
    // value counts as a change.
    u->par[4]->setInt(0);
    std::vector<sMSG> got = sink.take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(corvel::test::sameRecord(got[0], corvel::test::makeRecord('N', ntFxunit, 2, u->insert)));
    // The record carries the unit's index, 2, and not the slot's own id, which would be 2 + 256 *
    // 4 = 1026. The pointer tells which slot it was.
    EXPECT_TRUE(corvel::test::sameRecord(got[1], corvel::test::makeRecord('N', ntFxparams, 2, u->par[4])));
}

// No online query is installed here, so the type change behaves as offline and loads the
// catalogue's defaults.
TEST(FxUnit, OfflineTypeChangeDefinesTheSlotsAndLoadsDefaults)
{
    FxTree t;
    RecordingSink sink;

    Cfxunit* u = t.unit[0];
    // GEQ2 fills all 64 slots, so this case leaves no inert ones.
    u->type->setInt(typeValueOf("GEQ2"));
    EXPECT_EQ(u->algorithm(), 24);
    for (int k = 0; k < 64; ++k)
    {
        float lo = 0, hi = 0;
        u->par[k]->getFloatRange(lo, hi);
        EXPECT_EQ(u->par[k]->lawType(), ntLin) << k;
        EXPECT_EQ(u->par[k]->getNumSteps(), 61) << k;
        EXPECT_EQ(lo, -15.0f);
        EXPECT_EQ(hi, 15.0f);
        EXPECT_EQ(u->par[k]->getUnit(), unitDb);
        // Position 30 of 61 is the middle: -15 + 30 * 0.5 = 0 dB, the default.
        EXPECT_EQ(u->par[k]->getInt(), 30) << k;
        EXPECT_EQ(textOf(*u->par[k]), "0.0");
    }
    // Every slot posts its record before the type's own record.
    std::vector<sMSG> got = sink.take();
    // The order matters to a listener: when the type's record arrives, the slots' new values have
    // been posted already. That makes 64 slot records and one for the type.
    ASSERT_EQ(got.size(), 65u);
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(got[k].ptr, u->par[k]);
    EXPECT_TRUE(corvel::test::sameRecord(got[64], corvel::test::makeRecord('N', ntFxunit, 0, u->type)));

    Cfxunit* v = t.unit[1];
    v->type->setInt(typeValueOf("DNM"));
    EXPECT_EQ(v->algorithm(), 51);
    // DNM's defaults in slot order: On, Gain, PeakRed, Mode and OutGain.
    const char* const want[5] = {"ON", "44", "48", "COMP", "1.0"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(textOf(*v->par[k]), want[k]) << k;
    EXPECT_EQ(v->par[4]->getFloat(), 1.0f);
    for (int k = 5; k < 64; ++k)
    {
        // DNM has five parameters, so the slots from 5 on get the inert law: a single position
        // with the range 0 to 0.
        const sLaw& law = v->par[k]->law();
        EXPECT_EQ(law.type, ntLin) << k;
        EXPECT_EQ(law.max, 0);
        EXPECT_EQ(law.fmin, 0.0f);
        EXPECT_EQ(law.fmax, 0.0f);
        // This format has no conversion in it, so the text is a plain "0" whatever the value.
        EXPECT_STREQ(law.format, "0");
        EXPECT_EQ(v->par[k]->getInt(), 0);
        // No default was loaded, so the slot counts as not yet set. That is also why it posted
        // nothing.
        EXPECT_FALSE(v->par[k]->isValid());
    }
    got = sink.take();
    ASSERT_EQ(got.size(), 6u); // five slots, then the type; the inert slots post nothing
}

TEST(FxUnit, OnlineTypeChangeLeavesTheSlotsAtZeroAndPostsNoSlotRecord)
{
    FxTree t;
    Cfxunit* u = t.unit[3];
    // First an offline change, so that the slots hold real values. Otherwise the zeros checked
    // below could simply be left over from the start.
    u->type->setInt(typeValueOf("DLY"));
    EXPECT_EQ(textOf(*u->par[1]), "223");

    ScopedOnline online(true);
    // Created after the offline change, whose records would otherwise be counted below.
    RecordingSink sink;
    u->type->setInt(typeValueOf("PIT"));
    std::vector<sMSG> got = sink.take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].ptr, u->type);
    EXPECT_EQ(fxdsp.numParams(u->algorithm()), 6);
    for (int k = 0; k < 64; ++k)
    {
        EXPECT_EQ(u->par[k]->getInt(), 0) << k;
        // The six slots PIT uses are not valid either: they have their laws but no value until one
        // arrives.
        EXPECT_FALSE(u->par[k]->isValid()) << k;
    }
    // Semi starts at -12, so the text of position 0 is the lower end and not the catalogue's
    // default.
    EXPECT_EQ(textOf(*u->par[0]), "-12"); // the row's law with position 0, waiting for the mixer's value
    EXPECT_EQ(u->par[5]->getNumSteps(), 51);
    // Slot 6 is the first one PIT doesn't use; one position is the mark of an inert slot.
    EXPECT_EQ(u->par[6]->getNumSteps(), 1);
}

TEST(FxUnit, EveryTypeChangeClearsTheAbLink)
{
    FxTree t;
    Cfxunit* u = t.unit[0];
    // The names mix dual algorithms with HALL, which isn't one, and each differs from the one
    // before, so every turn is a real type change.
    for (const char* name : {"GEQ2", "HALL", "KWB2", "SUB"})
    {
        u->setAbLink(true);
        ASSERT_TRUE(u->type->setString(name));
        EXPECT_FALSE(u->getAbLink()) << name; // also when the new algorithm is dual
    }
    // Setting the type it already has changes nothing, so the flag survives.
    u->setAbLink(true);
    // The loop ended on SUB, so this write stores the value that is already there.
    u->type->setString("SUB");
    EXPECT_TRUE(u->getAbLink());
}

// What the link's seam was told: the unit, its algorithm then, and whether its slots were placeholders by then.
struct sRetypeReport
{
    // The algorithm is read inside the callback, so a call made before the new type took effect
    // would show the old row.
    int slot, alg;
    bool placeholders;
};
// The callback is a plain function pointer that gets just a slot number, so its results and the
// tree it looks at have to live at namespace scope.
std::vector<sRetypeReport> retypeReports;
const FxTree* reportingTree = nullptr;

// Takes its picture of the unit while the call is running, since the order of redefinition and
// report can't be told afterwards. A first slot that isn't valid means that the slots were already
// reset.
void recordRetype(int slot)
{
    const Cfxunit& u = *reportingTree->unit[slot];
    retypeReports.push_back({slot, u.algorithm(), !u.par[0]->isValid()});
}

// Builds the bytes of an OSC message with integer arguments, as they would arrive from the
// network. The string is made with an explicit size because OSC pads with zero bytes, which would
// end a plain C string early.
std::string intMessage(const char* address, std::initializer_list<int> args)
{
    char buffer[256];
    osc::OutboundPacketStream stream(buffer, sizeof(buffer));
    stream << osc::BeginMessage(address);
    for (int a : args)
        stream << static_cast<osc::int32>(a);
    stream << osc::EndMessage;
    return std::string(stream.Data(), stream.Size());
}

// Every type change the mixer reported (a received message for the type or the whole unit, a "node" text line)
// tells the link's seam once, after the slots were redefined; the program's own changes (a page's write, a file's or
// the program's text) and a report of the type the unit already has do not.
TEST(FxUnit, OnlyATypeChangeTheMixerReportedTellsTheLink)
{
    FxTree t;
    for (Cfxunit* u : t.unit)
        u->type->setInt(typeValueOf("HALL"));
    // Online, a type change leaves the slots without values, and that is what recordRetype
    // recognises as placeholders.
    ScopedOnline online(true);
    reportingTree = &t;
    setFxRetypedByMixer(&recordRetype);

    // Takes the path of a received message: the packed bytes go through the root's
    // processOscMessage, which finds the node by its address.
    auto mixerSends = [&](const char* address, std::initializer_list<int> args)
    {
        const std::string m = intMessage(address, args);
        t.root.processOscMessage(m.data(), static_cast<int>(m.size()));
    };
    // The same kind of text line can come from three sources, and the source argument alone
    // decides whether the link is told. The cursor starts at the root again for each line, so no
    // case depends on an earlier one's position.
    auto text = [&](const char* line, Ttextsource source)
    {
        Cnode* current = &t.root;
        t.root.processLine(line, &current, source);
    };
    // The cases run in order on one tree and build on each other: "the mixer's same type" works
    // because the case before it left the unit on PIT.
    struct Case
    {
        const char* what;
        std::function<void()> act;
        int slot;         // the unit whose type changes
        const char* type; // its type after
        bool told;
    };
    const Case cases[] = {
        {"a page's write", [&] { t.unit[2]->type->setInt(typeValueOf("DLY")); }, 2, "DLY", false},
        {"the mixer's type", [&] { mixerSends("/fx/3/type", {typeValueOf("PIT")}); }, 2, "PIT", true},
        {"the mixer's same type", [&] { mixerSends("/fx/3/type", {typeValueOf("PIT")}); }, 2, "PIT", false},
        {"the mixer's unit",
         [&] {
             // A message to the unit itself carries its children's values in order: the type, then
             // the insert.
             mixerSends("/fx/3", {typeValueOf("GEQ2"), 1});
         },
         2, "GEQ2", true},
        {"the mixer's insert alone", [&] { mixerSends("/fx/3/insert", {0}); }, 2, "GEQ2", false},
        {"a scene file's line", [&] { text("/fx/3/type CHAM", Ttextsource::outside); }, 2, "CHAM", false},
        {"the program's own text", [&] { text("/fx/3/type ROOM", Ttextsource::program); }, 2, "ROOM", false},
        {"the mixer's node text", [&] { text("/fx/3/type SUB", Ttextsource::mixer); }, 2, "SUB", true},
        {"another unit's report", [&] { mixerSends("/fx/1/type", {typeValueOf("DLY")}); }, 0, "DLY", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the checks below see just the reports of this one action.
        retypeReports.clear();
        c.act();
        // The type is checked in every case, so that silence can't come from a change that was
        // never applied.
        EXPECT_STREQ(fxdsp.algShortName(t.unit[c.slot]->algorithm()), c.type);
        if (!c.told)
        {
            EXPECT_TRUE(retypeReports.empty());
            continue;
        }
        // Exactly one report per change: a message for the whole unit mustn't tell the link twice.
        ASSERT_EQ(retypeReports.size(), 1u);
        EXPECT_EQ(retypeReports[0].slot, c.slot);
        EXPECT_EQ(retypeReports[0].alg, t.unit[c.slot]->algorithm());
        EXPECT_TRUE(retypeReports[0].placeholders) << "told before the slots were redefined";
    }
    // The callback and the tree pointer are global, so both are reset before t goes out of scope.
    setFxRetypedByMixer(nullptr);
    reportingTree = nullptr;
}

// Separates the two side effects of a unit: its type redefines the slots, and its insert runs
// update() on the return's mix. Changing a slot must do neither.
TEST(FxUnit, ASlotChangeNeverRedefinesAndTheInsertRunsTheReturnHook)
{
    struct CountingMix : Cchmix
    {
        CountingMix() : Cchmix(17, 10) {}
        // Replaces the real update so that the calls can be counted.
        void update() override { ++calls; }
        int calls = 0;
    };

    FxTree t;
    Cfxunit* u = t.unit[0];
    u->type->setString("DLY");
    // Keeps the address and not a copy: a redefinition would give the slot another law object,
    // even if the contents were equal.
    const sLaw* before = &u->par[4]->law();
    u->par[4]->setString("1/2");
    u->par[1]->setInt(1000);
    EXPECT_EQ(&u->par[4]->law(), before);
    EXPECT_EQ(textOf(*u->par[4]), "1/2");
    // Time starts at 1 ms and has steps of 1 ms, so position 1000 is 1001 ms.
    EXPECT_EQ(textOf(*u->par[1]), "1001");

    CountingMix mix;
    u->setReturnMix(&mix);
    u->insert->setString("ON");
    u->insert->setString("OFF");
    // A slot write after the two insert changes; if it ran the hook too, the count would be 3.
    u->par[2]->setInt(2);
    EXPECT_EQ(mix.calls, 2);
}

// The console's settings of the four units: the algorithm, the insert switch and the parameters as value texts.
// Each value is accepted and its position survives being written and read again; the vintage room and the
// dimensional chorus write their settings back exactly as given.
TEST(FxUnit, ConsoleSettingsAreAccepted)
{
    // Each list holds the type, the insert switch and then the slot values in order.
    const char* const lists[4] = {
        "VRM OFF 20 1.94 24 30 22 0.0 1.1 0.7 97 10k4 28 34", "HALL OFF 20 1.57 60 5k74 25 0.0 83 7k2 0.95 25 50 30",
        "MODD OFF 300 1 30.0 97 9k5 20 1.08 SER SML 5.0 5k6 +0 100", "DIMC OFF ON ST OFF ON OFF ON OFF"};
    FxTree t;
    for (int s = 0; s < 4; ++s)
    {
        SCOPED_TRACE(lists[s]);
        Cfxunit* u = t.unit[s];
        const std::vector<std::string> values = words(lists[s]);
        ASSERT_TRUE(u->type->setString(values[0].c_str()));
        ASSERT_TRUE(u->insert->setString(values[1].c_str()));
        // The first two words are used already, so word i belongs to slot i - 2.
        for (size_t i = 2; i < values.size(); ++i)
        {
            Cfxpar* p = u->par[i - 2];
            if (values[i] == "SML")
            {
                // No reverb type of that name: refused, and the slot keeps the default the type change loaded.
                EXPECT_FALSE(p->setString(values[i].c_str()));
                // The refused word falls on slot 8, MODD's Rtype, whose first text "AMB" is the
                // default.
                EXPECT_EQ(textOf(*p), "AMB");
                continue;
            }
            ASSERT_TRUE(p->setString(values[i].c_str())) << values[i];
            // A typed value may fall between two positions and be moved to the nearest, so the
            // round trip is judged by position and not by text.
            const int pos = p->getInt();
            const std::string written = textOf(*p);
            EXPECT_TRUE(p->setString(written.c_str()));
            EXPECT_EQ(p->getInt(), pos) << values[i] << " written as " << written;
            // Just units 0 and 3, set to VRM and DIMC, have to give the very same text back.
            if (s == 0 || s == 3)
            {
                EXPECT_EQ(written, values[i]);
            }
        }
    }
    // The values the console settings leave out keep the catalogue's defaults.
    EXPECT_EQ(textOf(*t.unit[0]->par[12]), "OFF");
    // Those after the refused one as well: they are the ones the setting gives.
    EXPECT_EQ(textOf(*t.unit[2]->par[9]), "5.0");
    EXPECT_EQ(textOf(*t.unit[2]->par[11]), "+0");
    EXPECT_EQ(textOf(*t.unit[2]->par[12]), "100");
}

// An inert slot has a range of width 0, so turning a value into a position would divide by max -
// min = 0. The test sends every kind of write through and expects 0 each time.
TEST(FxUnit, InertSlotsNeverDivideByZero)
{
    FxTree t;
    Cfxunit* u = t.unit[1];
    u->type->setString("DNM");
    RecordingSink sink;
    // DNM has five parameters, so slot 20 lies well inside the inert ones.
    Cfxpar* inert = u->par[20];

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Not-a-number and the infinities are included because they pass through ordinary comparisons
    // in unexpected ways; an integer position made from them would be undefined.
    for (float v : {5.0f, -5.0f, 0.0f, nan, inf, -inf})
    {
        inert->setFloat(v);
        EXPECT_EQ(inert->getInt(), 0);
    }
    inert->setInt(7);
    inert->adjust(3);
    // The text is a valid number, so it is accepted, and it is then clamped to the one position
    // there is.
    EXPECT_TRUE(inert->setString("12"));
    EXPECT_EQ(inert->getInt(), 0);
    EXPECT_EQ(inert->getFloat(), 0.0f);
    EXPECT_FALSE(std::isnan(inert->getFloat()));
    // Both start at 1, so the zeros below prove that the call has written them.
    float lo = 1, hi = 1;
    inert->getFloatRange(lo, hi);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 0.0f);
    EXPECT_EQ(textOf(*inert), "0");
    EXPECT_EQ(inert->getNumSteps(), 1);
    // The normalised position an inert slot would send: its law keeps it at 0.
    EXPECT_EQ(inert->law().max, 0);

    // Only the first write after the type change posts a record.
    std::vector<sMSG> got = sink.take();
    // Nine writes went before this, and one record is expected: the first write makes the slot
    // valid, and the others leave it at 0.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].ptr, inert);

    // A new type change makes it inert afresh.
    u->type->setString("DNM2");
    // Goes by way of another type, because setting the type a unit already has does nothing. DNM2
    // has ten parameters, so slot 20 stays unused in both.
    u->type->setString("DNM");
    // Drops the records of the two type changes, so that the last check counts a single write.
    sink.take();
    inert->setInt(0);
    EXPECT_EQ(sink.take().size(), 1u);
}

// ---- Golden dump of every algorithm's rows ----------------------------------------------------------------------

juce::File goldenPath(const char* name)
{
    // The path starts from the source directory given at build time, so the test works from any
    // current directory.
    return juce::File(CORVEL_SOURCE_DIR).getChildFile("tests/model/golden").getChildFile(juce::String(name) + ".txt");
}

::testing::AssertionResult matchesGoldenText(const std::string& actual, const char* name)
{
    // Compares line by line and reports the first difference with both versions.
    const juce::File file = goldenPath(name);
    const char* update = std::getenv("CORVEL_UPDATE_GOLDEN");
    // With the variable set to exactly 1 the file is rewritten and nothing is compared, so such a
    // run passes whatever the rows are.
    if (update != nullptr && std::strcmp(update, "1") == 0)
    {
        // The fixed "\n" keeps the file the same on every platform; the two false arguments leave
        // out UTF-16 and the byte order mark.
        if (!file.replaceWithText(juce::String::fromUTF8(actual.c_str()), false, false, "\n"))
            return ::testing::AssertionFailure() << "cannot write " << file.getFullPathName();
        return ::testing::AssertionSuccess();
    }
    if (!file.existsAsFile())
        return ::testing::AssertionFailure() << "no golden file " << file.getFullPathName();
    std::istringstream want(file.loadFileAsString().toStdString()), got(actual);
    std::string w, g;
    for (int line = 1;; ++line)
    {
        // Both streams are read before either result is tested, so they stay on the same line
        // number.
        const bool moreWant = static_cast<bool>(std::getline(want, w));
        const bool moreGot = static_cast<bool>(std::getline(got, g));
        if (!moreWant && !moreGot)
            return ::testing::AssertionSuccess();
        // The first test catches one text ending before the other, where the last line read could
        // still look equal.
        if (moreWant != moreGot || w != g)
            return ::testing::AssertionFailure()
                   << name << ".txt line " << line << " differs:\n  golden: " << w << "\n  actual: " << g;
    }
}

// For each algorithm in the mixer's type order: the slots it defines, with their laws and defaults as an offline
// type change leaves them, and the first inert slot.
TEST(FxUnit, GoldenRowsOfEveryAlgorithm)
{
    FxTree t;
    Cfxunit* u = t.unit[0];
    std::string out;
    for (int v = 0; v < 61; ++v)
    {
        // One unit goes through all the types, so each block of the dump also shows that nothing
        // of the algorithm before it is left.
        u->type->setInt(v);
        const int row = u->algorithm();
        const int count = fxdsp.numParams(row);
        out += "# type " + std::to_string(v) + " " + fxtype_txt[v] + ": row " + std::to_string(row) + ", group " +
               std::to_string(fxdsp.getAlgType(row)) + ", insert " + std::to_string(fxdsp.isInsert(row)) + ", dual " +
               std::to_string(fxdsp.isDual(row)) + ", " + std::to_string(count) + " parameters\n";
        for (int k = 0; k < count && k < 64; ++k)
            out += corvel::test::schemaLine(*u->par[k], u->par[k]->getPath()) + " name=" + fxdsp.getParamName(row, k) +
                   "\n";
        // An algorithm with 64 parameters has no inert slot, and par[64] would lie past the end of
        // the array.
        if (count < 64)
            out += corvel::test::schemaLine(*u->par[count], u->par[count]->getPath()) + " inert\n";
    }
    EXPECT_TRUE(matchesGoldenText(out, "fx_catalogue"));
}

// ---- Slots read while another thread changes the type ----------------------------------------------------------

TEST(FxThreaded, SlotLawsStayWholeDuringTypeChanges)
{
    FxTree t;
    Cfxunit* u = t.unit[0];
    // The flag just ends the reader's loop and guards no other data, so relaxed order is enough.
    std::atomic<bool> done{false};
    // The reader counts its faults and the main thread checks the sum once, which avoids thousands
    // of failure messages.
    std::atomic<int> faults{0};

    std::thread reader(
        [&]
        {
            char buffer[512];
            while (!done.load(std::memory_order_relaxed))
                for (int k = 0; k < 64; ++k)
                {
                    const Cparam* p = u->par[k];
                    // The law is fetched once per slot, so its type, table and limits are judged
                    // as one object. Fetching it anew for each field could mix two laws.
                    const sLaw& law = p->law();
                    // A torn enumeration would show here: the text table must be there and hold
                    // one text per position, max + 1 in all.
                    if (law.type == ntEnum && (law.table == nullptr || law.tableCount != law.max + 1))
                        faults.fetch_add(1);
                    // Written as a negation so that a lower limit that is not a number counts as a
                    // fault too.
                    if (law.type == ntLog && !(law.fmin > 0.0f))
                        faults.fetch_add(1);
                    if (!std::isfinite(p->getFloat()))
                        faults.fetch_add(1);
                    // The results are not checked; the calls are there to read the format and the
                    // text table while they may be changing.
                    p->getString(buffer);
                    (void)p->getStringRef();
                }
        });
    for (int round = 0; round < 20; ++round)
        for (int v = 0; v < 61; ++v)
            u->type->setInt((v * 7 + round) % 61);
    done.store(true);
    // The join comes before the faults are read, so the reader's last additions are included.
    reader.join();
    EXPECT_EQ(faults.load(), 0);
}
// A page and the mixer setting the type at the same moment: whichever type is stored last, the slots carry its laws.
TEST(FxThreaded, ConcurrentTypeChangesLeaveTheSlotsOfTheLastType)
{
    FxTree t;
    Cfxunit* u = t.unit[1];
    // Each round the two threads store different types at the same moment, so their redefinitions overlap.
    for (int round = 0; round < 400; ++round)
    {
        // A starting gate made anew for each round: each thread adds itself and spins until both
        // are there, so that neither finishes before the other has begun.
        std::atomic<int> ready{0};
        auto writer = [&](int value)
        {
            ready.fetch_add(1);
            while (ready.load() < 2)
            {
            }
            u->type->setInt(value);
        };
        std::thread a(writer, (2 * round) % 61);
        // The two values differ by 27 modulo 61, so they are never the same type. As 61 is odd, 2
        // * round reaches every type over the rounds.
        std::thread b(writer, (2 * round + 27) % 61);
        a.join();
        b.join();
        // Either thread may have been last, so the expected row is read from the unit after both
        // joins instead of being assumed.
        const int row = u->algorithm();
        for (int k = 0; k < 64; ++k)
        {
            // Past the algorithm's last parameter there is no row, and the slot must then be inert
            // with a single step. This catches slots left over from the longer of the two types.
            const sFxparcfg* p = fxdsp.getParam(row, k);
            const int steps = p == nullptr ? 1 : (p->steps < 0 ? -p->steps : p->steps);
            ASSERT_EQ(u->par[k]->getNumSteps(), steps) << fxdsp.algShortName(row) << " slot " << k;
            // The step count can agree between two algorithms, so the format is compared as well.
            // Enumerations are left out, since their catalogue format is empty.
            if (p != nullptr && p->format[0] != 0)
            {
                ASSERT_STREQ(u->par[k]->law().format, p->format);
            }
        }
    }
}
} // namespace
