/*
 * Works out the program-wide values once and caches them. The install folder is looked up in a
 * fixed order: an environment variable, then the system-wide configuration file, then two folders
 * near the executable. The result stays until ResolveInstallDir runs again. GUID texts and
 * NewRandomID use separate generators, and SeedRandom reseeds only the latter.
 */
#include "platform/UnitCode_Globals.h"

#include "platform/UnitCode_StringUtils.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lintara {

namespace {

// Empty when no folder was found; g_installResolved tells InstallDir whether a search has already
// run.
std::string g_installDir;
bool g_installResolved = false;

// Seeded on first use; the process id in the high bits separates processes started in the same
// clock tick.
std::mt19937 &Generator()
{
    static std::mt19937 gen(static_cast<unsigned>(std::chrono::high_resolution_clock::now().time_since_epoch().count() ^
                                                  (static_cast<unsigned>(getpid()) << 16)));
    return gen;
}

// An empty text stays empty, so a folder that was not found never becomes "/".
std::string WithSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

// The system-wide setting InstallDir, from /etc/xdg/Brennix/Lintara.conf, group [2.0].
std::string SystemInstallDirSetting()
{
    // A colon-separated list read in order, or /etc/xdg when unset or empty. The first InstallDir
    // line in group [2.0] ends the search even when its value is blank, which the caller treats as
    // not found.
    const char *dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = dirs && *dirs ? dirs : "/etc/xdg";
    for (const auto &d : SplitString(list, ':')) {
        std::ifstream in(d + "/Brennix/Lintara.conf");
        if (!in)
            continue;
        std::string line;
        bool inGroup = false;
        while (std::getline(in, line)) {
            std::string t = Trim(line);
            if (!t.empty() && t.front() == '[') {
                inGroup = (t == "[2.0]");
                continue;
            }
            if (inGroup && StartsWith(t, "InstallDir=")) {
                // 11 is the length of "InstallDir=", so only the value after the '=' remains.
                return Trim(t.substr(11));
            }
        }
    }
    return {};
}

} // namespace

const std::string &MessageCaption()
{
    static const std::string caption = kMessageCaption;
    return caption;
}

std::string ExecutableDir()
{
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return WithSlash(p.parent_path().string());
}

void ResolveInstallDir()
{
    // Set before searching, so an empty result is cached too and is not searched for again.
    g_installResolved = true;
    g_installDir.clear();
    if (const char *env = std::getenv("LINTARA_INSTALL_DIR"); env && *env) {
        g_installDir = WithSlash(env);
        return;
    }
    std::string setting = SystemInstallDirSetting();
    if (!setting.empty()) {
        g_installDir = WithSlash(setting);
        return;
    }
    std::string exe = ExecutableDir();
    if (!exe.empty()) {
        // A build tree keeps Bin/ beside bin/; an installed tree keeps it in share/lintara/.
        fs::path up = fs::path(exe).parent_path().parent_path();
        // For an executable in /usr/bin/, parent_path gives "/usr/bin" and then "/usr", so /usr is
        // tried first and then /usr/share/lintara; the first holding Bin/template.dtx wins.
        for (const fs::path &dir : {up, up / "share" / "lintara"}) {
            std::error_code ec;
            if (fs::exists(dir / "Bin" / "template.dtx", ec)) {
                g_installDir = WithSlash(dir.string());
                break;
            }
        }
    }
}

const std::string &InstallDir()
{
    if (!g_installResolved)
        ResolveInstallDir();
    return g_installDir;
}

std::string NewGuidString()
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    static std::random_device rd;
    // Seeded once inside the lock, which also keeps threads from drawing from gen at the same
    // time.
    static std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd() ^
                               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // a gives the first sixteen hex digits (8-4-4) and b the last sixteen (4-12).
    uint64_t a = gen(), b = gen();
    // Version 4, variant 1.
    a = (a & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
    b = (b & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
    return FormatStr("{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32),
                     static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                     static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
}

const std::string &AppInstanceID()
{
    // Made on the first call, so every call in one run returns the same text.
    static const std::string id = NewGuidString();
    return id;
}

const std::string &ComputerName()
{
    static const std::string name = [] {
        char buf[256] = {};
        // The zeroed buffer and the byte held back keep the text terminated even when the name is
        // cut short.
        if (gethostname(buf, sizeof buf - 1) != 0)
            return std::string();
        // The whole host name: names that differ only after some characters or
        // labels are still different computers.
        return Trim(buf);
    }();
    return name;
}

std::string LoginName()
{
    // The account the process runs as, not $USER: a job started with another
    // identity (su, setpriv, cron) may carry the starter's environment.
    if (struct passwd *pw = getpwuid(geteuid()))
        return pw->pw_name;
    if (const char *u = std::getenv("USER"); u && *u)
        return u;
    // With no account entry and no $USER, the numeric id is returned, e.g. "1000".
    return std::to_string(geteuid());
}

int NewRandomID()
{
    std::uniform_int_distribution<int> dist(0, 2147483646);
    int id;
    do {
        id = dist(Generator());
    } while (id == 0);
    return id;
}

void SeedRandom(unsigned seed)
{
    Generator().seed(seed);
}

} // namespace lintara
