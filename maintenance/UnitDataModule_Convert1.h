// Conversion of a version-1 case (transcripts as three text blobs per row) into
// a version-2 case: a temporary copy is converted in place, compacted, checked,
// and put at the chosen name; the original only receives a numbered name.
#pragma once

#include "platform/UnitCode_Exceptions.h"

#include <memory>
#include <string>

namespace lintara {

class TDataModule_Lintara;
class TExclusiveFile;
class IStatusForm;

// A conversion step failed; reported with the status text of the moment.
class ECaseConvertError : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "ECaseConvertError"; }
};

// A condition the user can fix; reported with its message alone.
class ECaseConvertErrorPlain : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "ECaseConvertErrorPlain"; }
};

class TDataModule_Convert1 {
public:
    // session: the case session whose connection converts the work file and
    // finally opens the converted case.
    TDataModule_Convert1(TDataModule_Lintara &session, std::string sourceFile, int caseID);
    ~TDataModule_Convert1();
    TDataModule_Convert1(const TDataModule_Convert1 &) = delete;
    TDataModule_Convert1 &operator=(const TDataModule_Convert1 &) = delete;

    // Every step and every report; true when the converted case is open.
    bool Execute();

    // A destination given beforehand (the command line) skips the dialog; it
    // must still be a new file.
    void SetDestination(const std::string &fileName) { m_destFile = fileName; }

    // The first free "<source without extension>.NNN" name, from 001.
    static std::string RenamedName(const std::string &sourceFile);
    // Makes the conversion the session's handler of version-1 files.
    static void Register(TDataModule_Lintara &session);

private:
    bool AskDestination();
    void Run();
    void Step();
    void ExecStatement(const std::string &sql);
    void CompactWorkFile(const char *messageTemplate);
    void CheckCorruption(const std::string &message);
    void CreateTables();
    void ConvertHighlights();
    void ConvertTranscripts();
    void ConvertTranscript(int transcriptID);
    void OfferIndexing();
    void CleanUp();

    TDataModule_Lintara &m_session;
    std::string m_sourceFile;
    int m_caseID;
    std::string m_destFile;
    std::string m_workFile;
    std::string m_renamedOriginal;
    std::unique_ptr<TExclusiveFile> m_exclusive;
    std::unique_ptr<IStatusForm> m_status;
    bool m_success = false;
};

bool ConvertVersion1Case(TDataModule_Lintara &session, const std::string &sourceFile, int caseID);

} // namespace lintara
