// The example case installed with the program, and its spare copy.
#pragma once

#include <string>
#include <vector>

namespace lintara {

// "Tillbrook.ln2".
const std::vector<std::string> &ExampleCases();
// InstallDir + "Lintara Data/Examples/"; for an installed program (share/lintara/)
// or a read-only folder, the user's own copy in $XDG_DATA_HOME/lintara/Examples/.
std::string ExampleFolder();
// The installed "Lintara Data/Examples/Spare Copies/".
std::string ExampleSpareFolder();
// Makes the user's copy of the example from the spare when there is none yet;
// true when the example is there.
bool EnsureExampleCase(const std::string &fileName);
// Copies the spare over the example; warns and returns false while the
// example is in use.
bool RefreshExampleCase(const std::string &fileName);

} // namespace lintara
