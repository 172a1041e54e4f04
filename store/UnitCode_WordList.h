// The case's dictionaries in memory: every indexed word and every transcript,
// each kept in two orders (by ID and by text), loaded from the case file and
// reloaded only when the case's change counter says so.
#pragma once

#include "store/UnitCode_NotifyLink.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lintara {

class TDatabase;

// One dictionary entry: a word with its word ID, or a transcript with its name.
struct TDBItemData {
    int ID = 0;
    std::string Text;
};

// A pointer list kept in the order of a compare callback. Inside a bulk update
// items are appended unsorted and the whole list is sorted once at its end.
template <typename T>
class TCustomSortedList {
public:
    using TFreeItem = std::function<void(T *)>;
    using TCreateKeyItem = std::function<T *(const std::string &key)>;
    using TCompare = std::function<int(const T *, const T *)>;
    using TChange = std::function<void(TCustomSortedList &)>;

    TCustomSortedList(bool ownsItems, TFreeItem onFreeItem, TCreateKeyItem onCreateKeyItem, TCompare onCompare)
        : m_ownsItems(ownsItems), m_onFreeItem(std::move(onFreeItem)), m_onCreateKeyItem(std::move(onCreateKeyItem)),
          m_onCompare(std::move(onCompare))
    {}
    virtual ~TCustomSortedList() { FreeAll(); }
    TCustomSortedList(const TCustomSortedList &) = delete;
    TCustomSortedList &operator=(const TCustomSortedList &) = delete;

    TChange OnChange;

    int Count() const { return static_cast<int>(m_items.size()); }
    T *Items(int index) const { return m_items.at(static_cast<size_t>(index)); }
    int UpdateCount() const { return m_updateCount; }
    bool OwnsItems() const { return m_ownsItems; }

    int Add(T *item)
    {
        if (m_updateCount > 0) {
            m_items.push_back(item);
            return Count() - 1;
        }
        int index = 0;
        FindItem(item, index);
        m_items.insert(m_items.begin() + index, item);
        Changed();
        return index;
    }

    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate()
    {
        --m_updateCount;
        if (m_updateCount <= 0) {
            m_updateCount = 0;
            Sort();
            Changed();
        }
    }

    void Clear()
    {
        FreeAll();
        m_items.clear();
        Changed();
    }

    // Binary search that stops at the first equal item it meets (not
    // necessarily the first equal item of the list). The index is the item's
    // position when found, else the insertion point.
    bool FindItem(const T *item, int &index) const
    {
        index = 0;
        if (m_items.empty() || !m_onCompare)
            return false;
        bool found = false;
        int lo = 0;
        int hi = Count() - 1;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            int c = m_onCompare(m_items[static_cast<size_t>(mid)], item);
            if (c < 0)
                lo = mid + 1;
            else {
                hi = mid - 1;
                if (c == 0) {
                    lo = mid;
                    found = true;
                }
            }
        }
        index = lo;
        return found;
    }

    bool Find(const std::string &keyText, int &index) const
    {
        index = -1;
        if (!m_onCreateKeyItem || !m_onFreeItem)
            return false;
        T *key = m_onCreateKeyItem(keyText);
        std::unique_ptr<T, TFreeItem> guard(key, m_onFreeItem);
        return FindItem(key, index);
    }

    // Unstable, like the quicksort it stands for: equal items keep no order.
    void Sort()
    {
        if (!m_onCompare || m_items.size() < 2)
            return;
        std::sort(m_items.begin(), m_items.end(), [this](const T *a, const T *b) { return m_onCompare(a, b) < 0; });
    }

    // Calls OnChange, only outside a bulk update.
    virtual void Changed()
    {
        if (m_updateCount == 0 && OnChange)
            OnChange(*this);
    }

private:
    void FreeAll()
    {
        if (m_ownsItems && m_onFreeItem)
            for (T *item : m_items)
                m_onFreeItem(item);
    }

    std::vector<T *> m_items;
    bool m_ownsItems;
    TFreeItem m_onFreeItem;
    TCreateKeyItem m_onCreateKeyItem;
    TCompare m_onCompare;
    int m_updateCount = 0;
};

// The display a data list drives: the word-completion popup's list box.
class ISNPopupDisplay {
public:
    virtual ~ISNPopupDisplay() = default;
    // False when the list box refuses that many rows.
    virtual bool SetRowCount(int count) = 0;
};

// The six callbacks through which a data list makes, frees, names and orders
// its entries.
struct TSNDataCallbacks {
    std::function<TDBItemData *(int id)> CreateKeyFromID;
    std::function<TDBItemData *(const std::string &text)> CreateKeyFromText;
    std::function<void(TDBItemData *)> FreeItem;
    std::function<std::string(const TDBItemData *)> GetText;
    std::function<int(const TDBItemData *, const TDBItemData *)> CompareByID;
    std::function<int(const TDBItemData *, const TDBItemData *)> CompareByText;
};

class TSNDataList;

