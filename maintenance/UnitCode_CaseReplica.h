// The replica: a compacted copy of a case file (optionally without its word
// index, optionally zipped), saved to a file or attached to an e-mail (or,
// with no mail program, saved instead when the user wants). The case file
// itself is never changed.
#pragma once

#include "platform/UnitCode_SendMail.h"

#include <functional>
#include <memory>
#include <string>

namespace lintara {

class TExclusiveFile;

// One file into a new zip archive, stored under a name without folder path.
// The archive is made beside its place and renamed there when whole; an
// archive name that is a case or a case's working file is refused.
class TZipFile {
public:
    bool ZipFile(const std::string &source, const std::string &archive, bool showError, bool deleteSource,
                 const std::string &storedName);
    const std::string &LastError() const { return m_lastError; }

private:
    void ZipInto(const std::string &source, const std::string &archive, const std::string &storedName);

    std::string m_lastError;
};

enum class TReplicaOutput { SaveFile = 1, SaveZipped = 2, Email = 3, EmailZipped = 4 };

// Sends one message with one attachment shown under attachmentName
// (platform/UnitCode_SendMail's SendFileByEmail unless a test sets another).
using TSendFileByEmail = std::function<TMailOutcome(const std::string &file, const std::string &attachmentName,
                                                    const std::string &subject, const std::string &text)>;

class TCaseReplica {
public:
    explicit TCaseReplica(std::string caseFile);
    ~TCaseReplica();
    TCaseReplica(const TCaseReplica &) = delete;
    TCaseReplica &operator=(const TCaseReplica &) = delete;

    // Holds the case file for this process alone; warns and returns false when
    // another user has it open.
    bool Start();
    // The Finish button: asks for the destination, makes and delivers the
    // replica. True when the wizard closes; false leaves it open (also after a
    // reported failure, with every temporary file removed).
    bool Finish(TReplicaOutput output, bool deleteWordIndex);
    // Finish with the destination given: a file (options 1, 2) or the
    // attachment name (options 3, 4). storedName: the name inside a zip
    // (its extension becomes ".ln2"); empty: the destination's title.
    bool Make(TReplicaOutput output, bool deleteWordIndex, const std::string &destination,
              const std::string &storedName = {});
    // The first click on the check box warns once.
    void DeleteWordIndexClicked();

    std::string DefaultName() const;
    // The e-mail attachment name as typed, cut before the first character a
    // file name cannot hold (and to 50 characters), trimmed.
    static std::string CleanAttachmentName(const std::string &text);
    // The name inside the archive: the extension replaced by (or given) ".ln2".
    static std::string StoredName(const std::string &name);

    void SetMailer(TSendFileByEmail mailer) { m_mailer = std::move(mailer); }
    bool Held() const { return m_exclusive != nullptr; }

private:
    std::string AskDestination(TReplicaOutput output);
    std::string AskAttachmentName();
    bool Deliver(TReplicaOutput output, bool deleteWordIndex, const std::string &destination);
    // The result over the destination, whole or not at all; false when it
    // could not be written, EOutputRefused for a destination never written.
    // A replica (not a zip) may replace an older replica that nobody has open.
    bool SaveResult(const std::string &result, const std::string &destination, bool overCase) const;
    void MakeReplica(TReplicaOutput output, bool deleteWordIndex, const std::string &storedName);
    void DeleteTempFiles();

    std::string m_caseFile;
    std::unique_ptr<TExclusiveFile> m_exclusive;
    std::string m_copyFile;
    std::string m_compactedFile;
    std::string m_resultFile;
    bool m_warnedIndex = false;
    TSendFileByEmail m_mailer = SendFileByEmail;
};

} // namespace lintara
