// The one start-up registration of every program (the application,
// lintara-cli, the test and benchmark programs, the fuzz targets). The case
// session reaches the folders above store/ only through what is registered
// here; maintenance/ sees every registrant without a new edge.
#pragma once

namespace lintara {

// What a program offers beyond what every case needs.
struct TServiceOptions {
    // Synchronising the open case with another case file.
    bool Synchronize = false;
    // Converting a version-1 case file as it is opened; the converted case is
    // opened in the program's data module (DataModule_Lintara).
    bool ConvertVersion1 = false;
};

// Registers the word index's and the search's services, which every case
// needs, and the chosen maintenance ones. Called first thing in main.
void InstallServices(const TServiceOptions &options = {});

} // namespace lintara
