/*
 * Shows one transcript as read-only, unwrapped monospace text under a bold header holding its
 * name. Each editor block is one transcript line prefixed with its page and line number.
 * LoadTranscript builds that text from a TTranscriptData filled by the data module and keeps the
 * object. The navigation and selection methods turn page:line pairs into line indexes through that
 * object and rely on editor block i being line i. With no transcript loaded, the ID reads 0, the
 * name is empty, the page:line and selection calls do nothing, and export writes nothing.
 */
#include "app/UnitForm_TranscriptReader.h"

#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace lintara {

TForm_TranscriptReader::TForm_TranscriptReader(QWidget *parent) : QWidget(parent)
{
    setObjectName("Form_TranscriptReader");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Label_Header = new QLabel(this);
    // StrongFocus lets FocusHeader move keyboard focus to the label.
    Label_Header->setFocusPolicy(Qt::StrongFocus);
    Label_Header->setContentsMargins(6, 3, 6, 3);
    Label_Header->setAutoFillBackground(true);
    QFont f = Label_Header->font();
    f.setBold(true);
    Label_Header->setFont(f);
    layout->addWidget(Label_Header);
    Memo_Text = new QPlainTextEdit(this);
    Memo_Text->setReadOnly(true);
    // No wrapping keeps one visible row per block, so scrolling and selection follow transcript
    // lines.
    Memo_Text->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo_Text->setFont(QFont(QStringLiteral("Courier New"), 10));
    layout->addWidget(Memo_Text);
}

TForm_TranscriptReader::~TForm_TranscriptReader() = default;

int TForm_TranscriptReader::ShownTranscriptID() const
{
    return m_data ? m_data->TranscriptID() : 0;
}

std::string TForm_TranscriptReader::ShownTranscriptName() const
{
    return m_data ? m_data->Name() : std::string();
}

void TForm_TranscriptReader::LoadTranscript(int transcriptID)
{
    // Loaded into a fresh object, so the transcript on show is replaced only when loading
    // succeeds.
    auto data = std::make_unique<TTranscriptData>();
    data->SetTranscriptID(transcriptID);
    // Without a data module, or when loading fails, the window is cleared rather than left showing
    // the previous transcript.
    if (!DataModule_Lintara || !DataModule_Lintara->LoadTranscript(*data)) {
        ClearTranscript();
        return;
    }
    // When the ID is not in the transcript list, the name stays as the load left it.
    if (const TDBItemData *item = DataModule_Lintara->TranscriptList().FindByID(transcriptID))
        data->SetName(item->Text);
    QString text;
    // Reserves room for about 60 characters per line to cut reallocations.
    text.reserve(data->LineCount() * 60);
    for (int i = 0; i < data->LineCount(); ++i) {
        // Both fields are right-aligned: page 12, line "5" gives "  12: 5  " before the line's
        // text.
        text += QStringLiteral("%1:%2  ")
                    .arg(data->PageNumOfLine(i), 4)
                    .arg(QString::fromStdString(data->LineNumText(i)), 2);
        text += QString::fromStdString(data->LineText(i));
        // No newline after the last line, so the block count equals the line count.
        if (i + 1 < data->LineCount())
            text += '\n';
    }
    // m_data changes only after the text is built, so the header and the editor stay consistent
    // with it.
    m_data = std::move(data);
    Label_Header->setText(QString::fromStdString(m_data->Name()));
    Memo_Text->setPlainText(text);
}

void TForm_TranscriptReader::ClearTranscript()
{
    m_data.reset();
    Label_Header->clear();
    Memo_Text->clear();
}

void TForm_TranscriptReader::SelectLines(int first, int last)
{
    QTextDocument *doc = Memo_Text->document();
    QTextBlock a = doc->findBlockByNumber(first);
    QTextBlock b = doc->findBlockByNumber(last);
    if (!a.isValid() || !b.isValid())
        return;
    QTextCursor c(a);
    // A block's length counts its separator, so the minus 1 ends the selection at the last
    // character of the last line.
    c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    Memo_Text->setTextCursor(c);
    Memo_Text->centerCursor();
}

void TForm_TranscriptReader::GoToPageLine(int pageNum, int lineNum)
{
    if (!m_data)
        return;
    // A negative index means no matching line; the cursor then stays where it was.
    int index = m_data->LineIndexOf(pageNum, lineNum, true);
    if (index < 0)
        return;
    QTextCursor c(Memo_Text->document()->findBlockByNumber(index));
    Memo_Text->setTextCursor(c);
    Memo_Text->centerCursor();
}

void TForm_TranscriptReader::SelectPageLines(int pageStart, int lineStart, int pageEnd, int lineEnd)
{
    if (!m_data)
        return;
    int first = m_data->LineIndexOf(pageStart, lineStart, true);
    int last = m_data->LineIndexOf(pageEnd, lineEnd, false);
    // Selects only when both ends are found and the end is not before the start.
    if (first >= 0 && last >= first)
        SelectLines(first, last);
}

bool TForm_TranscriptReader::HasSelection() const
{
    return m_data && Memo_Text->textCursor().hasSelection();
}

bool TForm_TranscriptReader::SelectedRows(int &firstLine, int &lastLine, std::string &selectedText) const
{
    QTextCursor c = Memo_Text->textCursor();
    if (!m_data || !c.hasSelection())
        return false;
    QTextDocument *doc = Memo_Text->document();
    // A selection ending at the very start of a line counts that line as well.
    firstLine = doc->findBlock(c.selectionStart()).blockNumber();
    lastLine = doc->findBlock(c.selectionEnd()).blockNumber();
    selectedText.clear();
    // Lines are joined with CRLF and carry no page:line prefix; the LineCount bound keeps indexes
    // inside the data.
    for (int i = firstLine; i <= lastLine && i < m_data->LineCount(); ++i) {
        if (i > firstLine)
            selectedText += "\r\n";
        selectedText += m_data->LineText(i);
    }
    return true;
}

void TForm_TranscriptReader::RefreshHighlights()
{
    // Only the viewport is repainted; the text itself is unchanged.
    Memo_Text->viewport()->update();
}

void TForm_TranscriptReader::ExportTo(const std::string &fileName, int format)
{
    if (m_data)
        m_data->ExportToFile(fileName, format);
}

void TForm_TranscriptReader::FocusHeader()
{
    Label_Header->setFocus();
}

} // namespace lintara
