// The scope filter of routing files: `routingPresetCheckLine`, which decides line by line what of a routing or scene
// file the six routing-load scopes (local routing/recalscope: Input, USB Returns, USB Sends, Quillo, Aux Out, Main
// Out) let through, and `routingPresetFilter`, which keeps the lines that pass at the front of the file's buffer.
//
// Design note. A routing file is node-dump text with full paths, and a whole scene file loads as one too. The lines
// recognised are the channels' "config/insrc" and "config/rtnsrc" lines, the returns' "config/rtnsrc" lines and the
// routing outputs' lines; every test compares fixed characters at fixed positions of the line's beginning, and a source
// line passes only when its path names that very source (the lookup stops early at an empty component, so a path like
// "ch//x/config/insrc" would name /ch and spread its values over every channel). A scene's whole config line of a strip
// ("name" colour insrc rtnsrc) is not passed on, because it would also set the name and the colour: its sources are
// parsed into a free-standing config node that belongs to no tree, and only the sources the line really gave, and that
// parsed, are copied into the strip's own config node, and only when that node is the config of a strip of the right
// kind. Every read is bounded by the line's length, and a line longer than the text reader's 512 bytes never passes,
// since the reader would split it and apply its tail as a line of its own.
#pragma once

// Whether a routing-file line passes the scopes now set. `line` is the line's text without its leading "/" and
// `length` its length up to (not including) its line end; the text after it is not read. True: the line is to be
// applied as it stands. False: dropped; a channel's or return's whole config line is always dropped, after its
// accepted sources have been copied into the strip (Input: a channel's insrc; USB Returns: the rtnsrc of a channel, of
// the aux return or of an effect return), each copy a notified change. GUI thread (the copies' free-standing config
// nodes are shared).
bool routingPresetCheckLine(const char* line, int length);

// Filters the `length` bytes of a routing or scene file in place: every line (white space and control characters
// between lines skipped; a line ends at the first control character, as the text reader ends it) is handed to
// routingPresetCheckLine without a leading "/", and the lines that pass are moved, "/" included and each ended by a
// line feed, to the front of the buffer in their order. A passing last line without a line end is moved without one.
// Returns the length of the text kept; nothing beyond `length` is written. GUI thread.
int routingPresetFilter(char* text, int length);
