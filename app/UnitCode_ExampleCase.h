// The example case installed with the program, and its spare copy.
#pragma once

#include <string>
#include <vector>

namespace lintara {

// "Tillbrook.ln2".
const std::vector<std::string> &ExampleCases();
// InstallDir + "Lintara Data/Examples/".
std::string ExampleFolder();
// ExampleFolder() + "Spare Copies/".
std::string ExampleSpareFolder();
// Copies the spare over the example; warns and returns false while the
// example is in use.
bool RefreshExampleCase(const std::string &fileName);

} // namespace lintara
