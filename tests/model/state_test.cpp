// The state file: the first start in an empty home writes the console defaults, the second loads them back; the
// console defaults by model index; save -> load -> save gives the same text; a save killed at any moment leaves the
// old or the new file whole; every save that cannot be written is reported with its path; the History window's place
// rides on a comment line the tree's reader passes over.
#include "model/logic.h"

#include "fresh_root.h"
#include "model/pfactory_local.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using corvel::test::dumpOf;
using corvel::test::paramAt;
using corvel::test::ScopedMixerTree;
using corvel::test::ScopedModel;
using corvel::test::ScopedTempHome;
using corvel::test::textAt;

std::vector<std::string> linesOf(const juce::String& text)
{
    std::vector<std::string> lines;
    juce::StringArray parts;
    parts.addTokens(text, "\n", "");
    for (const juce::String& l : parts)
        lines.push_back(l.toStdString());
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// The mixer tree without its "-" branches, then /-localprefs, written with cut 1, and, with a local tree, the History
// window's place on a comment line: what the state file holds.
std::string stateText(const Croot& tree)
{
    return dumpOf(tree, 1) + dumpOf(*tree.localprefs, 1) + (local != nullptr ? "#" + dumpOf(*local->history) : "");
}

template <class F> void forEachParam(Cnode& node, F&& f)
{
    for (Cnode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
    {
        if (c->isParam())
            f(*static_cast<Cparam*>(c));
        else if (c->getName()[0] != '-')
            forEachParam(*c, f);
    }
}

// Every parameter the state file holds, in tree order.
std::vector<Cparam*> storedParams(Croot& tree)
{
    std::vector<Cparam*> out;
    forEachParam(tree, [&out](Cparam& p) { out.push_back(&p); });
    forEachParam(*tree.localprefs, [&out](Cparam& p) { out.push_back(&p); });
    return out;
}

TEST(StateFile, FirstStartWritesTheDefaultsAndTheSecondStartLoadsThem)
{
    ScopedTempHome home;
    ScopedModel model(1);
    std::string written;
    {
        ScopedMixerTree tree;
        EXPECT_TRUE(init_app());
        const juce::File file = state_getFile();
        EXPECT_EQ(file.getFullPathName(), home.folder().getFullPathName() + "/.config/.Corvel-Edit/CorvelEdit.init");
        ASSERT_TRUE(file.existsAsFile());

        const juce::String text = file.loadFileAsString();
        EXPECT_TRUE(text.endsWithChar('\n'));
        EXPECT_FALSE(text.containsChar('\r'));
        const std::vector<std::string> lines = linesOf(text);
        ASSERT_GT(lines.size(), 100u);
        EXPECT_EQ(lines[0], "config/chlink OFF OFF OFF OFF OFF OFF OFF OFF");
        bool gateSeen = false;
        size_t firstPrefs = lines.size();
        for (size_t i = 0; i < lines.size(); ++i)
        {
            if (lines[i].rfind("ch/01/gate ", 0) == 0)
            {
                gateSeen = true;
                EXPECT_EQ(lines[i].rfind("ch/01/gate OFF GATE -80.0 60.0 1  502 983", 0), 0u) << lines[i];
            }
            const bool prefs = lines[i].rfind("-localprefs", 0) == 0 || lines[i].rfind("#local/history ", 0) == 0;
            if (prefs && firstPrefs == lines.size())
                firstPrefs = i;
            EXPECT_EQ(prefs, i >= firstPrefs) << "line " << i << ": " << lines[i];
        }
        EXPECT_TRUE(gateSeen);
        EXPECT_LT(firstPrefs, lines.size());
        written = stateText(*tree);
        EXPECT_EQ(written, text.toStdString());
    }
    {
        ScopedMixerTree tree;
        EXPECT_FALSE(init_app());
        EXPECT_EQ(stateText(*tree), written);
    }
}

struct sDefault
{
    int model;
    const char* path;
    const char* text;
};

TEST(StateFile, ConsoleDefaultsByModel)
{
    const sDefault table[] = {
        // USB outputs: model 1 sends the channels from output 1 on, the others main L/R first.
        {1, "routing/usb/01/src", "Ch01"},
        {1, "routing/usb/01/pos", "AIN"},
        {1, "routing/usb/02/src", "Ch02"},
        {0, "routing/usb/01/src", "L"},
        {0, "routing/usb/01/pos", "PREEQ"},
        {3, "routing/usb/02/src", "R"},
        {3, "routing/usb/03/src", "Ch03"},
        {3, "routing/usb/03/pos", "AIN"},
        {2, "routing/usb/18/src", "AuxR"},
        // Model 3: channels 13-16 take the input L, sends 3-6 the tap GRP, buses 3-6 the main assignment.
        {3, "ch/12/config/insrc", "In12"},
        {3, "ch/13/config/insrc", "L"},
        {3, "ch/16/config/insrc", "L"},
        {1, "ch/13/config/insrc", "In13"},
        {3, "ch/01/mix/02/tap", "POSTEQ"},
        {3, "ch/01/mix/03/tap", "GRP"},
        {3, "ch/01/mix/06/tap", "GRP"},
        {3, "ch/01/mix/07/tap", "POST"},
        {3, "rtn/1/mix/03/tap", "GRP"},
        {3, "bus/2/mix/lr", "OFF"},
        {3, "bus/3/mix/lr", "ON"},
        {3, "bus/6/mix/lr", "ON"},
        // Model 2: sends 5-6 and buses 5-6.
        {2, "ch/01/mix/04/tap", "POSTEQ"},
        {2, "ch/01/mix/05/tap", "GRP"},
        {2, "rtn/aux/mix/06/tap", "GRP"},
        {2, "bus/4/mix/lr", "OFF"},
        {2, "bus/5/mix/lr", "ON"},
        {1, "ch/01/mix/03/tap", "POSTEQ"},
        {1, "rtn/2/mix/01/tap", "POST"},
        {1, "bus/5/mix/lr", "OFF"},
        {1, "ch/01/mix/lr", "ON"},
        {1, "rtn/aux/mix/lr", "ON"},
        // Values through the laws: the nearest positions.
        {1, "ch/01/eq/1/f", "124.7"},
        {1, "ch/01/eq/2/f", "496.6"},
        {1, "ch/01/eq/3/f", "1k97"},
        {1, "ch/01/eq/4/f", "10k02"},
        {1, "ch/01/eq/4/type", "HShv"},
        {1, "ch/01/gate/filter/f", "990.9"},
        {1, "lr/dyn/release", "151"},
        {1, "bus/1/eq/1/type", "LShv"},
        {1, "bus/1/eq/4/f", "10k02"},
        {1, "bus/1/eq/5/f", "20.0"}, // frequency 0: the lowest position
        {1, "bus/1/eq/6/f", "20.0"},
        {1, "bus/1/eq/mode", "PEQ"},
        // Colours, sources, faders, DCAs and effects.
        {1, "ch/05/config/color", "0"},
        {1, "rtn/aux/config/color", "1"},
        {1, "rtn/3/config/color", "2"},
        {1, "bus/6/config/color", "3"},
        {1, "fxsend/2/config/color", "4"},
        {1, "lr/config/color", "6"},
        {1, "dca/4/config/color", "8"},
        {1, "ch/09/config/rtnsrc", "U09"},
        {1, "rtn/aux/config/rtnsrc", "U1718"},
        {1, "rtn/4/config/rtnsrc", "U0708"},
        {1, "ch/01/mix/fader", "  -oo"},
        {1, "rtn/aux/mix/fader", "  -oo"},
        {1, "rtn/1/mix/fader", "  0.0"},
        {1, "fxsend/1/mix/fader", "  0.0"},
        {1, "lr/mix/fader", "  -oo"},
        {1, "dca/2/fader", "  0.0"},
        {1, "routing/main/02/src", "MON"},
        {1, "routing/aux/06/src", "Bus6"},
        {1, "routing/dremon/16/pos", "IN+M"},
        {1, "headamp/17/gain", "+0.0"},
        {1, "config/solo/source", "LRAFL"},
        {1, "config/solo/dimatt", "-20"},
        {1, "config/linkcfg/fdrmute", "ON"},
        {1, "fx/1/type", "VRM"},
        {1, "fx/1/par/10", "10k4"},
        {1, "fx/3/type", "MODD"},
        {1, "fx/3/par/08", "SER"},
        {1, "fx/4/type", "DIMC"},
    };

    ScopedTempHome home;
    state_initialize();
    for (int model = 0; model < 4; ++model)
    {
        ScopedModel m(model);
        ScopedMixerTree tree;
        // The gate key sources and the strips' own pans keep their values.
        paramAt(*tree, "ch/01/gate/keysrc")->setString("Ch05");
        paramAt(*tree, "ch/01/mix/pan")->setString("+50");
        paramAt(*tree, "ch/01/dyn/keysrc")->setString("Ch05");
        EXPECT_TRUE(state_initializeConsole());
        for (const sDefault& d : table)
        {
            if (d.model == model)
            {
                EXPECT_EQ(textAt(*tree, d.path), d.text) << "model " << model << " " << d.path;
            }
        }
        EXPECT_EQ(textAt(*tree, "ch/01/gate/keysrc"), "Ch05");
        EXPECT_EQ(textAt(*tree, "ch/01/mix/pan"), "+50");
        EXPECT_EQ(textAt(*tree, "ch/01/dyn/keysrc"), "SELF");

        // The third effect list stops at "SML": the parameters from there on keep the values the algorithm starts
        // with.
        ScopedMixerTree fresh;
        fresh->fx[2]->type->setString("MODD");
        for (int k = 8; k < 13; ++k)
            EXPECT_EQ(textAt(*tree->fx[2]->parNode, fresh->fx[2]->par[k]->getName()),
                      textAt(*fresh->fx[2]->parNode, fresh->fx[2]->par[k]->getName()))
                << "slot " << k + 1;
    }
}

TEST(StateFile, TheConsoleDefaultsSetEveryStoredParameter)
{
    ScopedTempHome home;
    ScopedModel model(1);
    ScopedMixerTree tree;
    state_initialize();
    ASSERT_TRUE(state_initializeConsole());
    // Left alone: the gate key sources, the strips' own pans and the effect slots beyond each algorithm's own.
    std::vector<std::string> unset;
    forEachParam(*tree,
                 [&unset](Cparam& p)
                 {
                     if (!p.isValid())
                         unset.emplace_back(p.getPath());
                 });
    for (const std::string& path : unset)
    {
        const bool keysrc = path.rfind("/ch/", 0) == 0 && path.find("/gate/keysrc") != std::string::npos;
        const bool pan = path.size() > 8 && path.compare(path.size() - 8, 8, "/mix/pan") == 0;
        const bool slot = path.rfind("/fx/", 0) == 0 && path.find("/par/") != std::string::npos;
        EXPECT_TRUE(keysrc || pan || slot) << path;
    }
}

TEST(StateFile, SaveLoadSaveGivesTheSameText)
{
    ScopedTempHome home;
    ScopedModel model(1);
    state_initialize();
    std::vector<int> before;
    std::string first;
    {
        ScopedMixerTree tree;
        // Every stored parameter at a position of its own (effect types first, so their slots take the new laws).
        std::mt19937 random(1234);
        int n = 0;
        for (Cparam* p : storedParams(*tree))
        {
            if (p->lawType() == ntString)
                p->setString(n % 3 == 0 ? "" : (n % 3 == 1 ? "Lead Vox" : "a_b-c 9"));
            else
                p->setInt(std::uniform_int_distribution<int>(p->getMin(), p->getMax())(random));
            ++n;
        }
        // And positions whose display text a neighbour shares: the file must tell them apart.
        tree->ch[0]->mix->fader->setInt(259);
        tree->ch[0]->eq->band[0]->q->setInt(39);
        tree->localprefs->guiscale->setInt(1);
        for (Cparam* p : storedParams(*tree))
            before.push_back(p->getInt());
        ASSERT_TRUE(state_saveall());
        first = state_getFile().loadFileAsString().toStdString();
        EXPECT_EQ(first, stateText(*tree));
    }
    ScopedMixerTree tree;
    juce::File file = state_getFile();
    EXPECT_TRUE(tree->loadFromFile(&file));
    ASSERT_TRUE(state_saveall());
    EXPECT_EQ(state_getFile().loadFileAsString().toStdString(), first);

    const std::vector<Cparam*> params = storedParams(*tree);
    ASSERT_EQ(params.size(), before.size());
    int differing = 0;
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i]->getInt() != before[i] && ++differing <= 10)
            ADD_FAILURE() << params[i]->getPath() << " saved at " << before[i] << ", loaded at " << params[i]->getInt();
    EXPECT_EQ(differing, 0) << "positions not restored";
}

