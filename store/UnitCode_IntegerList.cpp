/*
 * Three vector-backed lists and two integer-parsing helpers. TIntegerList keeps plain ints, finds
 * and places values by binary search while sorted, applies its Duplicates policy on Add, and calls
 * OnChange after each change. TStringNumberList keeps text/number pairs ordered by text and then
 * number while sorted, and notifies through a TNotifyLinkServer that it creates only when asked
 * for, with BeginUpdate/EndUpdate nesting carried over to it. TIntegerStringList keeps
 * value/object pairs ordered by value while sorted and sends no notifications. Bad indexes and
 * writes by position that the sorted state forbids, such as TIntegerList::Insert and Put, throw
 * EListError.
 */
#include "store/UnitCode_IntegerList.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "store/UnitCode_NotifyLink.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace lintara {

bool TryStrToInt(std::string_view s, int &value)
{
    if (s.empty())
        return false;
    const char *b = s.data();
    const char *e = s.data() + s.size();
    // std::from_chars accepts a leading '-' but not '+', so one '+' is stripped here. The results
    // are "+5" gives 5, "+" or "+-5" is rejected, and surrounding spaces, trailing text or an
    // out-of-range value all fail.
    if (*b == '+') {
        ++b;
        if (b == e || *b == '-')
            return false;
    }
    int v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e)
        return false;
    value = v;
    return true;
}

int StrToIntDef(std::string_view s, int def)
{
    int v = 0;
    // Any string that TryStrToInt rejects yields def.
    return TryStrToInt(s, v) ? v : def;
}

static void RaiseIndexError(int index)
{
    throw EListError(FormatStr("List index out of bounds (%d)", index));
}

static void RaiseSortedError()
{
    throw EListError("Operation not allowed on sorted list");
}

// ---------------------------------------------------------------------------
// TIntegerList

TIntegerList::TIntegerList(std::initializer_list<int> values) : m_items(values) {}

TIntegerList::~TIntegerList()
{
    OnChange = nullptr;
}

void TIntegerList::Changed()
{
    if (OnChange)
        OnChange(*this);
}

void TIntegerList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
}

int TIntegerList::Add(int value)
{
    // An unsorted list appends. A sorted one uses Find for the insertion point, and only dupIgnore
    // and dupError stop at an existing equal value.
    int index = Count();
    if (m_sorted) {
        if (Find(value, index)) {
            if (Duplicates == TDuplicates::dupIgnore)
                return index;
            if (Duplicates == TDuplicates::dupError)
                throw EListError("Integer list does not allow duplicates");
        }
    }
    m_items.insert(m_items.begin() + index, value);
    Changed();
    return index;
}

void TIntegerList::AddList(const TIntegerList &list)
{
    // Adding would grow m_items while it is being iterated, so the values are copied first.
    const std::vector<int> values = list.m_items; // the list may be this one
    for (int v : values)
        Add(v);
}

void TIntegerList::Insert(int index, int value)
{
    if (m_sorted)
        RaiseSortedError();
    if (index < 0 || index > Count())
        RaiseIndexError(index);
    m_items.insert(m_items.begin() + index, value);
    Changed();
}

void TIntegerList::Delete(int index)
{
    CheckIndex(index);
    m_items.erase(m_items.begin() + index);
    Changed();
}

void TIntegerList::Clear()
{
    // Clearing an empty list does not call OnChange.
    if (m_items.empty())
        return;
    m_items.clear();
    Changed();
}

bool TIntegerList::Find(int value, int &index) const
{
    bool found = false;
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        // Compared in 64 bits, so extreme values such as INT_MIN against INT_MAX cannot overflow
        // the difference.
        const int64_t c = static_cast<int64_t>(m_items[mid]) - value;
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Under dupAccept the search continues left and ends at the first element not less
                // than value: in {2,5,5,9}, searching for 5 gives 1. Otherwise lo = mid ends the
                // loop at the first match met, which need not be the leftmost: in {5,5,5} it gives
                // 1.
                if (Duplicates != TDuplicates::dupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int TIntegerList::IndexOf(int value) const
{
    if (m_sorted) {
        int index = 0;
        if (!Find(value, index))
            return -1;
        // Find may land inside a run of equal values, so the index walks back to the first of
        // them.
        while (index > 0 && m_items[index - 1] == value)
            --index;
        return index;
    }
    auto it = std::find(m_items.begin(), m_items.end(), value);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

int TIntegerList::Items(int index) const
{
    CheckIndex(index);
    return m_items[index];
}

std::string TIntegerList::ItemText(int index) const
{
    return std::to_string(Items(index));
}

int TIntegerList::Last() const
{
    // On an empty list this asks for index -1 and throws EListError.
    return Items(Count() - 1);
}

void TIntegerList::Put(int index, int value)
{
    if (m_sorted)
        RaiseSortedError();
    CheckIndex(index);
    m_items[index] = value;
    Changed();
}

void TIntegerList::SetSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    // Sort runs, and notifies, before the flag is set; turning sorting off leaves the order as it
    // is.
    if (sorted)
        Sort();
    m_sorted = sorted;
}

void TIntegerList::Sort()
{
    std::sort(m_items.begin(), m_items.end());
    Changed();
}

std::string TIntegerList::CommaText() const
{
    std::string out;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i)
            out += ',';
        out += std::to_string(m_items[i]);
    }
    return out;
}

