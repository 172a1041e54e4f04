// The word-search pane's list: every word of the case, each expandable into
// the transcripts that hold it and those into rows of page:line hits. A
// virtual owner-drawn list: it keeps only the row list, each row an item that
// draws itself, hit-tests, and reacts to keys and clicks. Hits and counts are
// fetched through callbacks when a row first needs them and kept in the items.
#pragma once

#include "search/UnitCode_Search.h"
#include "search/UnitComp_HitHintWindow.h"
#include "store/UnitCode_NotifyLink.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QTimer;

namespace lintara {

class TWordListBox;
class TItemBaseList;
class TWordItem;
class TTranscriptItem;

// What part of a row lies under the mouse.
enum class THitPart { hpNone = 0, hpExpandBox = 1, hpText = 2 };

enum class TItemKind { ikWord, ikTranscript, ikHitRow };

// Where a row is drawn and how it looks.
struct TItemDrawContext {
    QPainter &Painter;
    QRect Rect;
    int Row = 0;
    bool Selected = false;
    bool Focused = false;
};

// Abstract row of the list.
class TItemBase {
public:
    virtual ~TItemBase() = default;
    virtual TItemKind Kind() const = 0;
    virtual std::string GetText() const = 0;
    // Whether item is of this row's parent kind.
    virtual bool IsParentItem(const TItemBase *item) const = 0;
    virtual int Indent() const = 0;
    virtual void SelectNextParent(TWordListBox &box, int row);
    virtual void SelectPriorParent(TWordListBox &box, int row);
    // Appends this row and, when expanded, its child rows.
    virtual void AddRows(TItemBaseList &rows) = 0;
    virtual void Click(TWordListBox &box, int row, int hitIndex);
    virtual void Draw(TWordListBox &box, TItemDrawContext &context) = 0;
    virtual Qt::CursorShape GetCursor(THitPart part) const;
    // The hint of the hit under the mouse; false for none.
    virtual bool GetHint(TWordListBox &box, int row, int hitIndex, THitHintInfo &info);
    virtual THitPart HitTest(TWordListBox &box, const QRect &rowRect, const QPoint &pos, int &hitIndex) = 0;
    // True when the key was handled.
    virtual bool KeyDown(TWordListBox &box, int row, int key, Qt::KeyboardModifiers modifiers);
    virtual void MouseDown(TWordListBox &box, int row, THitPart part, int hitIndex, bool doubleClick);
};

// A row with an expand box: a word or a transcript under a word.
class TCollapsableItem : public TItemBase {
public:
    explicit TCollapsableItem(const TDBItemData *entry, bool collapsed) : m_data(entry), Collapsed(collapsed) {}
    const TDBItemData *Data() const { return m_data; }
    std::string GetText() const override { return m_data ? m_data->Text : std::string(); }
    virtual QFont SetFont(const QFont &font) const;
    virtual int HitCount() = 0;
    // Inserts the child rows at position, which then points after them.
    virtual void InsertChildren(int &position, TItemBaseList &rows) = 0;

    void Draw(TWordListBox &box, TItemDrawContext &context) override;
    THitPart HitTest(TWordListBox &box, const QRect &rowRect, const QPoint &pos, int &hitIndex) override;
    bool KeyDown(TWordListBox &box, int row, int key, Qt::KeyboardModifiers modifiers) override;
    void MouseDown(TWordListBox &box, int row, THitPart part, int hitIndex, bool doubleClick) override;

protected:
    const TDBItemData *m_data;

public:
    bool Collapsed;
};

// One row of hits of a transcript item: "12:5,7, 13:2".
class THitListItem : public TItemBase {
public:
    THitListItem(TTranscriptItem &owner, int firstHit) : FirstHit(firstHit), m_owner(owner) {}
    TItemKind Kind() const override { return TItemKind::ikHitRow; }
    std::string GetText() const override { return RowText; }
    bool IsParentItem(const TItemBase *item) const override { return item->Kind() == TItemKind::ikTranscript; }
    int Indent() const override;
    void AddRows(TItemBaseList &rows) override;
    void Click(TWordListBox &box, int row, int hitIndex) override;
    void Draw(TWordListBox &box, TItemDrawContext &context) override;
    Qt::CursorShape GetCursor(THitPart part) const override;
    bool GetHint(TWordListBox &box, int row, int hitIndex, THitHintInfo &info) override;
    THitPart HitTest(TWordListBox &box, const QRect &rowRect, const QPoint &pos, int &hitIndex) override;
    bool KeyDown(TWordListBox &box, int row, int key, Qt::KeyboardModifiers modifiers) override;
    void MouseDown(TWordListBox &box, int row, THitPart part, int hitIndex, bool doubleClick) override;

