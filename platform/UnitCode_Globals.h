// Program-wide values, set once at start-up and read-only afterwards.
#pragma once

#include "Version.h"

#include <string>

namespace lintara {

// The program's version, from the project's version in CMakeLists.txt.
inline constexpr int kVersionMajor = LINTARA_VERSION_MAJOR;
inline constexpr int kVersionMinor = LINTARA_VERSION_MINOR;
inline constexpr int kVersionBuild = LINTARA_VERSION_BUILD;
inline constexpr const char *kProductVersion = LINTARA_VERSION_TEXT; // "2.0"
inline constexpr const char *kProductBuild = LINTARA_BUILD_TEXT;     // "Build 008"
// "Lintara 2.0 (Build 008)": what --version prints.
inline constexpr const char *kVersionText = "Lintara " LINTARA_VERSION_TEXT " (" LINTARA_BUILD_TEXT ")";

inline constexpr const char *kMessageCaption = "Lintara 2";

// "Lintara 2": the caption of every message box.
const std::string &MessageCaption();

// The install folder (with a trailing slash), empty when it cannot be found:
// $LINTARA_INSTALL_DIR, else the system-wide setting InstallDir, else the folder
// above the executable's bin/ when it holds Bin/template.dtx, else that
// folder's share/lintara/ (an installed program) when it does.
const std::string &InstallDir();
// Resolves InstallDir again (tests change the environment).
void ResolveInstallDir();
// The folder that holds the running executable, with a trailing slash.
std::string ExecutableDir();

// A new GUID in braces and upper-case hexadecimal, fresh for every run.
const std::string &AppInstanceID();
// The computer's host name, whole, trimmed.
const std::string &ComputerName();
// The login name of the account the process runs as.
std::string LoginName();

// A new random GUID text in braces, upper-case hexadecimal.
std::string NewGuidString();

// Random identifiers from 1 to 2147483646; the generator is seeded once from the clock.
int NewRandomID();
void SeedRandom(unsigned seed);

} // namespace lintara
