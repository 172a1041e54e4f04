// The two PDF outputs of a report run: a file chosen in a save dialog (or
// preset; the dialog starts in the folder it last saved to), and a temporary
// file mailed through the desktop's mail client, or saved instead when there
// is no mail client.
#pragma once

#include "print/UnitComp_BasePrintControl.h"

#include <QString>
#include <QStringList>

#include <string>

namespace lintara {

class TRenderPDFBase {
public:
    virtual ~TRenderPDFBase() = default;

    static QString DisplayName() { return QStringLiteral("Adobe PDF"); }
    static QString Extension() { return QStringLiteral(".pdf"); }

    // Called after a successful run: open the file, or send the mail.
    virtual void Finish() = 0;
    // False ends the command (a cancelled save dialog).
    virtual bool Prepare(const QString &title, const QString &presetFileName) = 0;
    void SetOutline(const QStringList &) {}
    bool IsSilent() const { return m_silent; }
    // The case the report comes from: the output may not replace it.
    void SetCaseFile(const std::string &caseFile) { m_caseFile = caseFile; }
    const QString &FileName() const { return m_fileName; }

    // Plays the pages into the output file. A failure shows the rendering
    // error and aborts (silent: raises it to the caller).
    void Render(const TGeneratedReport &report);

protected:
    QString m_fileName;
    std::string m_caseFile;
    bool m_silent = false;
};

class TRenderPDFToFile : public TRenderPDFBase {
public:
    void Finish() override;
    bool Prepare(const QString &title, const QString &presetFileName) override;
};

class TRenderPDFToEmail : public TRenderPDFBase {
public:
    ~TRenderPDFToEmail() override;
    void Finish() override;
    bool Prepare(const QString &title, const QString &presetFileName) override;

private:
    QString m_attachmentName;
};

// The title with every character a file name may not hold replaced by a blank.
QString SafeFileNameOf(const QString &title);
// The save dialog's default name: the safe title and ".pdf".
QString DefaultPdfFileName(const QString &title);

extern const char *const SEmailBody;

} // namespace lintara