    TTranscriptItem &Owner() const { return m_owner; }
    int RowHitCount() const { return static_cast<int>(Spans.size()); }
    const THitItem &RowHits(int index) const;

    // The row's hits are Hits[FirstHit .. FirstHit + RowHitCount() - 1] of the owner.
    int FirstHit;
    std::string RowText;
    // The characters of RowText that name each hit (no separators).
    struct TSpan {
        int Start = 0;
        int Length = 0;
    };
    std::vector<TSpan> Spans;

private:
    TTranscriptItem &m_owner;
};

// A transcript under a word, with the word's hits in it.
class TTranscriptItem : public TCollapsableItem {
public:
    TTranscriptItem(TWordItem &word, const TDBItemData *transcript) : TCollapsableItem(transcript, false), m_word(word)
    {}
    TItemKind Kind() const override { return TItemKind::ikTranscript; }
    bool IsParentItem(const TItemBase *item) const override { return item->Kind() == TItemKind::ikWord; }
    int Indent() const override;
    QFont SetFont(const QFont &font) const override;
    int HitCount() override { return static_cast<int>(Hits.size()); }
    void AddRows(TItemBaseList &rows) override;
    void InsertChildren(int &position, TItemBaseList &rows) override;

    TWordItem &Word() const { return m_word; }
    // Splits the hits into rows no wider than the list allows.
    void BuildHitRows(TWordListBox &box);

    std::vector<THitItem> Hits;
    std::vector<std::unique_ptr<THitListItem>> HitRows;

private:
    TWordItem &m_word;
    int m_builtWidth = -1;
};

// A word of the word list.
class TWordItem : public TCollapsableItem, public IWordSearchItem {
public:
    explicit TWordItem(const TDBItemData *entry) : TCollapsableItem(entry, true) {}
    TItemKind Kind() const override { return TItemKind::ikWord; }
    bool IsParentItem(const TItemBase *item) const override { return item->Kind() == TItemKind::ikWord; }
    int Indent() const override { return 2; }
    void SelectNextParent(TWordListBox &box, int row) override;
    void SelectPriorParent(TWordListBox &box, int row) override;
    int HitCount() override;
    void AddRows(TItemBaseList &rows) override;
    void InsertChildren(int &position, TItemBaseList &rows) override;
    void Draw(TWordListBox &box, TItemDrawContext &context) override;

    // IWordSearchItem.
    const TDBItemData *WordData() const override { return m_data; }
    int TranscriptItemCount() const override { return static_cast<int>(Transcripts.size()); }
    const TDBItemData *TranscriptItemData(int index) const override;
    int HitItemCount(int transcriptIndex) const override;
    void HitItem(int transcriptIndex, int hitIndex, int &lineIndex, int &pageNum, int &lineNum,
                 int &linePos) const override;

    // Loads the transcripts and hits through the box's callback unless known.
    void EnsureHits(TWordListBox &box);

    std::vector<std::unique_ptr<TTranscriptItem>> Transcripts;
    // -1 not known yet, -2 the word has no hits.
    int CachedHitCount = -1;
    TWordListBox *Box = nullptr;
};

// A list of objects with change events around each change, only outside a bulk update.
template <typename T>
class TObjectChangeList {
public:
    explicit TObjectChangeList(bool ownsObjects) : m_ownsObjects(ownsObjects) {}
    ~TObjectChangeList() { FreeAll(); }
    TObjectChangeList(const TObjectChangeList &) = delete;
    TObjectChangeList &operator=(const TObjectChangeList &) = delete;