// The History window's place is a value of the local tree, kept on a comment line after /-localprefs: the mixer
// tree's reader passes over it (a file written now reads as before), and the start reads it back into the local tree.
TEST(StateFile, TheHistoryWindowsPlaceIsACommentLineTheTreeReaderPassesOver)
{
    ScopedTempHome home;
    ScopedModel model(1);
    state_initialize();
    Clocal scratch;
    scratch.createPath();
    Clocal* const savedLocal = local;
    local = &scratch;
    const auto mixerOnly = [](const Croot& t) { return dumpOf(t, 1) + dumpOf(*t.localprefs, 1); };
    std::string mixerText;
    {
        ScopedMixerTree tree;
        EXPECT_TRUE(init_app()); // the console defaults, in a new file
        tree->ch[2]->mix->fader->setInt(300);
        scratch.history->actpage->setInt(1);
        scratch.history->state->setString("40 50 460 548");
        ASSERT_TRUE(state_saveall());
        const std::string text = state_getFile().loadFileAsString().toStdString();
        EXPECT_TRUE(text == stateText(*tree));
        const std::string entry = "#local/history ON \"40 50 460 548\"\n";
        ASSERT_GT(text.size(), entry.size());
        EXPECT_EQ(text.substr(text.size() - entry.size()), entry) << "the last line";
        mixerText = text.substr(0, text.size() - entry.size());
        EXPECT_EQ(mixerText, mixerOnly(*tree));
    }
    {
        ScopedMixerTree tree;
        juce::File file = state_getFile();
        EXPECT_TRUE(tree->loadFromFile(&file)) << "the comment line is no error for the tree's reader";
        EXPECT_TRUE(mixerOnly(*tree) == mixerText) << "the tree's reader reads the mixer's values as before";
    }
    scratch.history->actpage->setInt(0);
    scratch.history->state->setString("");
    {
        ScopedMixerTree tree;
        EXPECT_FALSE(init_app());
        EXPECT_TRUE(mixerOnly(*tree) == mixerText);
        EXPECT_EQ(scratch.history->actpage->getInt(), 1);
        EXPECT_STREQ(scratch.history->state->getStringRef(), "40 50 460 548");
    }
    // A comment line naming another value of the local tree is read by nobody.
    const int busmaster = scratch.busmaster->getInt();
    ASSERT_TRUE(state_getFile().appendText("#local/busmaster " + juce::String(busmaster == 3 ? 4 : 3) + "\n"));
    {
        ScopedMixerTree tree;
        EXPECT_FALSE(init_app());
        EXPECT_EQ(scratch.busmaster->getInt(), busmaster);
    }
    local = savedLocal;
}

