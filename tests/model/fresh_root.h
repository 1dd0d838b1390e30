// Fixtures for the tests of the state file, the presets and the offline logic: a freshly built mixer tree that stands
// in for the program's `root` while it lives, a model index set for a test's lifetime, and small path helpers.
#pragma once

#include "model/application.h"
#include "model/pfactory_root.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace corvel::test
{
// A complete mixer tree with its paths, installed as the global `root` until it ends; the previous root comes back
// then. Construction values only: no queue, no state file.
class ScopedMixerTree
{
public:
    ScopedMixerTree() : tree(std::make_unique<Croot>()), saved(root)
    {
        tree->createPath();
        root = tree.get();
    }
    ~ScopedMixerTree() { root = saved; }
    ScopedMixerTree(const ScopedMixerTree&) = delete;
    ScopedMixerTree& operator=(const ScopedMixerTree&) = delete;

    Croot& operator*() const { return *tree; }
    Croot* operator->() const { return tree.get(); }

private:
    std::unique_ptr<Croot> tree;
    Croot* saved;
};

// Sets the model index for its lifetime.
class ScopedModel
{
public:
    explicit ScopedModel(int model) : saved(Xmdl.load()) { Xmdl.store(model); }
    ~ScopedModel() { Xmdl.store(saved); }
    ScopedModel(const ScopedModel&) = delete;
    ScopedModel& operator=(const ScopedModel&) = delete;

private:
    int saved;
};

// The parameter at a path below `base` (no leading "/"), or null.
inline Cparam* paramAt(Cnode& base, const char* path)
{
    Cnode* n = base.locateChild(path);
    return n != nullptr && n->isParam() ? static_cast<Cparam*>(n) : nullptr;
}

// The value text of the parameter at that path; "<missing>" when there is none.
inline std::string textAt(Cnode& base, const char* path)
{
    const Cparam* p = paramAt(base, path);
    if (p == nullptr)
        return "<missing>";
    std::string out(static_cast<size_t>(p->lawType() == ntString ? p->getMax() + 1 : 1024), '\0');
    out.resize(static_cast<size_t>(p->getString(&out[0])));
    return out;
}

// The positions (texts between double quotes for strings) of a list of parameters, to compare two trees.
inline std::vector<std::string> valuesOf(const std::vector<Cparam*>& params)
{
    std::vector<std::string> out;
    for (const Cparam* p : params)
        out.push_back(p->lawType() == ntString ? "\"" + std::string(p->getStringRef()) + "\""
                                               : std::to_string(p->getInt()));
    return out;
}

// The whole written form of a node with paths cut by `b`.
inline std::string dumpOf(const Cnode& node, int b = 0)
{
    std::string buffer(200000, '\0');
    bool complete = false;
    const int n = node.getAllParams(&buffer[0], 0, b, static_cast<int>(buffer.size()), &complete);
    EXPECT_TRUE(complete);
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}
} // namespace corvel::test