// The result depends on how common the most frequent value is. If it makes up half or more of the
// list, that value wins, for example 3 in {3,3,3,7,9}. If it makes up at least a fifth, the median
// wins, for example v[2] = 2 in {1,2,2,5,8}. Otherwise the truncated mean wins, for example 21/6 =
// 3 for {1,...,6}. Among equally frequent values, the smallest wins.
int TIntegerList::TypicalValue() const
{
    const int count = Count();
    if (count == 0)
        return 0;
    std::vector<int> v = m_items;
    std::sort(v.begin(), v.end());
    int mode = v[0];
    int modeCount = 0;
    for (int i = 0; i < count;) {
        int j = i;
        while (j < count && v[j] == v[i])
            ++j;
        if (j - i > modeCount) {
            modeCount = j - i;
            mode = v[i];
        }
        i = j;
    }
    const int share = modeCount * 10 / count;
    if (share >= 5)
        return mode;
    if (share >= 2)
        return v[count / 2];
    int64_t sum = 0;
    for (int x : v)
        sum += x;
    return static_cast<int>(sum / count);
}

// ---------------------------------------------------------------------------
// TStringNumberList

namespace {
bool ItemLess(const TStringNumberList::TItem &a, const TStringNumberList::TItem &b)
{
    // Ties on text are broken by number, which gives FindNumber its order within a run of equal
    // text.
    const int c = CompareTextAscii(a.Text, b.Text);
    return c != 0 ? c < 0 : a.Number < b.Number;
}
} // namespace

TStringNumberList::TStringNumberList() = default;

TStringNumberList::~TStringNumberList() = default;

// Copies only the items and the sorted flag; the copy starts with no change link and no pending
// updates.
TStringNumberList::TStringNumberList(const TStringNumberList &other) : m_items(other.m_items), m_sorted(other.m_sorted)
{}

TStringNumberList &TStringNumberList::operator=(const TStringNumberList &other)
{
    if (this != &other) {
        m_items = other.m_items;
        m_sorted = other.m_sorted;
        Changed();
    }
    return *this;
}

TNotifyLinkServer &TStringNumberList::ChangeLink() const
{
    if (!m_changeLink) {
        // The link is made on first request; replaying the pending BeginUpdate calls lets a link
        // created inside an update block end up at the same nesting depth.
        m_changeLink = std::make_unique<TNotifyLinkServer>(const_cast<TStringNumberList *>(this));
        for (int i = 0; i < m_updateCount; ++i)
            m_changeLink->BeginUpdate();
    }
    return *m_changeLink;
}

void TStringNumberList::Changed()
{
    // Without a link, nobody has asked to be told of changes, so nothing is sent.
    if (m_changeLink)
        m_changeLink->Notify();
}

void TStringNumberList::BeginUpdate()
{
    ++m_updateCount;
    if (m_changeLink)
        m_changeLink->BeginUpdate();
}

void TStringNumberList::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (m_updateCount <= 0)
        return;
    --m_updateCount;
    if (m_changeLink)
        m_changeLink->EndUpdate();
}

void TStringNumberList::Clear()
{
    m_items.clear();
    Changed();
}

void TStringNumberList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
}

const std::string &TStringNumberList::Strings(int index) const
{
    CheckIndex(index);
    return m_items[index].Text;
}

void TStringNumberList::PutString(int index, std::string text)
{
    if (m_sorted)
        RaiseSortedError();
    CheckIndex(index);
    m_items[index].Text = std::move(text);
    Changed();
}

int TStringNumberList::Numbers(int index) const
{
    CheckIndex(index);
    return m_items[index].Number;
}

void TStringNumberList::PutNumber(int index, int number)
{
    CheckIndex(index);
    m_items[index].Number = number;
    Changed();
}

int TStringNumberList::AddNumber(std::string text, int number)
{
    TItem item{std::move(text), number};
    if (!m_sorted) {
        m_items.push_back(std::move(item));
        Changed();
        return Count() - 1;
    }
    // upper_bound places a new item after existing items with equal text and number, so such items
    // stay in the order they were added.
    auto it = std::upper_bound(m_items.begin(), m_items.end(), item, ItemLess);
    const int index = static_cast<int>(it - m_items.begin());
    m_items.insert(it, std::move(item));
    Changed();
    return index;
}

void TStringNumberList::Insert(int index, std::string text, int number)
{
    if (m_sorted)
        RaiseSortedError();
    if (index < 0 || index > Count())
        RaiseIndexError(index);
    m_items.insert(m_items.begin() + index, TItem{std::move(text), number});
    Changed();
}

void TStringNumberList::Delete(int index)
{
    CheckIndex(index);
    m_items.erase(m_items.begin() + index);
    Changed();
}