    std::function<void()> OnChanging;
    std::function<void()> OnChanged;

    int Count() const { return static_cast<int>(m_items.size()); }
    T *Items(int index) const { return m_items[static_cast<size_t>(index)]; }
    int UpdateCount() const { return m_updateCount; }
    const std::vector<T *> &Vector() const { return m_items; }

    void BeginUpdate()
    {
        if (m_updateCount++ == 0 && OnChanging)
            OnChanging();
    }
    void EndUpdate()
    {
        if (--m_updateCount == 0 && OnChanged)
            OnChanged();
    }
    void Add(T *item)
    {
        Changing();
        m_items.push_back(item);
        Changed();
    }
    void Insert(int index, T *item)
    {
        Changing();
        m_items.insert(m_items.begin() + index, item);
        Changed();
    }
    void InsertRange(int index, const std::vector<T *> &items)
    {
        Changing();
        m_items.insert(m_items.begin() + index, items.begin(), items.end());
        Changed();
    }
    void Delete(int index)
    {
        Changing();
        if (m_ownsObjects)
            delete m_items[static_cast<size_t>(index)];
        m_items.erase(m_items.begin() + index);
        Changed();
    }
    void Clear()
    {
        Changing();
        FreeAll();
        m_items.clear();
        Changed();
    }
    // Bulk replacement, with one pair of events.
    void Assign(std::vector<T *> items)
    {
        Changing();
        FreeAll();
        m_items = std::move(items);
        Changed();
    }
    int IndexOf(const T *item) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == item)
                return static_cast<int>(i);
        return -1;
    }

private:
    void Changing()
    {
        if (m_updateCount == 0 && OnChanging)
            OnChanging();
    }
    void Changed()
    {
        if (m_updateCount == 0 && OnChanged)
            OnChanged();
    }
    void FreeAll()
    {
        if (m_ownsObjects)
            for (T *item : m_items)
                delete item;
    }

    std::vector<T *> m_items;
    bool m_ownsObjects;
    int m_updateCount = 0;
};

class TWordItemList : public TObjectChangeList<TWordItem> {
public:
    using TObjectChangeList::TObjectChangeList;
};

// The visible rows; owns none of them.
class TItemBaseList : public TObjectChangeList<TItemBase> {
public:
    explicit TItemBaseList(TWordListBox &box) : TObjectChangeList(false), m_box(box) {}
    TWordListBox &ListBox() const { return m_box; }

private:
    TWordListBox &m_box;
};

class TWordListBox : public QAbstractScrollArea {
public:
    using TGetHitCount = std::function<void(TWordListBox &sender, int wordID, int &count)>;
    using TGetHits = std::function<void(TWordListBox &sender, TWordItem &wordItem)>;
    using TWordHitHint =
        std::function<void(TWordListBox &sender, int transcriptID, std::string &hintText, int lineIndex)>;
    using TWordHitClick = std::function<void(TWordListBox &sender, const std::string &wordText, int transcriptID,
                                             int pageNum, int lineNum, int linePos)>;

    explicit TWordListBox(QWidget *parent = nullptr);
    ~TWordListBox() override;

    TGetHitCount OnWordSearchGetHitCount;
    TGetHits OnWordSearchGetHits;
    TWordHitHint OnWordHitHint;
    TWordHitClick OnWordHitClick;
    std::function<void()> OnChange;

    // The words; the text of empty list tells which case it is.
    void LoadWords(const TWordList *wordList);
    void SetTranscriptList(const TTranscriptList *list) { m_transcriptList = list; }
    const TTranscriptList *TranscriptList() const { return m_transcriptList; }

    void SetFilter(const std::string &text);
    void ClearFilter();
    // The first word row whose text is not before text; the last word row
    // when every word is before it; -1 without word rows.
    int FindWord(const std::string &text, int startRow) const;
    void SelectWord(const std::string &text);
    void SetActiveWordItem(TWordItem *item);
    void ExpandAllWords();
    void CollapseAllWords();
    void ExpandAllTranscripts();
    void CollapseAllTranscripts();
    void Clear();