TEST(StateFile, AKilledSaveLeavesTheOldOrTheNewFileWhole)
{
    ScopedTempHome home;
    ScopedMixerTree tree;
    state_initialize();
    Cparam* name = tree->ch[0]->config->name;
    name->setString("Old");
    ASSERT_TRUE(state_saveall());
    const juce::String oldText = state_getFile().loadFileAsString();
    name->setString("New");
    ASSERT_TRUE(state_saveall());
    const juce::String newText = state_getFile().loadFileAsString();
    ASSERT_NE(oldText, newText);

    constexpr int rounds = 40;
    for (int round = 0; round < rounds; ++round)
    {
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Saves the two texts in turn until it is killed, telling the parent after each save.
            close(progress[0]);
            for (int i = 0;; ++i)
            {
                name->setString(i % 2 == 0 ? "Old" : "New");
                if (!state_saveall() || write(progress[1], "s", 1) != 1)
                    _exit(1);
            }
        }
        close(progress[1]);
        // Let a few saves finish, then kill the child in the middle of the next one.
        for (int seen = 0; seen < round % 4 + 1;)
        {
            char c;
            const ssize_t got = read(progress[0], &c, 1);
            ASSERT_EQ(got, 1) << "the saving child ended early";
            ++seen;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(progress[0]);
        EXPECT_TRUE(WIFSIGNALED(status));

        const juce::String text = state_getFile().loadFileAsString();
        EXPECT_TRUE(text == oldText || text == newText) << "round " << round << ": " << text.length() << " bytes";
    }
    // A kill between writing the temporary file and renaming it leaves the temporary file behind; how often that
    // happened shows the kills landing inside saves.
    const juce::File folder = state_getFile().getParentDirectory();
    RecordProperty("temporary_files_left", folder.findChildFiles(juce::File::findFiles, false, ".*_temp*").size());
}

