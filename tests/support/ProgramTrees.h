// The program's two parameter trees (`root` and `local`) put back to the values they are built with, so a test that
// works on the program's own trees starts from the state a fresh process has, whatever earlier tests in the same
// process left there.
#pragma once

#include "model/application.h"
#include "model/pfactory.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

namespace corvel::test
{
// Builds the program's trees if they are not built yet, then gives every parameter of `root` and `local` the value
// of a tree just built, and the model index its start value. Nothing is posted: the record sink is taken away while
// the values are copied, so no page or queue hears of the reset. Message thread, with no link or queue thread
// changing the trees.
inline void resetProgramTrees()
{
    CrecordSink* const sink = getRecordSink();
    setRecordSink(nullptr);
    initializePfactory();
    // Built once, after the program's trees (the local tree reads the mixer tree while it is built); never changed.
    static Croot* const builtRoot = []
    {
        auto* tree = new Croot();
        tree->createPath();
        return tree;
    }();
    static Clocal* const builtLocal = []
    {
        auto* tree = new Clocal();
        tree->createPath();
        return tree;
    }();
    root->copy(builtRoot);
    local->copy(builtLocal);
    Xmdl.store(1);
    setRecordSink(sink);
}
} // namespace corvel::test