// A listener on a data list; destroying it detaches it.
class TSNDataChangeLink {
public:
    using THandler = std::function<void(TSNDataList &)>;
    explicit TSNDataChangeLink(THandler onChange = {}) : OnChange(std::move(onChange)) {}
    ~TSNDataChangeLink();
    TSNDataChangeLink(const TSNDataChangeLink &) = delete;
    TSNDataChangeLink &operator=(const TSNDataChangeLink &) = delete;

    TSNDataList *DataList() const { return m_dataList; }
    THandler OnChange;

private:
    friend class TSNDataList;
    TSNDataList *m_dataList = nullptr;
};

// The item store of a dictionary: the same entries by ID (owning) and by text
// (case-insensitive, a-z folded only).
class TSNDataList {
public:
    TSNDataList(ISNPopupDisplay *popupBox, TSNDataCallbacks callbacks);
    ~TSNDataList();
    TSNDataList(const TSNDataList &) = delete;
    TSNDataList &operator=(const TSNDataList &) = delete;

    void Add(TDBItemData *item);
    void BeginUpdate();
    void EndUpdate();
    // Frees the entries.
    void Clear();
    int Count() const { return m_byText.Count(); }

    bool FindText(const std::string &text, int &index) const;
    TDBItemData *Items(int index) const { return m_byText.Items(index); } // text order
    std::string GetText(int index) const;
    TDBItemData *FindByID(int id) const;

    void AddChangeLink(TSNDataChangeLink &link);
    void RemoveChangeLink(TSNDataChangeLink &link);

    const TCustomSortedList<TDBItemData> &ByID() const { return m_byID; }
    const TCustomSortedList<TDBItemData> &ByText() const { return m_byText; }

    ISNPopupDisplay *PopupBox() const { return m_popupBox; }
    void SetPopupBox(ISNPopupDisplay *box) { m_popupBox = box; }
    // Index in text order of the first entry the popup shows.
    int FirstVisible = 0;

private:
    void Changed();

    TSNDataCallbacks m_callbacks;
    ISNPopupDisplay *m_popupBox;
    std::vector<TSNDataChangeLink *> m_changeLinks;
    TCustomSortedList<TDBItemData> m_byID;
    TCustomSortedList<TDBItemData> m_byText;
};

// A dictionary of the open case: ID and text of every row of SelectSQL.
class TDBItemList {
public:
    TDBItemList(TDatabase &connection, std::string selectSQL);
    virtual ~TDBItemList();
    TDBItemList(const TDBItemList &) = delete;
    TDBItemList &operator=(const TDBItemList &) = delete;

    // Reads every entry in one bulk update (one change notification), then
    // remembers the case's counter.
    void Load();
    // True unless loaded and the case's counter still equals the one stored.
    bool NeedsRefresh();
    void Clear();
    void StoreCounter();

    // Adds an entry without touching the database.
    void Add(int id, const std::string &text);
    // Fetches one entry by its text from the database and adds it; -1 when absent.
    int LoadText(const std::string &text);

    // All in text order.
    int Count() const { return m_data.Count(); }
    const TDBItemData *Items(int index) const { return m_data.Items(index); }
    int IDs(int index) const { return m_data.Items(index)->ID; }
    const std::string &Texts(int index) const { return m_data.Items(index)->Text; }
    bool FindText(const std::string &text, int &index) const { return m_data.FindText(text, index); }
    const TDBItemData *FindByID(int id) const { return m_data.FindByID(id); }
    // Empty when the ID is unknown.
    std::string TextOf(int id) const;

    TNotifyLinkServer &Notifier() { return m_notifier; }
    TSNDataList &Data() { return m_data; }
    const TSNDataList &Data() const { return m_data; }
    TDatabase &Connection() const { return m_connection; }

    void SetCounterSQL(std::string sql) { m_counterSQL = std::move(sql); }
    const std::string &CounterSQL() const { return m_counterSQL; }
    const std::string &SelectSQL() const { return m_selectSQL; }
    int Counter() const { return m_counter; }
    bool Loaded() const { return m_loaded; }
    const std::string &TextFieldName() const { return m_textFieldName; }

private:
    static TSNDataCallbacks MakeCallbacks();
    // The value of CounterSQL, -1 when it is empty or returns no row.
    int ReadCounter();

    TDatabase &m_connection;
    std::string m_selectSQL;
    std::string m_counterSQL;
    std::string m_textFieldName;
    int m_counter = -1;
    bool m_loaded = false;
    TNotifyLinkServer m_notifier;
    TSNDataList m_data;
    TSNDataChangeLink m_changeLink;
};

// Every indexed word of the case.
class TWordList : public TDBItemList {
public:
    explicit TWordList(TDatabase &connection);
    // The word-completion popup that shows this list; none in the core.
    ISNPopupDisplay *PopupBox() const { return Data().PopupBox(); }
    void SetPopupBox(ISNPopupDisplay *box) { Data().SetPopupBox(box); }
};

// The signature a transcript carries while its lines are being written: an
// import that stopped part-way leaves it behind, the next open removes such
// transcripts, and neither the duplicate check nor the transcript list sees them.
inline constexpr const char *kIncompleteSignature = "{INCOMPLETE}";

// Every complete transcript of the case with its name.
class TTranscriptList : public TDBItemList {
public:
    explicit TTranscriptList(TDatabase &connection);
};

} // namespace lintara
