#include "app/QtUserInterface.h"
#include "app/UnitCode_FileAssociation.h"
#include "app/UnitForm_Main.h"
#include "app/UnitForm_Splash.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "maintenance/UnitCode_CaseSynchronize.h"
#include "maintenance/UnitDataModule_Convert1.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "platform/UnitCode_UserInterface.h"
#include "search/UnitCode_Search.h"
#include "store/UnitDataModule_Lintara.h"

#include <QApplication>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace lintara;

namespace {

const char *kInstallDirMissing =
    "Entries in the Windows Registry for Lintara are missing.\n\nPlease reinstall Lintara on this computer.  If this "
    "error continues,\ncontact our Technical Support team and reference error code AS-1.";

std::string ExecutablePath(const char *argv0)
{
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0, ec).string() : p.string();
}

} // namespace

int main(int argc, char **argv)
{
    lintara::RegisterIndexServices();
    lintara::RegisterSearchServices();
    // The shell's hook runs before any window can exist, so that the
    // association switches also work without a display.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (ShellStartupHook(args, ExecutablePath(argv[0])))
        return 0;
    ComputerName();
    AppInstanceID();
    TInstanceChannel::Start();

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brennix"));
    QCoreApplication::setApplicationName(QStringLiteral("Lintara"));
    TQtUserInterface ui;
    SetUserInterface(&ui);

    int result = 1;
    if (InstallDir().empty()) {
        WarningBox(kInstallDirMissing);
    } else {
        ShowSplash();
        if (CreateDataModule()) {
            TCaseSynchronize::Register();
            TDataModule_Convert1::Register(*DataModule_Lintara);
            const QStringList qargs = QCoreApplication::arguments();
            auto mainForm = std::make_unique<TForm_Main>(qargs.size() > 1 ? qargs.at(1).toStdString() : std::string());
            ui.SetMainWindow(mainForm.get());
            mainForm->showMaximized();
            result = app.exec();
            mainForm.reset();
            DestroyDataModule();
        }
        CloseSplash(0);
    }
    SetUserInterface(nullptr);
    TInstanceChannel::Stop();
    return result;
}