TEST(StateFile, EveryFailedSaveIsReportedWithItsPath)
{
    ScopedTempHome home;
    ScopedMixerTree tree;
    state_initialize();
    // A plain file stands where the folder should be.
    const juce::File folder = state_getFile().getParentDirectory();
    ASSERT_TRUE(folder.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE(folder.replaceWithText("in the way"));
    int handled = 0;
    juce::String takenByHandler;
    state_setWriteFailureHandler([&] { ++handled; });
    const juce::String line = "state file could not be written: " + state_getFile().getFullPathName();

    EXPECT_TRUE(state_takeWriteFailure().isEmpty());
    EXPECT_FALSE(state_saveall());
    EXPECT_FALSE(state_initializeConsole());
    EXPECT_EQ(handled, 2) << "the handler hears of every failure";
    EXPECT_EQ(state_takeWriteFailure(), line + "\n" + line) << "no failure is dropped";
    EXPECT_TRUE(state_takeWriteFailure().isEmpty());

    // A handler may take the failure at once.
    state_setWriteFailureHandler([&] { takenByHandler = state_takeWriteFailure(); });
    EXPECT_FALSE(state_saveall());
    EXPECT_EQ(takenByHandler, line) << "later failures are reported too";
    EXPECT_TRUE(state_takeWriteFailure().isEmpty());
    EXPECT_EQ(folder.loadFileAsString(), "in the way");
    state_setWriteFailureHandler({});

    ASSERT_TRUE(folder.deleteFile());
    EXPECT_TRUE(state_saveall());
    EXPECT_TRUE(state_getFile().existsAsFile());
    EXPECT_TRUE(state_takeWriteFailure().isEmpty());
}
} // namespace

