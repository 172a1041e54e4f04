/*
 * Turns a selection of transcript rows into a sourced fact for the service behind ICorvane, and
 * builds the copy texts and the two VBScript texts handed over with each fact. SendToCorvane
 * settles highlights left by interrupted sends, writes a pending highlight whose id becomes the
 * fact's key, and asks the service to insert or update the fact. It deletes that highlight when no
 * fact was stored and settles it in every outcome, including a thrown error.
 * SettleAbandonedHighlights later uses that same key with LookupLink to tell which pending
 * highlights did get their fact.
 */
#include "viewer/UnitCode_SendToCorvane.h"

#include "corvane/UnitCode_Corvane.h"
#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_Citation.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"

#include <exception>
#include <utility>

namespace lintara {

namespace {

// printf-style template: %d takes the case id and %s the case file path. Given a link text, the
// script opens that case and selects the linked page lines over a DDE conversation, or shows a
// message when the link cannot be opened.
const char *const kMainScript = "Option Explicit\n"
                                "const nCaseID=%d\n"
                                "const sCasePath = \"%s\"\n"
                                "\n"
                                "Sub Main(LinkedFile)\n"
                                "\tDIM DDE, Lines\n"
                                "\tSet Lines = CreateObject(\"SendToCV.StringListObject\")\n"
                                "\tLines.Add \"OpenCaseFile id=\" & CStr(nCaseID) & \" fn=\"\"\" & sCasePath & \"\"\n"
                                "\tLines.Add \"SelectPageLines \" & LinkedFile\n"
                                "\tSet DDE = CreateObject(\"SendToCV.DDEClientConversation\")\n"
                                "\tDDE.ServiceAppPath = \"Lintara.exe\"\n"
                                "\tDDE.ServiceAppParams = \"/quick\"\n"
                                "\tDDE.SetLink \"Lintara\", \"Service\"\n"
                                "\tIf DDE.OpenLink Then\n"
                                "\t\tDDE.ExecuteMacroLines Lines, False\n"
                                "\tElse\n"
                                "\t\tMessageBox \"Corvane was not able to connect to Lintara.\" & vbCRLF & _\n"
                                "\t\t\t\"Please make sure you have Lintara 1.5 or higher installed.\", vbExclamation\n"
                                "\tEnd If\n"
                                "End Sub";

// OnBrowse drops the first three characters of the link text, so the "id=42" written as LinkText
// yields ID 42. The ItemList answer comes in pairs of lines, and each pair is folded into one item
// carrying the second line as its data. The items are sorted, the one whose data equals ID is
// preselected, and the chosen item comes back as "id=<data>".
const char *const kBrowseScript =
    "Option Explicit\n"
    "\n"
    "Function OnBrowse(LinkedFile)\n"
    "\tDIM DDE, ID\n"
    "\tIf Len(LinkedFile) > 3 Then\n"
    "\t   ID = Right(LinkedFile, Len(LinkedFile)-3)\n"
    "\t   If IsNumeric(ID) Then\n"
    "\t      ID = CInt(ID)\n"
    "\t   End If\n"
    "\tElse\n"
    "\t   ID = -1\n"
    "\tEnd If\n"
    "\tOnBrowse = \"\"\n"
    "\tSet DDE = CreateObject(\"SendToCV.DDEClientConversation\")\n"
    "\tDDE.ServiceAppPath = \"Lintara.exe\"\n"
    "\tDDE.ServiceAppParams = \"/quick\"\n"
    "\tDDE.SetLink \"Lintara\", \"Service\"\n"
    "\tIf DDE.OpenLink Then\n"
    "\t   OnBrowse = DoDlg(DDE.RequestData(\"ItemList\"), ID)\n"
    "\tElse\n"
    "\t   MessageBox \"Corvane was not able to connect to Lintara.\" & vbCRLF & _\n"
    "\t      \"Please make sure you have Lintara 1.5 or higher installed.\", vbExclamation\n"
    "\tEnd If\n"
    "End Function\n"
    "\n"
    "Function DoDlg(ItemList, ID)\n"
    "\tDIM Lines, DLG, I\n"
    "\tDoDlg = \"\"\n"
    "\tSet Lines = CreateObject(\"SendToCV.StringListObject\")\n"
    "\tLines.Text = ItemList\n"
    "\tIf Lines.Count < 2 Then\n"
    "\t   MessageBox \"Before browsing, you must open a Lintara case containing transcripts.\", vbExclamation\n"
    "\t   Exit Function\n"
    "\tEnd If\n"
    "\tI = Lines.Count-2\n"
    "\tWhile I >= 0\n"
    "\t   Lines.Data(I) = Lines(I+1)\n"
    "\t   Lines.Remove(I+1)\n"
    "\t   I = I - 2\n"
    "\tWEnd\n"
    "\tLines.Sort\n"
    "\tSet DLG = CreateObject(\"SendToCV.MultiSelectDlg\")\n"
    "\tDLG.Items = Lines\n"
    "\tFor I = 0 to DLG.Items.Count-1\n"
    "\t   If DLG.Data(I) = ID Then\n"
    "\t      DLG.ItemIndex = I\n"
    "\t   End If\n"
    "\tNext\n"
    "\tDLG.Caption = \"Browse for Lintara Transcript\"\n"
    "\tDLG.Msg = \"Select a transcript to link to:\"\n"
    "\tIf DLG.Show(Handle) Then\n"
    "\t   DoDlg = \"id=\" & CStr(DLG.Data(DLG.ItemIndex))\n"
    "\tEnd If\n"
    "End Function";

// The text's lines, split at CR LF, CR or LF.
std::vector<std::string> TextLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // A CR followed by LF is skipped as one break, so "a\r\nb" gives two lines, not three. A
        // break at the very end starts no empty line: "a\n" gives just "a". Empty text gives no
        // lines.
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++start;
    }
    return lines;
}

} // namespace

