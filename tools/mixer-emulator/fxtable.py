"""The mixer's effect algorithms as the emulator types their parameter slots.

Each of the 61 algorithms (in mixer type order, the value of /fx/N/type) has a parameter count and one row per
parameter. A row is an enumeration (stored as an integer, with its number of texts) or a float (stored normalised
0..1). Every float row carries its law (minimum, maximum, steps, linear or logarithmic), so that a set is stored on
the law's grid as the console stores it and "node" text shows the value in its units; where its default is known
too, a type change starts the row there. Every other float row starts at 0, every enumeration without a default at
its first text.

gen_fixture.py writes the default fixture's effect slots from these rows, and the emulator's compiled table
(FxCatalogue.inc) with them.
"""

# Mixer type order: (short name, parameter count).
ALGORITHMS = [
    ("HALL", 12), ("AMBI", 10), ("RPLT", 16), ("ROOM", 16), ("CHAM", 16), ("PLAT", 12), ("VREV", 10), ("VRM", 13),
    ("GATE", 10), ("RVRS", 9), ("DLY", 12), ("3TAP", 15), ("4TAP", 15), ("CRS", 11), ("FLNG", 12), ("PHAS", 12),
    ("DIMC", 7), ("FILT", 14), ("ROTA", 8), ("PAN", 9), ("SUB", 10), ("D/RV", 12), ("CR/R", 12), ("FL/R", 12),
    ("D/CR", 12), ("D/FL", 12), ("MODD", 13), ("GEQ2", 64), ("GEQ", 32), ("TEQ2", 64), ("TEQ", 32), ("DES2", 6),
    ("DES", 6), ("P1A", 11), ("P1A2", 22), ("PQ5", 9), ("PQ5S", 18), ("WAVD", 6), ("LIM", 8), ("KWB", 29),
    ("KWB2", 58), ("HLD", 7), ("HLD1M", 13), ("HLD2", 14), ("DNM", 5), ("DNM2", 10), ("PRN", 6), ("PRN2", 12),
    ("ENH2", 16), ("ENH", 9), ("EXC2", 14), ("EXC", 7), ("IMG", 7), ("MRL", 8), ("SBR", 8), ("AMP2", 18), ("AMP", 9),
    ("DRV2", 20), ("DRV", 10), ("PIT2", 12), ("PIT", 6),
]

BANDS = ["20", "25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200", "250", "315", "400", "500", "630",
         "800", "1k", "1k25", "1k6", "2k", "2k5", "3k15", "4k", "5k", "6k3", "8k", "10k", "12k5", "16k", "20k"]

