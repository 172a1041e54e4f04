/*
 * Parses the text of DDE execute and request calls and hands the work to an IDdeServiceHost.
 * Execute splits a macro into command lines with SplitMacro; each known command then parses its
 * argument with ParseOpenCaseArgument or ParseSourceReference, both built on StrToIntDef, and
 * calls the host. Unknown commands and blank lines are skipped. Request answers only the list
 * item, whose lines come from the host.
 */
#include "app/UnitCode_DdeService.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_WordList.h"

#include <climits>

namespace lintara {

namespace {

// Takes the next blank-separated token off the front of rest.
std::string NextToken(std::string &rest)
{
    // The rest is trimmed first, so runs of blanks between tokens do not yield empty tokens.
    rest = Trim(rest);
    std::size_t blank = rest.find(' ');
    std::string token = Trim(rest.substr(0, blank));
    rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
    return token;
}

struct TToken {
    std::string Key, Value;
};

TToken SplitToken(const std::string &token)
{
    // Key and value are both upper-cased, so "id=12" and "ID=12" match alike.
    std::string upper = UpperCaseAscii(token);
    std::size_t eq = upper.find('=');
    if (eq == std::string::npos)
        return {upper, {}};
    return {upper.substr(0, eq), upper.substr(eq + 1)};
}

} // namespace

int StrToIntDef(const std::string &text, int fallback)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // An empty text, a lone "+" or "-", or any non-digit gives the fallback.
    if (i == text.size())
        return fallback;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return fallback;
        value = value * 10 + (text[i] - '0');
        // The limit is INT_MAX + 1 so that "-2147483648" still fits after negation, while
        // "2147483648" fails the final range check; stopping early also keeps long long from
        // overflowing on long digit runs.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return fallback;
    }
    value = negative ? -value : value;
    return value > INT_MAX || value < INT_MIN ? fallback : static_cast<int>(value);
}

TSourceReference ParseSourceReference(const std::string &argument)
{
    TSourceReference ref;
    std::string rest = argument;
    TToken t = SplitToken(NextToken(rest));
    if (t.Key != "ID")
        return ref;
    ref.TranscriptID = StrToIntDef(t.Value, 0);
    // A missing, non-numeric or non-positive ID stops parsing with everything else at its default.
    if (ref.TranscriptID <= 0)
        return ref;
    t = SplitToken(NextToken(rest));
    if (t.Key != "PG")
        return ref;
    ref.PageStart = StrToIntDef(t.Value, 1);
    ref.PageEnd = ref.PageStart;
    t = SplitToken(NextToken(rest));
    if (t.Key != "LN")
        return ref;
    ref.LineStart = StrToIntDef(t.Value, 1);
    ref.LineEnd = ref.LineStart;
    t = SplitToken(NextToken(rest));
    if (t.Key != "-")
        return ref;
    t = SplitToken(NextToken(rest));
    if (t.Key == "PG") {
        ref.PageEnd = StrToIntDef(t.Value, ref.PageStart);
        t = SplitToken(NextToken(rest));
        if (t.Key == "LN")
            ref.LineEnd = StrToIntDef(t.Value, ref.LineStart);
    } else if (t.Key == "LN") {
        ref.LineEnd = StrToIntDef(t.Value, ref.LineStart);
    }
    return ref;
}

TOpenCaseArgument ParseOpenCaseArgument(const std::string &argument)
{
    TOpenCaseArgument result;
    std::string text = argument;
    // "id=" and "fn=\"" are matched case-sensitively: 'id=7 fn="/data/a.case' gives HasID, CaseID
    // 7 and that path.
    std::size_t id = text.find("id=");
    if (id != std::string::npos) {
        result.HasID = true;
        text.erase(0, id + 3);
        std::size_t blank = text.find(' ');
        result.CaseID = StrToIntDef(text.substr(0, blank), -1);
        // The ID and its blank are cut off, so fn= is searched only in what follows.
        text.erase(0, blank == std::string::npos ? text.size() : blank + 1);
    }
    std::size_t fn = text.find("fn=\"");
    if (fn != std::string::npos) {
        // Corvane's script sends the path with its opening quote only.
        std::string file = Trim(text.substr(fn + 4));
        if (!file.empty() && file.back() == '"')
            file.pop_back();
        result.FileName = Trim(file);
    }
    return result;
}

std::vector<std::pair<std::string, std::string>> SplitMacro(const std::string &macro)
{
    std::string text;
    text.reserve(macro.size());
    for (std::size_t i = 0; i < macro.size();) {
        // Each "{sep}" becomes '\r' before splitting, so "A x{sep}B y" gives the pairs (A, x) and
        // (B, y).
        if (macro.compare(i, 5, "{sep}") == 0) {
            text += '\r';
            i += 5;
        } else {
            text += macro[i++];
        }
    }
    std::vector<std::pair<std::string, std::string>> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = Trim(text.substr(start, end - start));
        std::size_t blank = line.find(' ');
        std::string command = Trim(line.substr(0, blank));
        std::string argument = blank == std::string::npos ? std::string() : Trim(line.substr(blank + 1));
        lines.emplace_back(command, argument);
        start = end + 1;
        // A "\r\n" pair counts as one break; other consecutive breaks give an entry with an empty
        // command.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++start;
    }
    return lines;
}

std::vector<std::string> BuildItemList(const TTranscriptList &transcripts)
{
    std::vector<std::string> lines;
    // Two lines per transcript, its text then its ID, so three transcripts give six lines.
    lines.reserve(static_cast<std::size_t>(transcripts.Count()) * 2);
    for (int i = 0; i < transcripts.Count(); ++i) {
        lines.push_back(transcripts.Texts(i));
        lines.push_back(std::to_string(transcripts.IDs(i)));
    }
    return lines;
}

void TDdeService::Execute(const std::string &macro)
{
    m_host.RestoreAndBringToFront();
    for (const auto &[command, argument] : SplitMacro(macro)) {
        // A failure of one line is reported by whoever failed; the next lines still run.
        try {
            // Only EAbort is caught; any other exception leaves Execute and the remaining lines do
            // not run.
            if (SameTextAscii(command, "OpenCaseFile"))
                OpenCaseFile(argument);
            else if (SameTextAscii(command, "SelectPageLines"))
                SelectPageLines(argument);
        } catch (const EAbort &) {
        }
    }
}

bool TDdeService::Request(const std::string &item, std::vector<std::string> &lines) const
{
    if (!SameTextAscii(item, kDdeItemList))
        return false;
    lines = m_host.ItemList();
    return true;
}

void TDdeService::OpenCaseFile(const std::string &argument)
{
    TOpenCaseArgument arg = ParseOpenCaseArgument(argument);
    // An open case with the same ID is left as it is; otherwise the host opens the file, even when
    // no fn= gave a name.
    if (arg.HasID && m_host.IsCaseOpen() && m_host.OpenCaseID() == arg.CaseID)
        return;
    m_host.DoOpenCase(arg.FileName);
}

void TDdeService::SelectPageLines(const std::string &argument)
{
    if (!m_host.IsCaseOpen())
        return;
    TSourceReference ref = ParseSourceReference(argument);
    if (!m_host.SelectTranscript(ref.TranscriptID)) {
        ErrorBox("Cannot find Transcript ID = " + std::to_string(ref.TranscriptID) + ".");
        return;
    }
    m_host.ProcessMessages();
    m_host.SelectPageLines(ref.PageStart, ref.LineStart, ref.LineEnd, ref.PageEnd);
}

} // namespace lintara