namespace
{
std::string linkText(const juce::File& link)
{
    char text[4096];
    const ssize_t n = readlink(link.getFullPathName().toRawUTF8(), text, sizeof(text));
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

TEST(StateFile, AStateFileReachedThroughALinkIsWrittenWhereTheLinkLeads)
{
    ScopedTempHome home;
    ScopedMixerTree tree;
    state_initialize();
    const juce::File file = state_getFile();
    // The configuration folder is a link to a folder elsewhere that lacks the program's folder: as on a first start,
    // the folder is made, inside the linked folder.
    const juce::File config = home.folder().getChildFile("dotfiles/config");
    ASSERT_TRUE(config.createDirectory().wasOk());
    ASSERT_EQ(symlink("dotfiles/config", file.getParentDirectory().getParentDirectory().getFullPathName().toRawUTF8()),
              0);
    ASSERT_TRUE(state_saveall());
    EXPECT_TRUE(config.getChildFile(".Corvel-Edit/CorvelEdit.init").existsAsFile());

    // The state file a relative link, taken from the folder it really lies in (dotfiles/config/.Corvel-Edit), to a
    // private file kept elsewhere.
    const juce::File kept = home.folder().getChildFile("keep/corvel.init");
    ASSERT_TRUE(kept.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE(kept.replaceWithText("old"));
    ASSERT_EQ(chmod(kept.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE(file.deleteFile());
    ASSERT_EQ(symlink("../../../keep/corvel.init", file.getFullPathName().toRawUTF8()), 0);
    tree->ch[0]->config->name->setString("Linked");
    ASSERT_TRUE(state_saveall());
    EXPECT_EQ(linkText(file), "../../../keep/corvel.init");
    EXPECT_EQ(kept.loadFileAsString().toStdString(), stateText(*tree));
    struct stat info = {};
    ASSERT_EQ(stat(kept.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // A link into a folder that is not there: reported, and nothing is made.
    ASSERT_TRUE(file.deleteFile());
    ASSERT_EQ(symlink("../../../gone/corvel.init", file.getFullPathName().toRawUTF8()), 0);
    EXPECT_FALSE(state_saveall());
    EXPECT_FALSE(home.folder().getChildFile("gone").exists());
    EXPECT_EQ(linkText(file), "../../../gone/corvel.init");
    EXPECT_EQ(state_takeWriteFailure(), "state file could not be written: " + file.getFullPathName());
}
} // namespace