_NAMES = {
    "HALL": "PreDelay Decay Size Damping Diffusion Level LoCut HiCut BassMult Spread Shape ModSpeed",
    "CHAM": "PreDelay Decay Size Damping Diffusion Level LoCut HiCut BassMult Spread Shape Spin ERLeft ERRight "
            "ERLvlL ERLvlR",
    "ROOM": "PreDelay Decay Size Damping Diffusion Level LoCut HiCut BassMult Spread Shape Spin EcLeft EcRight EcFbL "
            "EcFbR",
    "RPLT": "PreDelay Decay Size Damping Diffusion Level LoCut HiCut BassMult Spread Attack Spin EcLeft EcRight "
            "EcFbL EcFbR",
    "PLAT": "PreDelay Decay Size Damping Diffusion Level LoCut HiCut BassMult Xover ModDepth ModSpeed",
    "AMBI": "PreDelay Decay Size Damping Diffusion Level LoCut HiCut Mod TailGain",
    "GATE": "PreDelay Decay Attack Density Spread Level LoCut HiSvFreq HiSvGain Diffusion",
    "RVRS": "PreDelay Decay Rise Diffusion Spread Level LoCut HiSvFreq HiSvGain",
    "VRM": "RevDelay Decay Size Density ERLevel Level LoMult HiMult LoCut HiCut ERLeft ERRight Freeze",
    "VREV": "PreDelay Decay Mod Vintage Output Level LoCut HiCut LoMult HiMult",
    "CRS": "Speed WidthL WidthR DelayL DelayR Mix LoCut HiCut Phase Wave Spread",
    "FLNG": "Speed WidthL WidthR DelayL DelayR Mix LoCut HiCut Phase FeedLC FeedHC Feed",
    "PIT": "Semi Cent Delay LoCut HiCut Mix",
    "PIT2": "Semi1 Cent1 Delay1 Gain1 Pan1 Mix Semi2 Cent2 Delay2 Gain2 Pan2 HiCut",
    "CR/R": "Speed Depth Delay Phase Wave Balance PreDelay Decay Size Damp LoCut Mix",
    "FL/R": "Speed Depth Delay Phase Feed Balance PreDelay Decay Size Damp LoCut Mix",
    "D/RV": "Time Pattern FeedHC Feedback X-Feed Balance PreDelay Decay Size Damp LoCut Mix",
    "D/CR": "Time Pattern FeedHC Feedback X-Feed Balance Speed Depth Delay Phase Wave Mix",
    "D/FL": "Time Pattern FeedHC Feedback X-Feed Balance Speed Depth Delay Phase Feed Mix",
    "MODD": "Time Factor Feedback FeedLC FeedHC Depth Speed Serial Rtype Decay Damp Balance Mix",
    "DLY": "Mix Time Mode FactorL FactorR Offset LC HC FeedLC FeedL FeedR FeedHC",
    "3TAP": "Time GainT PanT Feedback LC HC FactorA GainA PanA FactorB GainB PanB X-Feed Mono Dry",
    "4TAP": "Time Gain Feedback LC HC Spread FactorA GainA FactorB GainB FactorC GainC X-Feed Mono Dry",
    "PHAS": "Speed Depth Reso Base Stages Mix Wave Phase EnvMod Attack Hold Release",
    "ROTA": "LoSpeed HiSpeed Accel Distance Balance Mix Stop Fast",
    "WAVD": "AttackA SustainA OutGainA AttackB SustainB OutGainB",
    "LIM": "InGain OutGain Squeeze Knee Attack Release STLink AutoGain",
    "ENH": "OutGain Spread BassGain BassFreq MidGain MidQ HiGain HiFreq Solo",
    "ENH2": "OutGainA BassGainA BassFreqA MidGainA MidQA HiGainA HiFreqA SoloA OutGainB BassGainB BassFreqB MidGainB "
            "MidQB HiGainB HiFreqB SoloB",
    "EXC": "Tune Peak ZeroFill Timbre Harmonics Mix Solo",
    "EXC2": "TuneA PeakA ZeroFillA TimbreA HarmoncsA MixA SoloA TuneB PeakB ZeroFillB TimbreB HarmoncsB MixB SoloB",
    "AMP": "PreAmp Buzz Punch Crunch Drive Level Low High Cabinet",
    "DRV": "Drive Even Odd Gain LoCut HiCut LoGain LoFreq HiGain HiFreq",
    "IMG": "Balance MonoPan StereoPan ShvGain ShvFreq ShvQ OutGain",
    "PAN": "Speed Phase Wave Depth EnvSpd EnvDepth Attack Hold Release",
    "FILT": "Speed Depth Reso Base Mode Mix Wave Phase EnvMod Attack Release Drive 4-Pole SideChain",
    "DES": "Low High LowS HighS Male MS",
    "DES2": "LowA HighA LowB HighB MaleA MaleB",
    "P1A": "On Gain LoBoost LoFreq LoAtten HiWidth HiBoost HiFreq HiAtten HiAttenF Transf",
    "PQ5": "On Gain LoFreq LoBoost MidFreq MidCut HiFreq HiBoost Transf",
    "HLD": "On InGain Thresh Time DCBias OutGain Balance",
    "HLD1M": "On InGainM ThreshM TimeM DCBiasM OutGainM BalanceM InGainS ThreshS TimeS DCBiasS OutGainS BalanceS",
    "DNM": "On Gain PeakRed Mode OutGain",
    "PRN": "On InGain OutGain Attack Release Ratio",
    "SBR": "OnA LoContA ProcessA GainA OnB LoContB ProcessB GainB",
    "MRL": "On InMode OutMode StSpread LMFSpread Balance CntrDist Gain",
    "SUB": "OnA RangeA DryA Oct1A Oct2A OnB RangeB DryB Oct1B Oct2B",
    "DIMC": "On Mode Dry Sw1 Sw2 Sw3 Sw4",
    "KWB": "On SoloBd Mix Attack Release AutoRel SBC SBCOn XOSpc Slope Ratio Thresh Gain Thr1 Gain1 Lock1 Thr2 Gain2 "
           "Lock2 Thr3 Gain3 Lock3 Thr4 Gain4 Lock4 Thr5 Gain5 Lock5 MeterSel",
}
for _single in ("GEQ", "TEQ"):
    _NAMES[_single] = BANDS + ["Lvl"]
