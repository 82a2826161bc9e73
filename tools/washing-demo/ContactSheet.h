#pragma once
// The contact sheet of every level of the two level tables: each level is drawn by a run of this
// program of its own (a fresh world per level, as a player would first see it: the model covered
// by all of its dirt after a few frames), and the pictures are stitched into one PNG, in table
// order (normal levels, then challenge levels), six to a row.

#include <filesystem>
#include <string>

namespace WashingDemo {

// `self`: this program's executable; `out`: the sheet. Returns the process exit code (0: every
// level drawn and the sheet written).
int WriteContactSheet(const std::filesystem::path& self, const std::filesystem::path& out);

}  // namespace WashingDemo
