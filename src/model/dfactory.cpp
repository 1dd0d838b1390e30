// The catalogue's own tables (the algorithm rows in catalogue order, the mixer's type order, the enumeration texts)
// and the operations that read them. The parameter rows of each algorithm live in the dfactory_*.cpp files.
#include "model/dfactory.h"

#include <juce_core/juce_core.h>

#include <cstddef>

// The position of a text in its table is the value its parameter takes, so reordering or inserting
// entries changes what an existing position or default index means. For example, the "Mode" row of
// DLY defaults to 1, which reads "X" in fxdlymode_txt. The extern declarations in the header give
// these const tables external linkage and fix their sizes, so adding a text means changing the
// bound in both places.
const char* const fxonoff_txt[2] = {"OFF", "ON"};
const char* const fxoutput_txt[2] = {"FRONT", "REAR"};
// Entries 7 to 13 repeat entries 0 to 6 with an X added, so index 3 is "1/2" and index 10 is
// "1/2X".
const char* const fxpattern_txt[14] = {"1/4",  "1/3",  "3/8",  "1/2",  "2/3",  "3/4",  "1",
                                       "1/4X", "1/3X", "3/8X", "1/2X", "2/3X", "3/4X", "1X"};
const char* const fxmodfactor_txt[4] = {"1", "1/2", "2/3", "3/2"};
const char* const fxserial_txt[2] = {"PAR", "SER"};
const char* const fxrtype_txt[3] = {"AMB", "CLUB", "HALL"};
const char* const fxdlymode_txt[3] = {"ST", "X", "M"};
const char* const fxfactor_txt[9] = {"1/4", "3/8", "1/2", "2/3", "1", "4/3", "3/2", "2", "3"};
const char* const fxrotastop_txt[2] = {"RUN", "STOP"};
const char* const fxrotafast_txt[2] = {"SLOW", "FAST"};
const char* const fxfiltmode_txt[4] = {"LP", "HP", "BP", "NO"};
const char* const fxwave_txt[7] = {"TRI", "SIN", "SAW", "SAW-", "RMP", "SQU", "RND"};
const char* const fxpoles_txt[2] = {"2POL", "4POL"};
const char* const fxgender_txt[2] = {"FEM", "MALE"};
const char* const fxstms_txt[2] = {"ST", "MS"};
const char* const fxp1alofreq_txt[4] = {"20", "30", "60", "100"};
const char* const fxp1ahifreq_txt[7] = {"3k", "4k", "5k", "8k", "10k", "12k", "16k"};
const char* const fxp1aattenf_txt[3] = {"5k", "10k", "20k"};
const char* const fxpq5lofreq_txt[5] = {"200", "300", "500", "700", "1000"};
const char* const fxpq5midfreq_txt[11] = {"200", "300", "500", "700", "1k", "1k5", "2k", "3k", "4k", "5k", "7k"};
const char* const fxpq5hifreq_txt[5] = {"1k5", "2k", "3k", "4k", "5k"};
const char* const fxdnmmode_txt[2] = {"COMP", "LIM"};
const char* const fxprnratio_txt[5] = {"4", "8", "12", "20", "ALL"};
const char* const fxmrlmode_txt[2] = {"ST", "M/S"};
const char* const fxsubrange_txt[3] = {"LO", "MID", "HI"};
const char* const fxdimcmode_txt[2] = {"M", "ST"};
const char* const fxsolobd_txt[6] = {"OFF", "Bd1", "Bd2", "Bd3", "Bd4", "Bd5"};
const char* const fxslope_txt[2] = {"12", "48"};
const char* const fxkwbratio_txt[14] = {"1.1", "1.2", "1.3", "1.5", "1.7", "2",  "2.5",
                                        "3",   "3.5", "4",   "5",   "7",   "10", "LIM"};
const char* const fxmetersel_txt[3] = {"GR", "PEAK", "SBC"};

// Must stay in step with fxalg entry by entry: position 10 reads "DLY" here, and fxalg[10] is 20,
// the DLY row of fxdefs. Nothing in this file checks the pairing.
const char* const fxtype_txt[61] = {
    "HALL", "AMBI", "RPLT", "ROOM",  "CHAM", "PLAT", "VREV", "VRM",  "GATE", "RVRS", "DLY",  "3TAP", "4TAP",
    "CRS",  "FLNG", "PHAS", "DIMC",  "FILT", "ROTA", "PAN",  "SUB",  "D/RV", "CR/R", "FL/R", "D/CR", "D/FL",
    "MODD", "GEQ2", "GEQ",  "TEQ2",  "TEQ",  "DES2", "DES",  "P1A",  "P1A2", "PQ5",  "PQ5S", "WAVD", "LIM",
    "KWB",  "KWB2", "HLD",  "HLD1M", "HLD2", "DNM",  "DNM2", "PRN",  "PRN2", "ENH2", "ENH",  "EXC2", "EXC",
    "IMG",  "MRL",  "SBR",  "AMP2",  "AMP",  "DRV2", "DRV",  "PIT2", "PIT"};