for _dual in ("GEQ2", "TEQ2"):
    _NAMES[_dual] = BANDS + ["LvlA"] + BANDS + ["LvlB"]
# The dual forms of single algorithms: every name with "A" appended, then every name with "B" appended.
for _dual, _single in (("AMP2", "AMP"), ("DRV2", "DRV"), ("P1A2", "P1A"), ("PQ5S", "PQ5"), ("HLD2", "HLD"),
                       ("DNM2", "DNM"), ("PRN2", "PRN"), ("KWB2", "KWB")):
    _words = _NAMES[_single].split()
    _NAMES[_dual] = [w + "A" for w in _words] + [w + "B" for w in _words]


def names(alg):
    n = _NAMES[alg]
    return n.split() if isinstance(n, str) else list(n)


def _both(words):
    return [w + s for s in "AB" for w in words]


OFFON = ["OFF", "ON"]
DLYFACTOR = ["1/4", "3/8", "1/2", "2/3", "1", "4/3", "3/2", "2", "3"]

# The enumeration rows: (texts, {algorithm: parameter names}). No other row is an enumeration.
ENUMERATIONS = [
    (OFFON, {"VRM": ["Freeze"], "VREV": ["Vintage"], "3TAP": ["X-Feed", "Mono", "Dry"],
             "4TAP": ["X-Feed", "Mono", "Dry"], "LIM": ["STLink", "AutoGain"], "ENH": ["Solo"],
             "ENH2": ["SoloA", "SoloB"], "EXC": ["Solo"], "EXC2": ["SoloA", "SoloB"], "AMP": ["Cabinet"],
             "AMP2": ["CabinetA", "CabinetB"], "FILT": ["SideChain"], "P1A": ["On", "Transf"],
             "PQ5": ["On", "Transf"], "P1A2": _both(["On", "Transf"]), "PQ5S": _both(["On", "Transf"]),
             "HLD": ["On"], "HLD1M": ["On"], "HLD2": ["OnA", "OnB"], "DNM": ["On"], "DNM2": ["OnA", "OnB"],
             "PRN": ["On"], "PRN2": ["OnA", "OnB"], "SBR": ["OnA", "OnB"], "MRL": ["On"], "SUB": ["OnA", "OnB"],
             "DIMC": ["On", "Dry", "Sw1", "Sw2", "Sw3", "Sw4"], "KWB": ["On", "AutoRel", "SBCOn"],
             "KWB2": _both(["On", "AutoRel", "SBCOn"])}),
    (["FRONT", "REAR"], {"VREV": ["Output"]}),
    (["1/4", "1/3", "3/8", "1/2", "2/3", "3/4", "1", "1/4X", "1/3X", "3/8X", "1/2X", "2/3X", "3/4X", "1X"],
     {"D/RV": ["Pattern"], "D/CR": ["Pattern"], "D/FL": ["Pattern"]}),
    (["1", "1/2", "2/3", "3/2"], {"MODD": ["Factor"]}),
    (["PAR", "SER"], {"MODD": ["Serial"]}),
    (["AMB", "CLUB", "HALL"], {"MODD": ["Rtype"]}),
    (["ST", "X", "M"], {"DLY": ["Mode"]}),
    (DLYFACTOR, {"DLY": ["FactorL", "FactorR"], "3TAP": ["FactorA", "FactorB"],
                 "4TAP": ["FactorA", "FactorB", "FactorC"]}),
    (["RUN", "STOP"], {"ROTA": ["Stop"]}),
    (["SLOW", "FAST"], {"ROTA": ["Fast"]}),
    (["LP", "HP", "BP", "NO"], {"FILT": ["Mode"]}),
    (["TRI", "SIN", "SAW", "SAW-", "RMP", "SQU", "RND"], {"FILT": ["Wave"]}),
    (["2POL", "4POL"], {"FILT": ["4-Pole"]}),
    (["FEM", "MALE"], {"DES": ["Male"], "DES2": ["MaleA", "MaleB"]}),
    (["ST", "MS"], {"DES": ["MS"]}),
    (["20", "30", "60", "100"], {"P1A": ["LoFreq"], "P1A2": ["LoFreqA", "LoFreqB"]}),
    (["3k", "4k", "5k", "8k", "10k", "12k", "16k"], {"P1A": ["HiFreq"], "P1A2": ["HiFreqA", "HiFreqB"]}),
    (["5k", "10k", "20k"], {"P1A": ["HiAttenF"], "P1A2": ["HiAttenFA", "HiAttenFB"]}),
    (["200", "300", "500", "700", "1000"], {"PQ5": ["LoFreq"], "PQ5S": ["LoFreqA", "LoFreqB"]}),
    (["200", "300", "500", "700", "1k", "1k5", "2k", "3k", "4k", "5k", "7k"],
     {"PQ5": ["MidFreq"], "PQ5S": ["MidFreqA", "MidFreqB"]}),
    (["1k5", "2k", "3k", "4k", "5k"], {"PQ5": ["HiFreq"], "PQ5S": ["HiFreqA", "HiFreqB"]}),
    (["COMP", "LIM"], {"DNM": ["Mode"], "DNM2": ["ModeA", "ModeB"]}),
    (["4", "8", "12", "20", "ALL"], {"PRN": ["Ratio"], "PRN2": ["RatioA", "RatioB"]}),
    (["ST", "M/S"], {"MRL": ["InMode", "OutMode"]}),
    (["LO", "MID", "HI"], {"SUB": ["RangeA", "RangeB"]}),
    (["M", "ST"], {"DIMC": ["Mode"]}),
    (["OFF", "Bd1", "Bd2", "Bd3", "Bd4", "Bd5"], {"KWB": ["SoloBd"], "KWB2": ["SoloBdA", "SoloBdB"]}),
    (["12", "48"], {"KWB": ["Slope"], "KWB2": ["SlopeA", "SlopeB"]}),
    (["1.1", "1.2", "1.3", "1.5", "1.7", "2", "2.5", "3", "3.5", "4", "5", "7", "10", "LIM"],
     {"KWB": ["Ratio"], "KWB2": ["RatioA", "RatioB"]}),
    (["GR", "PEAK", "SBC"], {"KWB": ["MeterSel"], "KWB2": ["MeterSelA", "MeterSelB"]}),
]

