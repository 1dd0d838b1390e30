// The golden schema dump: one text line per node of a subtree (path, type code, id, value law with its range, steps,
// format, unit and text table, the no-link flag, the initial position and text, the valid flag and the change record
// a parameter posts), and a gtest check that compares it with a checked-in file under tests/model/golden/. With the
// environment variable CORVEL_UPDATE_GOLDEN=1 the check rewrites the file instead, so a schema change is made once,
// on purpose, and then reviewed line by line in the diff.
#pragma once

#include "model/pfactory.h"

#include <gtest/gtest.h>

#include <string>

namespace corvel::test
{
// The dump of `node` and its whole subtree, one line per node in tree order. A node whose path has been built is
// shown by its path; in a subtree without paths, each node is shown by its names joined from `node` down.
std::string schemaDump(const Cnode& node);

// The dump line of one node, without its line end.
std::string schemaLine(const Cnode& node, const std::string& path);

// Compares the dump of `node` with tests/model/golden/<name>.txt; with CORVEL_UPDATE_GOLDEN=1 it writes the file and
// succeeds. A mismatch reports the first differing line of each side.
::testing::AssertionResult matchesGolden(const Cnode& node, const char* name);
} // namespace corvel::test
