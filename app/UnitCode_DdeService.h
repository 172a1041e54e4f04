// The macros and the item of the "Service" topic that Corvane's link scripts
// use: "OpenCaseFile" and "SelectPageLines", and the item "ItemList". The
// parsing is here; the work is the application's, through IDdeServiceHost.
#pragma once

#include <string>
#include <vector>

namespace lintara {

class TTranscriptList;

inline constexpr const char *kDdeServiceName = "Lintara";
inline constexpr const char *kDdeTopic = "Service";
inline constexpr const char *kDdeItemList = "ItemList";

// What the macros need of the application; the main window implements it.
class IDdeServiceHost {
public:
    virtual ~IDdeServiceHost() = default;
    virtual void RestoreAndBringToFront() = 0;
    virtual bool IsCaseOpen() const = 0;
    virtual int OpenCaseID() const = 0;
    virtual void DoOpenCase(const std::string &fileName) = 0;
    // The case window selects the transcript; false when the case has no such transcript.
    virtual bool SelectTranscript(int transcriptID) = 0;
    virtual void ProcessMessages() = 0;
    // The transcript window selects the lines (either order) and takes the focus.
    virtual void SelectPageLines(int pageStart, int lineStart, int lineEnd, int pageEnd) = 0;
    // The lines of the item "ItemList".
    virtual std::vector<std::string> ItemList() const = 0;
};

// A parsed source reference; what the text did not reach keeps its default.
struct TSourceReference {
    int TranscriptID = 0;
    int PageStart = 1, LineStart = 1;
    int PageEnd = 1, LineEnd = 1;
    bool operator==(const TSourceReference &) const = default;
};

TSourceReference ParseSourceReference(const std::string &argument);

// The case ID (-1 when it is not a number, or when there is no "id=") and the
// file (empty when there is no fn=") of an "OpenCaseFile" argument.
struct TOpenCaseArgument {
    bool HasID = false;
    int CaseID = -1;
    std::string FileName;
};
TOpenCaseArgument ParseOpenCaseArgument(const std::string &argument);

// The command lines of a macro text: "{sep}" separates lines too.
std::vector<std::pair<std::string, std::string>> SplitMacro(const std::string &macro);

// "ItemList": name and TranscriptID lines, in the transcript list's order.
std::vector<std::string> BuildItemList(const TTranscriptList &transcripts);

// Integer of a text as Delphi's StrToIntDef reads it: optional sign and digits.
int StrToIntDef(const std::string &text, int fallback);

class TDdeService {
public:
    explicit TDdeService(IDdeServiceHost &host) : m_host(host) {}
    void Execute(const std::string &macro);
    // The item's lines; false for an unknown item.
    bool Request(const std::string &item, std::vector<std::string> &lines) const;

private:
    void OpenCaseFile(const std::string &argument);
    void SelectPageLines(const std::string &argument);

    IDdeServiceHost &m_host;
};

} // namespace lintara