# Algorithms whose every row is given with its default: (min, max, steps, default); steps < 0 is logarithmic, a list
# is an enumeration (texts, default index).
FULLROWS = {
    "HALL": [(0, 200, 101, 20), (0.2, 5, -51, 1.57), (2, 100, 50, 60), (1000, 20000, -25, 5740), (1, 30, 30, 25),
             (-12, 12, 49, 0), (10, 500, -51, 83), (200, 20000, -51, 7200), (0.5, 2, -51, 0.95), (0, 50, 51, 25),
             (0, 250, 51, 50), (0, 100, 21, 30)],
    "DLY": [(0, 100, 51, 100), (1, 3000, 3000, 223), (["ST", "X", "M"], 1), (DLYFACTOR, 4), (DLYFACTOR, 4),
            (-100, 100, 201, 13), (10, 500, -51, 10), (200, 20000, -51, 20000), (10, 500, -51, 97),
            (0, 100, 51, 30), (0, 100, 51, 30), (200, 20000, -51, 20000)],
}
for _eq in ("GEQ", "TEQ", "GEQ2", "TEQ2"):
    FULLROWS[_eq] = [(-15, 15, 61, 0)] * dict(ALGORITHMS)[_eq]

# The law of every row, as the console has it: (min, max, steps) with steps < 0 logarithmic, or None for an
# enumeration (its texts are in ENUMERATIONS). Taken over from the editor's catalogue, so that the emulator stores a
# value on the grid the console puts it on.
LAWS = {
    "HALL": [(0, 200, 101), (0.2, 5, -51), (2, 100, 50), (1000, 20000, -25), (1, 30, 30), (-12, 12, 49),
        (10, 500, -51), (200, 20000, -51), (0.5, 2, -51), (0, 50, 51), (0, 250, 51), (0, 100, 21)],
    "AMBI": [(0, 200, 101), (0.2, 5, -51), (2, 100, 50), (1000, 20000, -25), (1, 30, 30), (-12, 12, 49),
        (10, 500, -51), (200, 20000, -51), (0, 100, 51), (0, 100, 51)],
    "RPLT": [(0, 200, 101), (0.2, 5, -51), (2, 100, 50), (1000, 20000, -25), (1, 30, 30), (-12, 12, 49),
        (10, 500, -51), (200, 20000, -51), (0.5, 2, -51), (0, 50, 51), (0, 100, 51), (0, 100, 51), (0, 1200, 601),
        (0, 1200, 601), (0, 100, 51), (0, 100, 51)],
    "ROOM": [(0, 200, 101), (0.2, 5, -51), (2, 100, 50), (1000, 20000, -25), (1, 30, 30), (-12, 12, 49),
        (10, 500, -51), (200, 20000, -51), (0.5, 2, -51), (0, 50, 51), (0, 250, 51), (0, 100, 51), (0, 1200, 601),
        (0, 1200, 601), (0, 100, 51), (0, 100, 51)],
    "CHAM": [(0, 200, 101), (0.2, 5, -51), (2, 100, 50), (1000, 20000, -25), (1, 30, 30), (-12, 12, 49),
        (10, 500, -51), (200, 20000, -51), (0.5, 2, -51), (0, 50, 51), (0, 250, 51), (0, 100, 51), (0, 200, 101),
        (0, 200, 101), (0, 100, 51), (0, 100, 51)],
    "PLAT": [(0, 200, 101), (0.2, 5, -51), (2, 100, 50), (1000, 20000, -25), (1, 30, 30), (-12, 12, 49),
        (10, 500, -51), (200, 20000, -51), (0.5, 2, -51), (10, 500, -51), (0, 100, 51), (0, 100, 21)],
    "VREV": [(0, 120, 61), (0.4, 4.5, 42), (0, 100, 51), None, None, (-12, 12, 49), (10, 500, -51),
        (10000, 20000, -51), (0.5, 2, -51), (0.25, 1, 76)],
    "VRM": [(0, 200, 101), (0.1, 5, 246), (2, 100, 50), (0, 100, 51), (0, 100, 51), (-12, 12, 49), (0.5, 2, 16),
        (0.1, 1, 10), (10, 500, -51), (1000, 20000, 191), (0, 100, 101), (0, 100, 101), None],
    "GATE": [(0, 200, 101), (140, 1000, -51), (0, 30, 31), (1, 50, 50), (0, 50, 51), (-12, 12, 49), (10, 500, -51),
        (200, 20000, -51), (-30, 0, 61), (1, 30, 30)],
    "RVRS": [(0, 200, 101), (140, 1000, -51), (0, 50, 51), (1, 30, 30), (0, 50, 51), (-12, 12, 49), (10, 500, -51),
        (200, 20000, -51), (-30, 0, 61)],
    "DLY": [(0, 100, 51), (1, 3000, 3000), None, None, None, (-100, 100, 201), (10, 500, -51), (200, 20000, -51),
        (10, 500, -51), (0, 100, 51), (0, 100, 51), (200, 20000, -51)],
    "3TAP": [(1, 3000, 3000), (-30, 0, 61), (-100, 100, 101), (0, 100, 51), (10, 500, -51), (200, 20000, -51), None,
        (-30, 0, 61), (-100, 100, 101), None, (-30, 0, 61), (-100, 100, 101), None, None, None],
    "4TAP": [(1, 3000, 3000), (-30, 0, 61), (0, 100, 51), (10, 500, -51), (200, 20000, -51), (0, 100, 51), None,
        (-30, 0, 61), None, (-30, 0, 61), None, (-30, 0, 61), None, None, None],
    "CRS": [(0.05, 5, -101), (0, 100, 51), (0, 100, 51), (0.5, 50, -51), (0.5, 50, -51), (0, 100, 51), (10, 500, -51),
        (200, 20000, -51), (0, 180, 37), (-50, 50, 101), (0, 100, 51)],
    "FLNG": [(0.05, 5, -101), (0, 100, 51), (0, 100, 51), (0.5, 20, -51), (0.5, 20, -51), (0, 100, 51), (10, 500, -51),
        (200, 20000, -51), (0, 180, 37), (10, 500, -51), (200, 20000, -51), (-90, 90, 91)],
    "PHAS": [(0.05, 5, -101), (0, 100, 51), (0, 100, 51), (20, 15000, -51), (2, 12, 6), (0, 100, 51), (-50, 50, 101),
        (0, 180, 37), (-100, 100, 201), (10, 1000, -51), (10, 2000, -51), (10, 1000, -51)],
    "DIMC": [None, None, None, None, None, None, None],
    "FILT": [(0.05, 20, -151), (0, 100, 51), (0, 100, 51), (20, 15000, -51), None, (0, 100, 51), None, (0, 180, 37),
        (-100, 100, 201), (10, 1000, -51), (10, 2000, -51), (0, 100, 51), None, None],
    "ROTA": [(0.1, 4, -41), (2, 10, -51), (0, 100, 51), (0, 100, 51), (-100, 100, 201), (0, 100, 51), None, None],
    "PAN": [(0.05, 5, -101), (0, 180, 37), (-50, 50, 101), (0, 100, 51), (0, 100, 51), (0, 100, 51), (10, 1000, -51),
        (10, 2000, -51), (10, 1000, -51)],
    "SUB": [None, None, (0, 100, 51), (0, 100, 51), (0, 100, 51), None, None, (0, 100, 51), (0, 100, 51), (0, 100, 51)],
    "D/RV": [(1, 3000, 3000), None, (200, 20000, -51), (0, 100, 51), (0, 100, 51), (-100, 100, 201), (0, 200, 101),
        (0.2, 5, -51), (2, 100, 50), (1000, 20000, -25), (10, 500, -51), (0, 100, 51)],
    "CR/R": [(0.05, 4, -101), (0, 100, 51), (0.5, 50, -51), (0, 180, 37), (-50, 50, 101), (-100, 100, 201),
        (0, 200, 101), (0.2, 5, -51), (2, 100, 50), (1000, 20000, -25), (10, 500, -51), (0, 100, 51)],
    "FL/R": [(0.05, 4, -101), (0, 100, 51), (0.5, 20, -51), (0, 180, 37), (-90, 90, 91), (-100, 100, 201),
        (0, 200, 101), (0.2, 5, -51), (2, 100, 50), (1000, 20000, -25), (10, 500, -51), (0, 100, 51)],
    "D/CR": [(1, 3000, 3000), None, (200, 20000, -51), (0, 100, 51), (0, 100, 51), (-100, 100, 201), (0.05, 4, -101),
        (0, 100, 51), (0.5, 50, -51), (0, 180, 37), (-50, 50, 101), (0, 100, 51)],
    "D/FL": [(1, 3000, 3000), None, (200, 20000, -51), (0, 100, 51), (0, 100, 51), (-100, 100, 201), (0.05, 4, -101),
        (0, 100, 51), (0.5, 20, -51), (0, 180, 37), (-90, 90, 91), (0, 100, 51)],
    "MODD": [(1, 3000, 3000), None, (0, 100, 51), (10, 500, -51), (200, 20000, -51), (0, 100, 51), (0.05, 10, -101),
        None, None, (0.1, 10, 100), (1000, 20000, -25), (-100, 100, 201), (0, 100, 51)],
    "GEQ2": [(-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61)],
    "GEQ": [(-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61)],
    "TEQ2": [(-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61)],
    "TEQ": [(-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61),
        (-15, 15, 61), (-15, 15, 61), (-15, 15, 61), (-15, 15, 61)],
    "DES2": [(0, 50, 51), (0, 50, 51), (0, 50, 51), (0, 50, 51), None, None],
    "DES": [(0, 50, 51), (0, 50, 51), (0, 50, 51), (0, 50, 51), None, None],
    "P1A": [None, (-12, 12, 49), (0, 10, 101), None, (0, 10, 101), (0, 10, 101), (0, 10, 101), None, (0, 10, 101),
        None, None],
    "P1A2": [None, (-12, 12, 49), (0, 10, 101), None, (0, 10, 101), (0, 10, 101), (0, 10, 101), None, (0, 10, 101),
        None, None, None, (-12, 12, 49), (0, 10, 101), None, (0, 10, 101), (0, 10, 101), (0, 10, 101), None,
        (0, 10, 101), None, None],
    "PQ5": [None, (-12, 12, 49), None, (0, 10, 101), None, (0, 10, 101), None, (0, 10, 101), None],
    "PQ5S": [None, (-12, 12, 49), None, (0, 10, 101), None, (0, 10, 101), None, (0, 10, 101), None, None,
        (-12, 12, 49), None, (0, 10, 101), None, (0, 10, 101), None, (0, 10, 101), None],
    "WAVD": [(-100, 100, 201), (-100, 100, 201), (-24, 24, 97), (-100, 100, 201), (-100, 100, 201), (-24, 24, 97)],
    "LIM": [(0, 18, 37), (-18, 0, 37), (0, 100, 51), (0, 10, 11), (0.05, 1, -21), (20, 2000, -51), None, None],
    "KWB": [None, None, (0, 100, 51), (0, 19, 20), (20, 3000, -51), None, (1, 10, 10), None, (-50, 50, 101), None,
        None, (-40, 0, 81), (-10, 10, 41), (-10, 10, 41), (-10, 10, 41), (0, 1, 2), (-10, 10, 41), (-10, 10, 41),
        (0, 1, 2), (-10, 10, 41), (-10, 10, 41), (0, 1, 2), (-10, 10, 41), (-10, 10, 41), (0, 1, 2), (-10, 10, 41),
        (-10, 10, 41), (0, 1, 2), None],
    "KWB2": [None, None, (0, 100, 51), (0, 19, 20), (20, 3000, -51), None, (1, 10, 10), None, (-50, 50, 101), None,
        None, (-40, 0, 81), (-10, 10, 41), (-10, 10, 41), (-10, 10, 41), (0, 1, 2), (-10, 10, 41), (-10, 10, 41),
        (0, 1, 2), (-10, 10, 41), (-10, 10, 41), (0, 1, 2), (-10, 10, 41), (-10, 10, 41), (0, 1, 2), (-10, 10, 41),
        (-10, 10, 41), (0, 1, 2), None, None, None, (0, 100, 51), (0, 19, 20), (20, 3000, -51), None, (1, 10, 10),
        None, (-50, 50, 101), None, None, (-40, 0, 81), (-10, 10, 41), (-10, 10, 41), (-10, 10, 41), (0, 1, 2),
        (-10, 10, 41), (-10, 10, 41), (0, 1, 2), (-10, 10, 41), (-10, 10, 41), (0, 1, 2), (-10, 10, 41), (-10, 10, 41),
        (0, 1, 2), (-10, 10, 41), (-10, 10, 41), (0, 1, 2), None],
    "HLD": [None, (-20, 20, 81), (0, 10, 101), (1, 6, 6), (0, 100, 51), (-20, 20, 81), (-100, 100, 201)],
    "HLD1M": [None, (-20, 20, 81), (0, 10, 101), (1, 6, 6), (0, 100, 51), (-20, 20, 81), (-100, 100, 201),
        (-20, 20, 81), (0, 10, 101), (1, 6, 6), (0, 100, 51), (-20, 20, 81), (-100, 100, 201)],
    "HLD2": [None, (-20, 20, 81), (0, 10, 101), (1, 6, 6), (0, 100, 51), (-20, 20, 81), (-100, 100, 201), None,
        (-20, 20, 81), (0, 10, 101), (1, 6, 6), (0, 100, 51), (-20, 20, 81), (-100, 100, 201)],
    "DNM": [None, (0, 100, 101), (0, 100, 101), None, (-12, 12, 49)],
    "DNM2": [None, (0, 100, 101), (0, 100, 101), None, (-12, 12, 49), None, (0, 100, 101), (0, 100, 101), None,
        (-12, 12, 49)],
    "PRN": [None, (-48, 0, 97), (-48, 0, 97), (1, 7, 7), (1, 7, 7), None],
    "PRN2": [None, (-48, 0, 97), (-48, 0, 97), (1, 7, 7), (1, 7, 7), None, None, (-48, 0, 97), (-48, 0, 97), (1, 7, 7),
        (1, 7, 7), None],
    "ENH2": [(-12, 12, 49), (0, 12, 25), (20, 200, -51), (0, 12, 25), (0.5, 5, -51), (0, 12, 25), (1000, 20000, -51),
        None, (-12, 12, 49), (0, 12, 25), (20, 200, -51), (0, 12, 25), (0.5, 5, -51), (0, 12, 25), (1000, 20000, -51),
        None],
    "ENH": [(-12, 12, 49), (0, 100, 51), (0, 12, 25), (20, 200, -51), (0, 12, 25), (0.5, 5, -51), (0, 12, 25),
        (1000, 20000, -51), None],
    "EXC2": [(1000, 10000, -51), (0, 100, 51), (0, 100, 51), (-50, 50, 101), (0, 100, 51), (0, 100, 51), None,
        (1000, 10000, -51), (0, 100, 51), (0, 100, 51), (-50, 50, 101), (0, 100, 51), (0, 100, 51), None],
    "EXC": [(1000, 10000, -51), (0, 100, 51), (0, 100, 51), (-50, 50, 101), (0, 100, 51), (0, 100, 51), None],
    "IMG": [(-100, 100, 201), (-100, 100, 201), (-100, 100, 201), (-12, 12, 49), (100, 1000, -51), (0.5, 5, -51),
        (-12, 12, 49)],
    "MRL": [None, None, None, (-50, 50, 101), (-50, 50, 101), (-50, 50, 101), (-50, 50, 101), (-12, 12, 49)],
    "SBR": [None, (0, 10, 51), (0, 10, 51), (-12, 12, 49), None, (0, 10, 51), (0, 10, 51), (-12, 12, 49)],
    "AMP2": [(0, 10, 101), (0, 10, 101), (0, 10, 101), (0, 10, 101), (0, 10, 101), (0, 10, 101), (0, 10, 101),
        (0, 10, 101), None, (0, 10, 101), (0, 10, 101), (0, 10, 101), (0, 10, 101), (0, 10, 101), (0, 10, 101),
        (0, 10, 101), (0, 10, 101), None],
    "AMP": [(0, 10, 101), (0, 10, 101), (0, 10, 101), (0, 10, 101), (0, 10, 101), (0, 10, 101), (0, 10, 101),
        (0, 10, 101), None],
    "DRV2": [(0, 100, 51), (0, 50, 51), (0, 50, 51), (-12, 12, 49), (20, 200, -51), (4000, 20000, -51), (-12, 12, 49),
        (50, 400, -51), (-12, 12, 49), (1000, 10000, -51), (0, 100, 51), (0, 50, 51), (0, 50, 51), (-12, 12, 49),
        (20, 200, -51), (4000, 20000, -51), (-12, 12, 49), (50, 400, -51), (-12, 12, 49), (1000, 10000, -51)],
    "DRV": [(0, 100, 51), (0, 50, 51), (0, 50, 51), (-12, 12, 49), (20, 200, -51), (4000, 20000, -51), (-12, 12, 49),
        (50, 400, -51), (-12, 12, 49), (1000, 10000, -51)],
    "PIT2": [(-12, 12, 25), (-50, 50, 101), (1, 100, 100), (-12, 12, 49), (-100, 100, 101), (0, 100, 51),
        (-12, 12, 25), (-50, 50, 101), (1, 100, 100), (-12, 12, 49), (-100, 100, 101), (200, 20000, -51)],
    "PIT": [(-12, 12, 25), (-50, 50, 101), (1, 100, 100), (10, 500, -51), (200, 20000, -51), (0, 100, 51)],
}


