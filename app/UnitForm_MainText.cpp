// The transcript window in the main window: its creation in the lower work
// area, its hooks into the case window, the status bar and the settings, and
// the table of the Edit and Format commands it carries out.
#include "app/UnitCode_Preferences.h"
#include "app/UnitCode_TextFontStore.h"
#include "app/UnitForm_Main.h"
#include "search/UnitCode_Search.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitForm_Text.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>

namespace lintara {

namespace {

// Starts from the viewer's default font, so an empty family name or a size of zero or less keeps
// that part of the default; each of the four style bits is set or cleared, so a stored style of 0
// clears them all.
QFont FontOfStore(const TTextFormFontStore &store)
{
    QFont f = TForm_Text::DefaultViewerFont();
    if (!store.FontName.empty())
        f.setFamily(QString::fromStdString(store.FontName));
    if (store.FontSize > 0)
        f.setPointSize(store.FontSize);
    f.setBold(store.FontStyle & TTextFormFontStore::kBold);
    f.setItalic(store.FontStyle & TTextFormFontStore::kItalic);
    f.setUnderline(store.FontStyle & TTextFormFontStore::kUnderline);
    f.setStrikeOut(store.FontStyle & TTextFormFontStore::kStrikeOut);
    return f;
}

// Red sits in the lowest byte: a stored 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor ColorOfStore(const TTextFormFontStore &store)
{
    const int c = store.FontColor;
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Qt reports a point size of -1 for a font sized in pixels; FontOfStore then ignores that size on
// the next load.
void StoreFont(const QFont &f, TTextFormFontStore &store)
{
    store.FontName = f.family().toStdString();
    store.FontSize = f.pointSize();
    store.FontStyle = (f.bold() ? TTextFormFontStore::kBold : 0) | (f.italic() ? TTextFormFontStore::kItalic : 0) |
                      (f.underline() ? TTextFormFontStore::kUnderline : 0) |
                      (f.strikeOut() ? TTextFormFontStore::kStrikeOut : 0);
}

} // namespace

void TForm_Main::CreateTranscriptWindow()
{
    // m_textOwner owns the form; Form_Text is the plain pointer the rest of the main window and
    // the command closures use.
    m_textOwner = std::make_unique<TForm_Text>();
    Form_Text = m_textOwner.get();
    SetTranscriptWindow(Form_Text);

    TTextFormFontStore fontStore;
    LoadStore(fontStore);
    Form_Text->SetViewerFont(FontOfStore(fontStore));
    Form_Text->SetViewerColor(ColorOfStore(fontStore));
    // The store is loaded again before writing, so its other fields go back unchanged and only
    // font and colour come from the choice.
    Form_Text->OnFontChosen = [](const QFont &font, const QColor &color) {
        TTextFormFontStore store;
        LoadStore(store);
        StoreFont(font, store);
        // 0x00BBGGRR, as the settings have always kept colours.
        store.FontColor = color.red() | (color.green() << 8) | (color.blue() << 16);
        SaveStore(store);
    };

    Form_Text->OnStatusText = [this](const std::string &text) { SetStatusCaret(text); };
    Form_Text->OnSelectionChanged = [this] { UpdateActions(); };
    // Gives the viewer the transcript IDs in the order of the case window's top-level tree items.
    Form_Text->TranscriptOrder = [this] {
        std::vector<int> order;
        order.reserve(static_cast<size_t>(Form_Case->Tree_Transcripts->topLevelItemCount()));
        for (int i = 0; i < Form_Case->Tree_Transcripts->topLevelItemCount(); ++i)
            order.push_back(Form_Case->NodeTranscriptID(Form_Case->Tree_Transcripts->topLevelItem(i)));
        return order;
    };
    // An ID with no node in the tree is ignored.
    Form_Text->ShowListedTranscript = [this](int transcriptID) {
        if (QTreeWidgetItem *node = Form_Case->FindTranscriptNode(transcriptID))
            Form_Case->SelectTranscriptNode(node);
    };

    // The case window and the viewer share one find state; its options start from the preferences,
    // and OnFindOptions writes each change back.
    TFindState &find = Form_Case->FindState();
    find.MatchCase = Preferences().FindMatchCase;
    find.WholeWord = Preferences().FindWholeWord;
    Form_Text->SetFindState(&find);
    Form_Text->OnFindOptions = [](bool matchCase, bool wholeWord) {
        Preferences().FindMatchCase = matchCase;
        Preferences().FindWholeWord = wholeWord;
    };
    Form_Case->SetFindNextRoutine([this] { Form_Text->FindNext(); });
    Form_Case->SetCloseFindWindow([this] { Form_Text->CloseFindDialog(); });

    // Search results are attached only when the data module exists.
    if (DataModule_Lintara)
        Form_Text->SetSearchResults(&DataModule_Lintara->IndexSearch().Results());

    // "-" adds a separator; a name Act cannot find is skipped, so the menu holds only actions that
    // exist.
    for (const char *n : {"Action_SendToCVInsert", "Action_SendToCVUpdate", "-", "Action_EditCopyPlain",
                          "Action_EditCopyPageLine", "Action_EditCopySource", "Action_EditCopyCitation", "-",
                          "Action_EditFind", "Action_EditFindNext", "Action_EditGoto"}) {
        if (std::string(n) == "-")
            Form_Text->PopupMenu_Edit->addSeparator();
        else if (QAction *a = Act(n))
            Form_Text->PopupMenu_Edit->addAction(a);
    }
    // Enabled states are refreshed each time, just before the menu opens.
    connect(Form_Text->PopupMenu_Edit, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
}

std::vector<TMainCommand> TForm_Main::TextCommands()
{
    using M = TMainMenu;
    using S = TCommandState;
    using I = TCommandImage;
    using K = QKeySequence;
    using SP = QStyle::StandardPixmap;
    // The transcript window is made after the actions; the handlers reach it when they run.
    // The closures hold the member's address: GCC's vptr check misreads a member
    // reached through a captured this beside a member function pointer.
    auto text = [this](void (TForm_Text::*command)()) {
        // Copies the address of Form_Text, not its value, and reads the pointer at each run, so
        // the handler reaches the form that CreateTranscriptWindow makes later.
        return [form = &Form_Text, command] { ((*form)->*command)(); };
    };
    return {
        {M::Edit, "Action_EditCopyPlain", "Copy", "Copy selection", Qt::CTRL | Qt::Key_C,
         I::Theme("edit-copy", SP::SP_FileLinkIcon), text(&TForm_Text::CopyPlain), &S::TextSelected},
        {M::Edit, "Action_EditCopyPageLine", "Copy w/ Page:Line", "Copy selection with page:line info",
         Qt::CTRL | Qt::ALT | Qt::Key_C, I::Theme("edit-copy"), text(&TForm_Text::CopyPageLine), &S::TextSelected},
        {M::Edit, "Action_EditCopySource", "Copy Source Link", "Copy source link to clipboard",
         Qt::CTRL | Qt::SHIFT | Qt::Key_C, I::Theme("insert-link"), text(&TForm_Text::CopySourceLink),
         &S::TextSelected},
        {M::Edit, "Action_EditCopyCitation", "Copy with Citation", "Copy selection followed by its citation", K(),
         I::Theme("edit-copy"), text(&TForm_Text::CopyWithCitation), &S::TextSelected},
        // The toolbar's drop-down button: it runs whichever copy ran last.
        {M::Edit, "Action_EditCopyBtn", "Copy", "Copy selection", K(), I::Theme("edit-copy", SP::SP_FileLinkIcon),
         [this] { TriggerRepeated(Action_EditCopyBtn); }, &S::TextSelected},
        {M::Edit, "Action_EditFind", "Find (in this transcript)...", "Find text in this transcript",
         Qt::CTRL | Qt::Key_F, I::Theme("edit-find"), text(&TForm_Text::FindDialog), &S::TranscriptShown},
        {M::Edit, "Action_EditFindNext", "Find Next", "Find next", Qt::Key_F3, I::Theme("go-down-search"),
         Bind(&TForm_Main::Action_EditFindNextExecute), &S::FindNextReady},
        {M::Edit, "Action_EditGoto", "Go To", "Go To", Qt::CTRL | Qt::Key_G, I::Theme("go-jump"),
         text(&TForm_Text::GoToDialog), &S::TranscriptShown},
        {M::Format, "Action_FormatFont", "Font...", "Transcript Font", K(), I::Theme("preferences-desktop-font"),
         text(&TForm_Text::ChooseFont), &S::CaseOpen},
    };
}

// Goes through the case window, which CreateTranscriptWindow handed the viewer's FindNext as its
// find-next routine.
void TForm_Main::Action_EditFindNextExecute()
{
    Form_Case->FindNext();
}

} // namespace lintara
