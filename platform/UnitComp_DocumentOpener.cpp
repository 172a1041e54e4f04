/*
 * Starts xdg-open on a file and returns at once; the outcome arrives later through the process's
 * finished and errorOccurred handlers, each of which schedules the process's deletion. A missing
 * file is reported before anything starts, and a failure is shown only when xdg-open cannot start
 * or exits badly within kOpenDocumentGraceMs.
 */
#include "platform/UnitComp_DocumentOpener.h"

#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_UserInterface.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace lintara {

void OpenDocumentOrSay(const std::string &file)
{
    if (!FileExists(file)) {
        ErrorBox(OpenDocumentFailureText(file, 2));
        return;
    }
    // Where no desktop session answers, xdg-open runs the viewer itself and
    // lasts as long as it: waiting for it would freeze the window.
    auto *process = new QProcess(QCoreApplication::instance());
    QElapsedTimer clock;
    clock.start();
    QObject::connect(process, &QProcess::finished, process,
                     [process, clock, file](int code, QProcess::ExitStatus status) {
                         // A bad exit after the grace period says nothing; a crash is reported
                         // with a fixed code rather than its exit code.
                         const bool early = clock.elapsed() < kOpenDocumentGraceMs;
                         process->deleteLater();
                         if (early && (status != QProcess::NormalExit || code != 0))
                             ErrorBox(OpenDocumentFailureText(file, status == QProcess::NormalExit ? code : 4));
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, file](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        process->deleteLater();
        ErrorBox(OpenDocumentFailureText(file, -1));
    });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QStringLiteral("xdg-open"), {QString::fromStdString(file)});
}

} // namespace lintara