def _enumeration(alg, name):
    for texts, users in ENUMERATIONS:
        if name in users.get(alg, []):
            return texts
    return None


def rows(alg):
    """The algorithm's rows, one per parameter: ("enum", texts, default index), or ("float", (min, max, steps),
    default) with steps < 0 logarithmic and default in the row's units or None."""
    out = []
    full = FULLROWS.get(alg)
    for k, name in enumerate(names(alg)):
        texts = _enumeration(alg, name)
        if full is not None:
            row = full[k]
            if isinstance(row[0], list):
                assert texts == row[0], (alg, name)
                out.append(("enum", texts, row[1]))
            else:
                assert texts is None and tuple(row[:3]) == LAWS[alg][k], (alg, name)
                out.append(("float", row[:3], row[3]))
            continue
        if texts is not None:
            out.append(("enum", texts, 0))
            continue
        out.append(("float", LAWS[alg][k], None))
    return out


def _check():
    assert len(ALGORITHMS) == 61
    for alg, count in ALGORITHMS:
        assert len(names(alg)) == count, (alg, len(names(alg)), count)
        assert len(LAWS[alg]) == count, (alg, len(LAWS[alg]), count)
        for name, law in zip(names(alg), LAWS[alg]):
            assert (law is None) == (_enumeration(alg, name) is not None), (alg, name)
    known = dict(ALGORITHMS)
    for texts, users in ENUMERATIONS:
        for alg, params in users.items():
            assert alg in known, alg
            for p in params:
                assert p in names(alg), (alg, p)
    mixes = [alg for alg, _ in ALGORITHMS if "Mix" in names(alg)]
    phases = [alg for alg, _ in ALGORITHMS if "Phase" in names(alg)]
    assert len(mixes) == 16 and len(phases) == 9, (mixes, phases)


_check()
