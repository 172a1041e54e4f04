// Integer lists and number-carrying text lists used by the importers, the
// search engine and the case session.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

class TNotifyLinkServer;

// Decimal integer with an optional sign; no blanks, no overflow.
bool TryStrToInt(std::string_view s, int &value);
int StrToIntDef(std::string_view s, int def);

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TIntegerList {
public:
    using TChangeEvent = std::function<void(TIntegerList &)>;

    TIntegerList() = default;
    TIntegerList(std::initializer_list<int> values);
    ~TIntegerList();
    TIntegerList(const TIntegerList &) = default;
    TIntegerList &operator=(const TIntegerList &) = default;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool Empty() const { return m_items.empty(); }
    const std::vector<int> &Values() const { return m_items; }

    int Add(int value);
    void AddList(const TIntegerList &list);
    void Insert(int index, int value);
    void Delete(int index);
    void Clear();

    bool Find(int value, int &index) const;
    int IndexOf(int value) const;

    int Items(int index) const;
    int operator[](int index) const { return Items(index); }
    std::string ItemText(int index) const;
    int Last() const;
    void Put(int index, int value);

    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    void Sort();

    std::string CommaText() const;
    // A representative value: the mode when it covers half the values or more,
    // the median from a fifth, the mean below that; 0 when empty.
    int TypicalValue() const;

    TDuplicates Duplicates = TDuplicates::dupIgnore;
    TChangeEvent OnChange;

private:
    void Changed();
    void CheckIndex(int index) const;

    std::vector<int> m_items;
    bool m_sorted = false;
};

// Text entries each carrying an integer. Sorting orders by text (a-z folded)
// and then by number.
class TStringNumberList {
public:
    struct TItem {
        std::string Text;
        int Number = 0;
        bool operator==(const TItem &) const = default;
    };

    TStringNumberList();
    virtual ~TStringNumberList();
    // A copy has the items, not the listeners.
    TStringNumberList(const TStringNumberList &other);
    TStringNumberList &operator=(const TStringNumberList &other);

    int Count() const { return static_cast<int>(m_items.size()); }
    bool Empty() const { return m_items.empty(); }
    void Reserve(size_t n) { m_items.reserve(n); }
    std::vector<TItem> &Items() { return m_items; }
    const std::vector<TItem> &Items() const { return m_items; }

    const std::string &Strings(int index) const;
    const std::string &operator[](int index) const { return Strings(index); }
    void PutString(int index, std::string text);
    int Numbers(int index) const;
    void PutNumber(int index, int number);

    int Add(std::string text) { return AddNumber(std::move(text), 0); }
    int AddNumber(std::string text, int number);
    void Insert(int index, std::string text, int number = 0);
    void Delete(int index);
    void Clear();

    // Leftmost entry with the text, on a sorted list.
    bool Find(std::string_view text, int &index) const;
    bool FindNumber(std::string_view text, int number, int &index) const;
    int IndexOf(std::string_view text) const;

    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    void Sort();
    void SortByNumber(bool ascending);

    // Nested update brackets: listeners hear of the changes inside once, at the
    // outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return m_updateCount; }

    // Listeners are told after every change made through the operations above
    // (the viewer reloads its rows from it). Whoever writes Items() directly
    // calls Changed() afterwards.
    // Listening does not change the list, so a const list can be watched.
    TNotifyLinkServer &ChangeLink() const;
    void Changed();

    bool operator==(const TStringNumberList &other) const { return m_items == other.m_items; }

private:
    void CheckIndex(int index) const;

    std::vector<TItem> m_items;
    bool m_sorted = false;
    int m_updateCount = 0;
    // Made on the first subscription: most lists never have a listener.
    mutable std::unique_ptr<TNotifyLinkServer> m_changeLink;
};

// RAII bulk update of a TStringNumberList.
class TListUpdate {
public:
    explicit TListUpdate(TStringNumberList &list) : m_list(list) { m_list.BeginUpdate(); }
    ~TListUpdate() { m_list.EndUpdate(); }
    TListUpdate(const TListUpdate &) = delete;
    TListUpdate &operator=(const TListUpdate &) = delete;

private:
    TStringNumberList &m_list;
};

// Decimal texts of integers, each with an attached integer (its object).
// Entries are kept as numbers; their text is always the decimal form.
class TIntegerStringList {
public:
    struct TItem {
        int Value = 0;
        int Object = 0;
        bool operator==(const TItem &) const = default;
    };

    int Count() const { return static_cast<int>(m_items.size()); }
    bool Empty() const { return m_items.empty(); }
    void Reserve(size_t n) { m_items.reserve(n); }
    const std::vector<TItem> &Items() const { return m_items; }

    // A text that is not a number counts as DefaultValue.
    int Add(std::string_view text) { return AddNumberObject(StrToIntDef(text, DefaultValue), 0); }
    int AddNumber(int n) { return AddNumberObject(n, 0); }
    int AddNumberObject(int n, int object);
    void AddIntegers(const TIntegerList &list);
    void Delete(int index);
    void Clear() { m_items.clear(); }

    bool FindNumber(int n, int &index) const;
    int IndexOfNumber(int n) const;
    int Numbers(int index) const;
    std::string Strings(int index) const { return std::to_string(Numbers(index)); }
    void PutNumber(int index, int n);
    int Objects(int index) const;
    void PutObject(int index, int object);

    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    void SortByObject(bool ascending);

    int DefaultValue = -1;

    bool operator==(const TIntegerStringList &other) const { return m_items == other.m_items; }

private:
    void CheckIndex(int index) const;

    std::vector<TItem> m_items;
    bool m_sorted = false;
};

} // namespace lintara
