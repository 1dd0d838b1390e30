// include-layers SRC-DIR: checks the include graph of the sources under SRC-DIR against the layers of the program,
//   model < link < controls < surface, pages, effects, utility < app
// and prints what it found. It fails (exit status 1) on
//  - an include of a file in a higher layer, except of a door (app/shell.h, the one header of the shell that the
//    layers below it may include), and
//  - a circle of includes that spans two folders (an include of a file in a folder of the same layer is allowed, as
//    long as no path of includes leads back).
// The circles are found between units: a header and its sources count as one unit (foo.h with foo.cpp and
// foo_more.cpp), a door counts as a unit of its own. A folder that is not in the table below fails the check too, so a
// new folder gets its place before its first file lands.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const std::map<std::string, int> layerOf = {
    {"model", 0}, {"link", 1},    {"controls", 2}, {"surface", 3},
    {"pages", 3}, {"effects", 3}, {"utility", 3},  {"app", 4},
};
const std::set<std::string> doors = {"app/shell.h"};

struct Include
{
    std::string target; // relative to the source directory
    int line;
};

struct File
{
    std::string folder;
    std::string unit;
    std::vector<Include> includes;
};

std::string folderOf(const std::string& rel)
{
    return rel.substr(0, rel.find('/'));
}

// The unit a file belongs to: a door is its own; a header is the unit of its stem; a source belongs to the header of
// its stem, or of its stem cut at its last '_' (repeatedly), or else is a unit of its own.
std::string unitOf(const std::string& rel, const std::set<std::string>& all)
{
    if (doors.count(rel) != 0)
        return rel;
    const fs::path p(rel);
    std::string stem = (p.parent_path() / p.stem()).string();
    if (p.extension() == ".h")
        return stem;
    for (std::string s = stem;;)
    {
        if (all.count(s + ".h") != 0 && doors.count(s + ".h") == 0)
            return s;
        const auto cut = s.find_last_of('_');
        if (cut == std::string::npos || cut < s.find_last_of('/') + 1)
            return stem;
        s.resize(cut);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: include-layers SRC-DIR\n");
        return 2;
    }
    const fs::path root(argv[1]);
    std::set<std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
            all.insert(fs::relative(e.path(), root).generic_string());

    int faults = 0;
    std::map<std::string, File> files;
    const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    size_t includeCount = 0;
    for (const std::string& rel : all)
    {
        File f{folderOf(rel), unitOf(rel, all), {}};
        if (rel.find('/') == std::string::npos || layerOf.count(f.folder) == 0)
        {
            std::printf("%s: not in a folder the layers name\n", rel.c_str());
            ++faults;
            continue;
        }
        std::ifstream in(root / rel);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line)
        {
            std::smatch m;
            if (!std::regex_search(text, m, includeLine))
                continue;
            // Project headers are named from the source directory; a name found beside the file is taken too.
            std::string target = m[1].str();
            if (all.count(target) == 0)
            {
                const std::string beside = (fs::path(rel).parent_path() / target).lexically_normal().generic_string();
                if (all.count(beside) == 0)
                    continue; // a generated header (images, presets) or one of the system's
                target = beside;
            }
            f.includes.push_back({target, line});
            ++includeCount;
        }
        files.emplace(rel, std::move(f));
    }

    // Upward includes.
    int upward = 0;
    for (const auto& [rel, f] : files)
        for (const Include& inc : f.includes)
        {
            const std::string toFolder = folderOf(inc.target);
            if (layerOf.count(toFolder) == 0 || layerOf.at(toFolder) <= layerOf.at(f.folder) ||
                doors.count(inc.target) != 0)
                continue;
            std::printf("upward include: %s:%d includes %s (%s is below %s)\n", rel.c_str(), inc.line,
                        inc.target.c_str(), f.folder.c_str(), toFolder.c_str());
            ++upward;
        }

    // The units' graph, and its strongly connected components (Tarjan).
    std::map<std::string, std::set<std::string>> edges;
    for (const auto& [rel, f] : files)
    {
        edges[f.unit];
        for (const Include& inc : f.includes)
        {
            const std::string to = files.count(inc.target) != 0 ? files.at(inc.target).unit : inc.target;
            if (to != f.unit)
                edges[f.unit].insert(to);
        }
    }
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> circles;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& u)
    {
        index[u] = low[u] = next++;
        stack.push_back(u);
        onStack.insert(u);
        for (const std::string& v : edges[u])
        {
            if (index.count(v) == 0)
            {
                visit(v);
                low[u] = std::min(low[u], low[v]);
            }
            else if (onStack.count(v) != 0)
                low[u] = std::min(low[u], index[v]);
        }
        if (low[u] != index[u])
            return;
        std::vector<std::string> component;
        for (std::string v; v != u;)
        {
            v = stack.back();
            stack.pop_back();
            onStack.erase(v);
            component.push_back(v);
        }
        std::set<std::string> folders;
        for (const std::string& v : component)
            folders.insert(folderOf(v));
        if (folders.size() > 1)
            circles.push_back(component);
    };
    for (const auto& e : edges)
        if (index.count(e.first) == 0)
            visit(e.first);

    for (auto& c : circles)
    {
        std::sort(c.begin(), c.end());
        const std::set<std::string> members(c.begin(), c.end());
        std::printf("circle of %zu units across folders:", c.size());
        for (const std::string& u : c)
            std::printf(" %s", u.c_str());
        std::printf("\n  its includes from one folder to another:\n");
        for (const auto& [rel, f] : files)
            if (members.count(f.unit) != 0)
                for (const Include& inc : f.includes)
                    if (files.count(inc.target) != 0 && members.count(files.at(inc.target).unit) != 0 &&
                        folderOf(inc.target) != f.folder)
                        std::printf("    %s:%d includes %s\n", rel.c_str(), inc.line, inc.target.c_str());
    }

    faults += upward + static_cast<int>(circles.size());
    std::printf("%zu files, %zu units, %zu includes of the project's headers: %d upward include%s, %zu circle%s "
                "across folders\n",
                files.size(), edges.size(), includeCount, upward, upward == 1 ? "" : "s", circles.size(),
                circles.size() == 1 ? "" : "s");
    return faults == 0 ? 0 : 1;
}
