// The headless tour: from a fresh data folder, plays every level in order through its solution
// script, as a player would (taps on the real screens, the reward level when it comes), prints
// one line per level and saves a screenshot of each just before its last move.
#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/Cli.h"

namespace brimble {

// The tour; returns the exit code (0 every level completed, 1 one did not, 2 a bad solution).
int RunTour(const cli::Options& options, std::ostream& out, std::ostream& err);

// The folder of the solution scripts, and the solution and wrong-move script of a level by the
// name of its root object ("Level01" -> levels/solutions/Level01.txt, Level01.wrong.txt).
std::filesystem::path SolutionsFolder();
std::filesystem::path SolutionFile(const std::string& levelName);
std::filesystem::path WrongMoveFile(const std::string& levelName);

}  // namespace brimble