std::string CopyPageLineText(const TTranscriptData &data, int firstLine, const std::string &text)
{
    std::string result;
    int row = firstLine;
    for (const std::string &line : TextLines(text)) {
        // Lines beyond the transcript's last row reuse that row's page and line instead of reading
        // past the end.
        int capped = row < data.LineCount() ? row : data.LineCount() - 1;
        // With firstLine 10 and text "x\r\ny", the result holds row 10's "page:line  x" and row
        // 11's "page:line  y", each ending in CR LF.
        result += FormatStr("%d:%d  %s\r\n", data.PageNumOfLine(capped), data.LineNumOf(capped), line.c_str());
        ++row;
    }
    return result;
}

std::string CopySourceLinkText(const TTranscriptData &data, const TPageLineRange &range)
{
    return FormatStr("Lintara [id=%d %s] %s", data.TranscriptID(), PageLineCitation(range).c_str(),
                     data.Name().c_str());
}

std::string CorvaneMainScript(int caseID, const std::string &caseFile)
{
    return FormatStr(kMainScript, caseID, caseFile.c_str());
}

std::string CorvaneBrowseScript()
{
    return kBrowseScript;
}

TSendToCorvaneResult SendToCorvane(TDataModule_Lintara &dm, ICorvane &corvane, const TTranscriptData &data,
                                   int firstLine, int lastLine, const std::string &selectedText, bool update,
                                   bool includePgLn, std::uintptr_t windowHandle)
{
    TSendToCorvaneResult result;
    // A transcript that is gone returns the zeroed result: FactResult 0 and HighlightID 0.
    if (!dm.CheckTranscriptExists(data.TranscriptID()))
        return result;
    if (lastLine < firstLine)
        std::swap(firstLine, lastLine);
    // The range is taken after the swap, so it always runs from the earlier row to the later one.
    const TPageLineRange range = PageLineRangeOf(data, firstLine, lastLine);
    const TCvLinkedApplication identity = LinkedApplicationIdentity(windowHandle);

    TCvFileViewerScript script;
    script.Name = "Lintara";
    script.Language = "VBScript";
    script.Entry = "Main()";
    script.MainScript = CorvaneMainScript(dm.CaseID(), dm.CaseFileName());
    script.BrowseScript = CorvaneBrowseScript();
    // FileName is set only when VersionTest(5, 0, 1) passes; otherwise the script goes without
    // one.
    if (corvane.VersionTest(5, 0, 1))
        script.FileName = "Lintara.exe";

    TCvSourcedFact fact;
    fact.LinkedObject.ObjectKind = 0;
    fact.LinkedObject.ObjectType = 13;
    fact.LinkedObject.Name = data.Name();
    fact.LinkedObject.Script = std::move(script);
    // This "id=<transcript id>" is the link text the browse script strips its three-character
    // prefix from.
    fact.LinkedObject.LinkText = FormatStr("id=%d", data.TranscriptID());
    fact.LinkedObject.Identity = identity;
    fact.LinkedObject.Key = data.TranscriptID();
    // With includePgLn each line of the fact is prefixed with its page and line; otherwise the
    // plain selection is sent.
    fact.FactText = includePgLn ? CopyPageLineText(data, firstLine, selectedText) : selectedText;
    fact.Citation = FactCitation(SourceCiteName(dm, data), range);
    // Runs before this send's own pending highlight is written, so that highlight is never among
    // the ones examined.
    SettleAbandonedHighlights(dm, corvane);
    // The new highlight's id is the fact's key, and that key is what SettleAbandonedHighlights
    // looks up as a fact record.
    fact.Key = dm.AddPendingHighlight(data.TranscriptID(), range.PageStart, range.LineStart, range.PageEnd,
                                      range.LineEnd, CorvaneCaseFile());

    try {
        result.FactResult = update ? corvane.UpdateFact(fact) : corvane.InsertFact(fact);
    } catch (...) {
        // The highlight is deleted and then settled before the error propagates, so a failed call
        // leaves no pending highlight behind.
        dm.DeleteHighlight(fact.Key);
        dm.SettleHighlight(fact.Key);
        throw;
    }
    // An answer of 0 or below means no fact was stored, so the highlight goes and HighlightID
    // stays 0.
    if (result.FactResult <= 0)
        dm.DeleteHighlight(fact.Key);
    else
        result.HighlightID = fact.Key;
    // Settling runs for a kept and for a deleted highlight alike, ending its pending state.
    dm.SettleHighlight(fact.Key);
    return result;
}

int SettleAbandonedHighlights(TDataModule_Lintara &dm, ICorvane &corvane)
{
    int removed = 0;
    for (int id : dm.AbandonedHighlights(CorvaneCaseFile())) {
        TCvLinkLookup fact;
        try {
            fact = corvane.LookupLink(LinkedApplicationIdentity(), kCvRecordFact, id);
        } catch (const std::exception &) {
            // Highlights not yet reached stay unsettled and are examined again by the next send.
            return removed; // the fact store cannot answer: nothing can be proven yet
        }
        // The sender died after its fact was stored: the highlight is whole. Otherwise
        // its fact never came and nobody is entering it any more.
        if (!fact.Found) {
            dm.DeleteHighlight(id);
            ++removed;
        }
        // Settled whether kept or deleted, so the same highlight is not examined again.
        dm.SettleHighlight(id);
    }
    return removed;
}

} // namespace lintara
