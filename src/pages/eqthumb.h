// The equaliser thumbnail of a strip: its bands drawn into a small `CeqCurve`, with the low cut of an input channel.
// The channel details page, the mixer strips, the bus section and the master strip show one each.
#pragma once

class CeqCurve;

// Loads strip `strip`'s equaliser into `curve` and repaints it: bands 1-4 (strips 0-20) or 1-6 (buses 21-26 and the
// main LR) into slots 0-3 or 0-5, the other slots flat; for input channels 0-15 the low cut at `preamp/hpf` with
// 24 dB per octave in slot 4; the state mask `eq/on`, plus 2 x `preamp/hpon` on input channels. Nothing for a strip
// without an equaliser. GUI thread.
void loadEqThumbnail(CeqCurve& curve, int strip);