bool TStringNumberList::Find(std::string_view text, int &index) const
{
    // Only meaningful on a sorted list. lower_bound on text alone gives the first item of a run of
    // equal text, or the insertion point when there is none.
    auto it = std::lower_bound(m_items.begin(), m_items.end(), text,
                               [](const TItem &a, std::string_view t) { return CompareTextAscii(a.Text, t) < 0; });
    index = static_cast<int>(it - m_items.begin());
    return it != m_items.end() && CompareTextAscii(it->Text, text) == 0;
}

bool TStringNumberList::FindNumber(std::string_view text, int number, int &index) const
{
    if (!Find(text, index))
        return false;
    // From the start of the run of equal text, the index moves past smaller numbers and stops on
    // the first equal or larger one.
    while (index < Count() && CompareTextAscii(m_items[index].Text, text) == 0 && m_items[index].Number < number)
        ++index;
    return index < Count() && CompareTextAscii(m_items[index].Text, text) == 0 && m_items[index].Number == number;
}

int TStringNumberList::IndexOf(std::string_view text) const
{
    int index = 0;
    if (m_sorted)
        return Find(text, index) ? index : -1;
    for (int i = 0; i < Count(); ++i)
        if (CompareTextAscii(m_items[i].Text, text) == 0)
            return i;
    return -1;
}

void TStringNumberList::SetSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    // The flag is set first; turning sorting off neither reorders nor notifies.
    m_sorted = sorted;
    if (sorted) {
        std::stable_sort(m_items.begin(), m_items.end(), ItemLess);
        Changed();
    }
}

void TStringNumberList::Sort()
{
    std::stable_sort(m_items.begin(), m_items.end(), ItemLess);
    Changed();
}

void TStringNumberList::SortByNumber(bool ascending)
{
    // The order is no longer by text, so the list is marked unsorted and text searches fall back
    // to a linear scan.
    m_sorted = false;
    if (ascending)
        std::stable_sort(m_items.begin(), m_items.end(),
                         [](const TItem &a, const TItem &b) { return a.Number < b.Number; });
    else
        std::stable_sort(m_items.begin(), m_items.end(),
                         [](const TItem &a, const TItem &b) { return a.Number > b.Number; });
    Changed();
}

// ---------------------------------------------------------------------------
// TIntegerStringList

void TIntegerStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
}

int TIntegerStringList::AddNumberObject(int n, int object)
{
    if (!m_sorted) {
        m_items.push_back({n, object});
        return Count() - 1;
    }
    auto it =
        std::upper_bound(m_items.begin(), m_items.end(), n, [](int v, const TItem &item) { return v < item.Value; });
    const int index = static_cast<int>(it - m_items.begin());
    m_items.insert(it, {n, object});
    return index;
}

void TIntegerStringList::AddIntegers(const TIntegerList &list)
{
    // Each value of list is passed, in list order, to AddNumber.
    for (int v : list.Values())
        AddNumber(v);
}

void TIntegerStringList::Delete(int index)
{
    CheckIndex(index);
    m_items.erase(m_items.begin() + index);
}

bool TIntegerStringList::FindNumber(int n, int &index) const
{
    // Only meaningful on a sorted list; the index is the first item whose value is not less than
    // n.
    auto it =
        std::lower_bound(m_items.begin(), m_items.end(), n, [](const TItem &item, int v) { return item.Value < v; });
    index = static_cast<int>(it - m_items.begin());
    return it != m_items.end() && it->Value == n;
}

int TIntegerStringList::IndexOfNumber(int n) const
{
    int index = 0;
    if (m_sorted)
        return FindNumber(n, index) ? index : -1;
    for (int i = 0; i < Count(); ++i)
        if (m_items[i].Value == n)
            return i;
    return -1;
}

int TIntegerStringList::Numbers(int index) const
{
    CheckIndex(index);
    return m_items[index].Value;
}

void TIntegerStringList::PutNumber(int index, int n)
{
    if (m_sorted)
        RaiseSortedError();
    CheckIndex(index);
    m_items[index].Value = n;
}

int TIntegerStringList::Objects(int index) const
{
    CheckIndex(index);
    return m_items[index].Object;
}

void TIntegerStringList::PutObject(int index, int object)
{
    // Allowed while sorted: the order depends only on Value.
    CheckIndex(index);
    m_items[index].Object = object;
}

void TIntegerStringList::SetSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    if (sorted)
        std::stable_sort(m_items.begin(), m_items.end(),
                         [](const TItem &a, const TItem &b) { return a.Value < b.Value; });
    m_sorted = sorted;
}

void TIntegerStringList::SortByObject(bool ascending)
{
    // Reordering by object breaks value order, so the list is marked unsorted and IndexOfNumber
    // scans linearly.
    m_sorted = false;
    if (ascending)
        std::stable_sort(m_items.begin(), m_items.end(),
                         [](const TItem &a, const TItem &b) { return a.Object < b.Object; });
    else
        std::stable_sort(m_items.begin(), m_items.end(),
                         [](const TItem &a, const TItem &b) { return a.Object > b.Object; });
}

} // namespace lintara
