/*
 * Writes a generated report to a PDF, either to a file the user names (or a preset name) or to a
 * temporary file that is sent by mail. A caller must run Prepare, then Render, then Finish, in
 * that order. Prepare fixes m_fileName and may end the command. Render plays the pages into that
 * file. Finish offers to open the file or sends the mail. When there is no mail program, the mail
 * path can fall back to a TRenderPDFToFile and copy the already rendered temporary file into the
 * chosen name. The mail renderer's destructor deletes its temporary file.
 */
#include "print/UnitComp_RenderPDF.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_FormState.h"
#include "platform/UnitCode_OutputFile.h"
#include "platform/UnitCode_SendMail.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "platform/UnitComp_DocumentOpener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace lintara {

const char *const SEmailBody =
    "The attached report is an Adobe\u00ae Acrobat\u00ae PDF file created by Lintara.\n\nTo open the attached report, "
    "you must have Adobe\u00ae Acrobat\u00ae or Adobe\u00ae Reader\u00ae installed on your computer.\n\nYou can "
    "download the free Adobe\u00ae Reader\u00ae at the following URL:\n\nhttps://get.adobe.com/reader/";

namespace {

const char *const SRenderError =
    "An error occurred while trying to save the report to a Adobe PDF file.\n\nError Class:  %s\nError Message:  %s";
const char *const SOpenSavedPdf = "The report has been saved as an Adobe PDF file.\nDo you want to open it now?";

// The folder the PDF save dialog last used.
const char *const kPdfFolderSetting = "DataDirPDF";

} // namespace

QString SafeFileNameOf(const QString &title)
{
    QString name = title;
    for (QChar &c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QChar(' ');
    return name;
}

// For example, "Smith v. Jones" becomes "Smith v. Jones.pdf".
QString DefaultPdfFileName(const QString &title)
{
    return SafeFileNameOf(title) + TRenderPDFBase::Extension();
}

// Any std::exception from rendering is turned into one text with its class name and message. A
// silent (preset) run passes that text up as an Exception, because no user is asked anything. An
// interactive run shows the text first and then throws EPrintAbort, which RenderToPdf catches
// without a second message.
void TRenderPDFBase::Render(const TGeneratedReport &report)
{
    try {
        RenderPagesToPdf(report, m_fileName);
    } catch (const std::exception &e) {
        const std::string text = FormatStr(SRenderError, ExceptionClassName(e), e.what());
        if (m_silent)
            throw Exception(text);
        ErrorBox(text);
        throw EPrintAbort();
    }
}

bool TRenderPDFToFile::Prepare(const QString &title, const QString &presetFileName)
{
    // A target that will be refused is said before the pages are generated.
    if (!presetFileName.isEmpty()) {
        // With a preset name the run is silent: Finish asks nothing, and a refused target is
        // thrown straight to the caller by CheckOutputFile.
        m_fileName = presetFileName;
        m_silent = true;
        CheckOutputFile(m_fileName.toStdString(), {.Cases = {m_caseFile}});
        return true;
    }
    TFileDialogOptions o;
    o.Title = ("Save As " + DisplayName()).toStdString();
    // With ".pdf" this yields the filter "Adobe PDF (*.pdf)|*.pdf" and the default extension
    // "pdf".
    o.Filter = (DisplayName() + " (*" + Extension() + ")|*" + Extension()).toStdString();
    o.DefaultExt = Extension().mid(1).toStdString();
    o.FileName = DefaultPdfFileName(title).toStdString();
    o.InitialDir = ReadLastFolder(kPdfFolderSetting);
    o.Save = true;
    o.OverwritePrompt = true;
    // A refused name shows the reason and reopens the dialog with that name filled in. An empty
    // result means the dialog was cancelled, so the method returns false.
    for (;;) {
        const auto names = UI().PromptForFileName(o);
        if (names.empty())
            return false;
        try {
            CheckOutputFile(names.front(), {.Cases = {m_caseFile}});
        } catch (const EOutputRefused &e) {
            ErrorBox(e.what());
            o.FileName = names.front();
            continue;
        }
        m_fileName = QString::fromStdString(names.front());
        // The folder is stored only once a name has been accepted, so a cancelled or refused
        // choice leaves the remembered folder unchanged.
        WriteLastFolder(kPdfFolderSetting, ExtractFileDir(names.front()));
        return true;
    }
}

void TRenderPDFToFile::Finish()
{
    // A silent run ends here without the open prompt.
    if (m_silent)
        return;
    if (ConfirmYesNo(SOpenSavedPdf))
        OpenDocumentOrSay(m_fileName.toStdString());
}

bool TRenderPDFToEmail::Prepare(const QString &title, const QString &presetFileName)
{
    // The attachment is named after the preset name if there is one, otherwise after the report
    // title.
    m_attachmentName = presetFileName.isEmpty() ? title : presetFileName;
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/lintara-XXXXXX.pdf"));
    // The file must outlive the QTemporaryFile object so that Render can write to it by name. The
    // destructor removes it.
    file.setAutoRemove(false);
    if (!file.open())
        throw Exception("A temporary file for the report could not be created in " + QDir::tempPath().toStdString());
    m_fileName = file.fileName();
    return true;
}

void TRenderPDFToEmail::Finish()
{
    // The attachment's file name is the title made safe plus ".pdf". The raw title is passed as
    // the next argument.
    const TMailOutcome sent =
        SendFileByEmail(m_fileName.toStdString(), (SafeFileNameOf(m_attachmentName) + Extension()).toStdString(),
                        m_attachmentName.toStdString(), SEmailBody);
    // Only the NoMailProgram outcome leads to the offer to save instead. Every other outcome, or a
    // declined offer, ends here.
    if (sent != TMailOutcome::NoMailProgram || !AskToSaveInsteadOfMail("the report as an Adobe PDF file"))
        return;
    TRenderPDFToFile saved;
    saved.SetCaseFile(m_caseFile);
    // The fallback saver gets the same case file, and with no preset name it shows the save
    // dialog, is not silent, and its Finish offers to open the file.
    if (!saved.Prepare(m_attachmentName, QString()))
        return;
    try {
        // The PDF rendered for the mail is copied rather than rendered again. A failure shows the
        // error and skips the open prompt.
        TOutputFile out(saved.FileName().toStdString(), {.Cases = {m_caseFile}});
        out.WriteFrom(m_fileName.toStdString());
        out.Commit();
    } catch (const std::exception &e) {
        ErrorBox(FormatStr(SRenderError, ExceptionClassName(e), e.what()));
        return;
    }
    saved.Finish();
}

TRenderPDFToEmail::~TRenderPDFToEmail()
{
    // m_fileName is empty only when Prepare never ran, so a temporary file that was created is
    // always removed, whether or not it was sent.
    if (!m_fileName.isEmpty())
        QFile::remove(m_fileName);
}

} // namespace lintara