    // The word of the hit clicked last, until the search takes it: the pane
    // hands it on as soon as it changes.
    TNotifyLinkServer &ActiveChanged() { return m_activeChanged; }
    TNotifyLinkServer &ActiveChanging() { return m_activeChanging; }
    const IWordSearchItem *ActiveWordItem() const { return m_activeWordItem; }
    void ClearActiveWordItem() { SetActiveWordItem(nullptr); }

    TWordItemList &AllWordItems() { return m_allWordItems; }
    TWordItemList &FilteredWordItems() { return m_filteredWordItems; }
    TWordItemList &CurrentWordItems() { return m_filtered ? m_filteredWordItems : m_allWordItems; }
    const TWordItemList &CurrentWordItems() const { return m_filtered ? m_filteredWordItems : m_allWordItems; }
    bool Filtered() const { return m_filtered; }
    bool AutoExpanded() const { return m_autoExpanded; }
    TItemBaseList &Rows() { return m_rows; }
    int RowCount() const { return m_rows.Count(); }
    TItemBase *RowAt(int row) const { return row >= 0 && row < m_rows.Count() ? m_rows.Items(row) : nullptr; }
    // The texts of every row, for tests and accessibility.
    std::vector<std::string> RowTexts() const;

    bool ShowHitCounts() const { return m_showHitCounts; }
    void SetShowHitCounts(bool show);

    int SelectedRow() const { return m_selectedRow; }
    int SelectedHit() const { return m_selectedHit; }
    void SetSelected(int row, int hit = 0);
    int TopRow() const;
    void SetTopRow(int row);
    QRect RowRect(int row) const;
    int HotRow() const { return m_hotRow; }
    int HotHit() const { return m_hotHit; }
    THitHintController &HintController() const { return *m_hintController; }

    // Rebuilds the rows from the current word list; keeps the selection
    // unless told to forget it.
    void RebuildRows(bool keepSelection = true);
    // Expands or collapses a word or transcript row.
    void ToggleRow(int row);
    // Ctrl+Space: every item of the row's kind in the current list.
    void ToggleAllOfKind(int row);
    // Next/prior row of kind from row, or -1.
    int FindRowOfKind(int row, TItemKind kind, int step) const;
    // Width of a text in the list's normal font, from the character table.
    int TextWidth(std::string_view text);
    int HitRowsWidth() const;
    // Inserts the loaded children of a word just expanded while painting.
    void WordHitsLoaded(TWordItem &word);
    const TWordList *WordList() const { return m_wordList; }
    void ClearHot();
    // What a list without rows says.
    std::string EmptyText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;

private:
    void UpdateScrollRange();
    void PaintEmpty(QPainter &painter);
    int RowAtPos(const QPoint &pos) const;
    void MakeRowVisible(int row);
    void MouseAt(const QPoint &pos, bool doubleClick, bool press);
    bool GetHintAt(const QPoint &pos, THitHintInfo &info);

    const TWordList *m_wordList = nullptr;
    const TTranscriptList *m_transcriptList = nullptr;
    TWordItemList m_allWordItems{true};
    TWordItemList m_filteredWordItems{false};
    TItemBaseList m_rows;
    bool m_filtered = false;
    bool m_autoExpanded = false;
    bool m_showHitCounts = true;
    int m_selectedRow = -1;
    int m_selectedHit = 0;
    int m_hotRow = -1;
    int m_hotHit = -1;
    int m_pressedRow = -1;
    int m_pressedHit = -1;
    int m_rowHeight = 16;
    bool m_painting = false;
    bool m_rebuildPending = false;
    QTimer *m_rebuildTimer;
    THitHintController *m_hintController;
    std::array<int, 256> m_charWidths{};
    bool m_charWidthsValid = false;
    TWordItem *m_activeWordItem = nullptr;
    TNotifyLinkServer m_activeChanging{this};
    TNotifyLinkServer m_activeChanged{this};
};

} // namespace lintara