// A permutation of 0 to 60, so each algorithm has exactly one type value. A forgotten initialiser
// would be filled with 0 without an error, and that type value would then select HALL.
const uint8_t Cfxdsp::fxalg[numAlgorithms] = {0,  5,  3,  2,  1,  4,  9,  8,  6,  7,  20, 21, 22, 10, 11, 27,
                                              58, 41, 28, 40, 57, 16, 14, 15, 17, 18, 19, 24, 23, 26, 25, 43,
                                              42, 44, 45, 46, 47, 29, 30, 59, 60, 48, 49, 50, 51, 52, 53, 54,
                                              32, 31, 34, 33, 39, 56, 55, 36, 35, 38, 37, 13, 12};

namespace
{
// Deduces the count from the bound declared in the header, so the count in a catalogue row cannot
// drift from the size of its table. A plain pointer is rejected at compile time.
template <size_t N> constexpr int32_t countOf(const sFxparcfg (&)[N])
{
    return static_cast<int32_t>(N);
}
} // namespace

// Each row: short name, group, insert flag, dual flag, parameter count, parameter rows.
#define FX_ROW(NAME, TABLE, GROUP, INSERT, DUAL)                                                                       \
    {                                                                                                                  \
        NAME, GROUP, INSERT, DUAL, countOf(Cfxdsp::fxparcfg_##TABLE), Cfxdsp::fxparcfg_##TABLE                         \
    }

// The position of a row here is its catalogue number, and fxalg refers to it by that number, so
// moving a row means renumbering fxalg. The text name and the table name are separate macro
// arguments because "/" cannot be part of an identifier: "D/RV" uses D_RV. Every initialiser is a
// constant, so the table is ready before any dynamic initialisation runs.
const sFxdef Cfxdsp::fxdefs[numAlgorithms] = {
    FX_ROW("HALL", HALL, 1, 0, 0),  FX_ROW("CHAM", CHAM, 1, 0, 0),   FX_ROW("ROOM", ROOM, 1, 0, 0),
    FX_ROW("RPLT", RPLT, 1, 0, 0),  FX_ROW("PLAT", PLAT, 1, 0, 0),   FX_ROW("AMBI", AMBI, 1, 0, 0),
    FX_ROW("GATE", GATE, 1, 0, 0),  FX_ROW("RVRS", RVRS, 1, 0, 0),   FX_ROW("VRM", VRM, 2, 0, 0),
    FX_ROW("VREV", VREV, 2, 0, 0),  FX_ROW("CRS", CRS, 3, 0, 0),     FX_ROW("FLNG", FLNG, 3, 0, 0),
    FX_ROW("PIT", PIT, 4, 0, 0),    FX_ROW("PIT2", PIT2, 4, 0, 0),   FX_ROW("CR/R", CR_R, 5, 0, 0),
    FX_ROW("FL/R", FL_R, 5, 0, 0),  FX_ROW("D/RV", D_RV, 5, 0, 0),   FX_ROW("D/CR", D_CR, 5, 0, 0),
    FX_ROW("D/FL", D_FL, 5, 0, 0),  FX_ROW("MODD", MODD, 6, 0, 0),   FX_ROW("DLY", DLY, 7, 0, 0),
    FX_ROW("3TAP", 3TAP, 7, 0, 0),  FX_ROW("4TAP", 4TAP, 7, 0, 0),   FX_ROW("GEQ", GEQ, 8, 1, 0),
    FX_ROW("GEQ2", GEQ2, 8, 1, 1),  FX_ROW("TEQ", TEQ, 8, 1, 0),     FX_ROW("TEQ2", TEQ2, 8, 1, 1),
    FX_ROW("PHAS", PHAS, 3, 1, 0),  FX_ROW("ROTA", ROTA, 3, 0, 0),   FX_ROW("WAVD", WAVD, 9, 1, 1),
    FX_ROW("LIM", LIM, 9, 1, 0),    FX_ROW("ENH", ENH, 10, 1, 0),    FX_ROW("ENH2", ENH2, 10, 1, 1),
    FX_ROW("EXC", EXC, 10, 1, 0),   FX_ROW("EXC2", EXC2, 10, 1, 1),  FX_ROW("AMP", AMP, 10, 1, 0),
    FX_ROW("AMP2", AMP2, 10, 1, 1), FX_ROW("DRV", DRV, 10, 1, 0),    FX_ROW("DRV2", DRV2, 10, 1, 1),
    FX_ROW("IMG", IMG, 10, 1, 0),   FX_ROW("PAN", PAN, 10, 1, 0),    FX_ROW("FILT", FILT, 10, 1, 0),
    FX_ROW("DES", DES, 10, 1, 0),   FX_ROW("DES2", DES2, 10, 1, 0),  FX_ROW("P1A", P1A, 11, 1, 0),
    FX_ROW("P1A2", P1A2, 11, 1, 1), FX_ROW("PQ5", PQ5, 11, 1, 0),    FX_ROW("PQ5S", PQ5S, 11, 1, 1),
    FX_ROW("HLD", HLD, 12, 1, 0),   FX_ROW("HLD1M", HLD1, 12, 1, 0), FX_ROW("HLD2", HLD2, 12, 1, 1),
    FX_ROW("DNM", DNM, 12, 1, 0),   FX_ROW("DNM2", DNM2, 12, 1, 1),  FX_ROW("PRN", PRN, 12, 1, 0),
    FX_ROW("PRN2", PRN2, 12, 1, 1), FX_ROW("SBR", SBR, 10, 1, 1),    FX_ROW("MRL", MRL, 10, 1, 0),
    FX_ROW("SUB", SUB, 10, 1, 1),   FX_ROW("DIMC", DIMC, 3, 0, 0),   FX_ROW("KWB", KWB, 9, 0, 0),
    FX_ROW("KWB2", KWB2, 9, 0, 1),
};

#undef FX_ROW

// A const object at namespace scope would be local to this file; the extern declaration in the
// header makes it visible to the others.
const Cfxdsp fxdsp;

namespace
{
bool validRow(int row)
{
    // Serves type values as well as catalogue rows, since both number the same 61 entries from 0.
    return row >= 0 && row < Cfxdsp::numAlgorithms;
}
} // namespace

// The -1 for a bad type value can be passed on to the row queries below, which reject it in turn.
// Type value 10 gives row 20, for which numParams returns 12.
int Cfxdsp::getAlgNum(int typeValue) const
{
    return validRow(typeValue) ? fxalg[typeValue] : -1;
}

// The 0 for a bad row is what lets getParam reject the row through its index test alone.
int Cfxdsp::numParams(int row) const
{
    return validRow(row) ? fxdefs[row].count : 0;
}

int Cfxdsp::isDual(int row) const
{
    return validRow(row) ? fxdefs[row].dual : 0;
}

// Groups start at 1, so a result of 0 identifies a bad row. The 0 of isDual and isInsert does not,
// because valid rows return it too.
int Cfxdsp::getAlgType(int row) const
{
    return validRow(row) ? fxdefs[row].group : 0;
}

int Cfxdsp::isInsert(int row) const
{
    return validRow(row) ? fxdefs[row].insert : 0;
}

// The text is a string literal, so the caller never frees it and may keep the pointer.
const char* Cfxdsp::algShortName(int row) const
{
    return validRow(row) ? fxdefs[row].name : "";
}

const sFxparcfg* Cfxdsp::getParam(int row, int index) const
{
    // Covers the row too: a bad row has 0 parameters, so no index passes and fxdefs is never read
    // out of bounds. For row 20, indices 0 to 11 pass and 12 yields null.
    if (index < 0 || index >= numParams(row))
        return nullptr;
    return &fxdefs[row].rows[index];
}

const char* Cfxdsp::getParamName(int row, int index) const
{
    const sFxparcfg* p = getParam(row, index);
    return p != nullptr ? p->name : "";
}

void Cfxdsp::defineParam(int row, int index, Cparam* param) const
{
    const sFxparcfg* p = getParam(row, index);
    // The assertion is for debug builds; the test after it repeats the condition so that release
    // builds also return before dereferencing a null pointer.
    jassert(p != nullptr && param != nullptr);
    if (p == nullptr || param == nullptr)
        return;
    // The format must point to a string even for an enumeration, because its first character is
    // read here. An enumeration passes on only its count and texts, while other rows pass steps
    // with its sign, which selects a linear or logarithmic law. The default is not applied here.
    if (p->format[0] == 0)
        param->defineEnum(p->steps, p->texts);
    else
        param->define(p->min, p->max, p->steps, p->format, p->unit);
}

void Cfxdsp::setDefaultValue(int row, int index, Cparam* param) const
{
    const sFxparcfg* p = getParam(row, index);
    jassert(p != nullptr && param != nullptr);
    if (p == nullptr || param == nullptr)
        return;
    // The default is expressed on this row's own scale, so the parameter should already have been
    // defined from the same row and index. For row 20, index 5, it is 13, an offset in
    // milliseconds.
    param->setFloat(p->def);
}
