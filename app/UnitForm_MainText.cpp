// The transcript window in the main window: its creation in the lower work
// area, its hooks into the case window, the status bar and the settings, and
// the Edit and Format commands it carries out.
#include "app/UnitCode_Preferences.h"
#include "app/UnitCode_TextFontStore.h"
#include "app/UnitForm_Main.h"
#include "search/UnitCode_Search.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitForm_Text.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

namespace lintara {

namespace {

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

QColor ColorOfStore(const TTextFormFontStore &store)
{
    const int c = store.FontColor;
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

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
    m_textOwner = std::make_unique<TForm_Text>();
    Form_Text = m_textOwner.get();
    SetTranscriptWindow(Form_Text);

    TTextFormFontStore fontStore;
    LoadStore(fontStore);
    Form_Text->SetViewerFont(FontOfStore(fontStore));
    Form_Text->SetViewerColor(ColorOfStore(fontStore));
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
    Form_Text->TranscriptOrder = [this] {
        std::vector<int> order;
        order.reserve(static_cast<size_t>(Form_Case->Tree_Transcripts->topLevelItemCount()));
        for (int i = 0; i < Form_Case->Tree_Transcripts->topLevelItemCount(); ++i)
            order.push_back(Form_Case->NodeTranscriptID(Form_Case->Tree_Transcripts->topLevelItem(i)));
        return order;
    };
    Form_Text->ShowListedTranscript = [this](int transcriptID) {
        if (QTreeWidgetItem *node = Form_Case->FindTranscriptNode(transcriptID))
            Form_Case->SelectTranscriptNode(node);
    };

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

    if (DataModule_Lintara)
        Form_Text->SetSearchResults(&DataModule_Lintara->IndexSearch().Results());

    for (const char *n : {"Action_SendToCVInsert", "Action_SendToCVUpdate", "-", "Action_EditCopyPlain",
                          "Action_EditCopyPageLine", "Action_EditCopySource", "Action_EditCopyCitation", "-",
                          "Action_EditFind", "Action_EditFindNext", "Action_EditGoto"}) {
        if (std::string(n) == "-")
            Form_Text->PopupMenu_Edit->addSeparator();
        else if (QAction *a = Act(n))
            Form_Text->PopupMenu_Edit->addAction(a);
    }
    connect(Form_Text->PopupMenu_Edit, &QMenu::aboutToShow, this, [this] { UpdateActions(); });

    SetHandler(Act("Action_EditCopyPlain"), [this] { Form_Text->CopyPlain(); });
    SetHandler(Act("Action_EditCopyPageLine"), [this] { Form_Text->CopyPageLine(); });
    SetHandler(Act("Action_EditCopySource"), [this] { Form_Text->CopySourceLink(); });
    SetHandler(Act("Action_EditCopyCitation"), [this] { Form_Text->CopyWithCitation(); });
    SetHandler(Act("Action_EditGoto"), [this] { Form_Text->GoToDialog(); });
    SetHandler(Act("Action_EditFind"), [this] { Form_Text->FindDialog(); });
    SetHandler(Act("Action_FormatFont"), [this] { Form_Text->ChooseFont(); });
}

} // namespace lintara
