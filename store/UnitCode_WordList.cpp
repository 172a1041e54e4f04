/*
 * Keeps database rows of an ID and a text in two sorted indexes that hold the same item pointers,
 * one by ID and one by text, and turns changes of the text index into notifications. TSNDataList
 * runs Changed from the text index's OnChange, resizes an optional popup and calls each attached
 * TSNDataChangeLink; TDBItemList loads its rows from a SELECT whose first column is the ID and
 * second the text, and passes those changes on to its TNotifyLinkServer. A counter query, when
 * set, lets NeedsRefresh see that the table changed since the last Load.
 */
#include "store/UnitCode_WordList.h"

#include "platform/UnitCode_StringUtils.h"
#include "store/UnitCode_Database.h"

#include <cstdlib>

namespace lintara {

// A link still attached detaches itself, so the list drops its pointer before the link is gone.
TSNDataChangeLink::~TSNDataChangeLink()
{
    if (m_dataList)
        m_dataList->RemoveChangeLink(*this);
}

// The ID index turns a string key into an ID key with atoi, so a non-numeric key becomes ID 0.
TSNDataList::TSNDataList(ISNPopupDisplay *popupBox, TSNDataCallbacks callbacks)
    : m_callbacks(std::move(callbacks)), m_popupBox(popupBox),
      m_byID(
          true, m_callbacks.FreeItem,
          [this](const std::string &key) { return m_callbacks.CreateKeyFromID(std::atoi(key.c_str())); },
          m_callbacks.CompareByID),
      m_byText(false, m_callbacks.FreeItem, m_callbacks.CreateKeyFromText, m_callbacks.CompareByText)
{
    // Only the text index reports changes, so a change made to both indexes notifies once rather
    // than twice.
    m_byText.OnChange = [this](TCustomSortedList<TDBItemData> &) { Changed(); };
}

TSNDataList::~TSNDataList()
{
    // OnChange is cleared first so tearing down the indexes cannot call Changed; then links are
    // detached from the back until none remain.
    m_byText.OnChange = nullptr;
    while (!m_changeLinks.empty())
        RemoveChangeLink(*m_changeLinks.back());
}

void TSNDataList::Add(TDBItemData *item)
{
    // The same pointer goes into both indexes.
    m_byID.Add(item);
    m_byText.Add(item);
}

void TSNDataList::BeginUpdate()
{
    m_byID.BeginUpdate();
    m_byText.BeginUpdate();
}

void TSNDataList::EndUpdate()
{
    m_byID.EndUpdate();
    m_byText.EndUpdate();
}

void TSNDataList::Clear()
{
    // The text index still holds the same pointers until its own Clear on the next line.
    m_byID.Clear(); // frees the entries
    m_byText.Clear();
}

bool TSNDataList::FindText(const std::string &text, int &index) const
{
    return m_byText.Find(text, index);
}

std::string TSNDataList::GetText(int index) const
{
    return m_callbacks.GetText(m_byText.Items(index));
}

TDBItemData *TSNDataList::FindByID(int id) const
{
    // Without key or free callbacks no lookup key can be built, so the result is null.
    if (!m_callbacks.CreateKeyFromID || !m_callbacks.FreeItem)
        return nullptr;
    // A temporary key item is built for the search and freed before returning.
    TDBItemData *key = m_callbacks.CreateKeyFromID(id);
    int index = 0;
    bool found = m_byID.FindItem(key, index);
    m_callbacks.FreeItem(key);
    return found ? m_byID.Items(index) : nullptr;
}

void TSNDataList::AddChangeLink(TSNDataChangeLink &link)
{
    // A link belongs to at most one list: attaching moves it from its previous list.
    if (link.m_dataList)
        link.m_dataList->RemoveChangeLink(link);
    link.m_dataList = this;
    m_changeLinks.push_back(&link);
}

void TSNDataList::RemoveChangeLink(TSNDataChangeLink &link)
{
    // Removing a link not on this list does nothing.
    for (auto it = m_changeLinks.begin(); it != m_changeLinks.end(); ++it) {
        if (*it == &link) {
            link.m_dataList = nullptr;
            m_changeLinks.erase(it);
            return;
        }
    }
}

void TSNDataList::Changed()
{
    // If the popup refuses the row count, it is set to 32767 instead.
    if (m_popupBox && !m_popupBox->SetRowCount(Count()))
        m_popupBox->SetRowCount(32767);
    // Links are called from a copy so a handler can attach or detach links during the broadcast.
    const std::vector<TSNDataChangeLink *> links = m_changeLinks;
    for (TSNDataChangeLink *link : links)
        if (link->OnChange)
            link->OnChange(*this);
}

TSNDataCallbacks TDBItemList::MakeCallbacks()
{
    TSNDataCallbacks c;
    // Key items are heap-allocated with only the compared field set; FreeItem deletes them.
    c.CreateKeyFromID = [](int id) { return new TDBItemData{id, {}}; };
    c.CreateKeyFromText = [](const std::string &text) { return new TDBItemData{0, text}; };
    c.FreeItem = [](TDBItemData *item) { delete item; };
    c.GetText = [](const TDBItemData *item) { return item->Text; };
    c.CompareByID = [](const TDBItemData *a, const TDBItemData *b) {
        return a->ID < b->ID ? -1 : (a->ID > b->ID ? 1 : 0);
    };
    c.CompareByText = [](const TDBItemData *a, const TDBItemData *b) { return CompareTextAscii(a->Text, b->Text); };
    return c;
}

// m_changeLink passes every data-list change on to m_notifier, whose sender is this list.
TDBItemList::TDBItemList(TDatabase &connection, std::string selectSQL)
    : m_connection(connection), m_selectSQL(std::move(selectSQL)), m_notifier(this), m_data(nullptr, MakeCallbacks()),
      m_changeLink([this](TSNDataList &) { m_notifier.Notify(); })
{
    m_data.AddChangeLink(m_changeLink);
}

TDBItemList::~TDBItemList() = default;

void TDBItemList::Load()
{
    // The update spans Clear and all adds; on an exception it is still ended and m_loaded set
    // before rethrowing, but the counter is not stored.
    m_data.BeginUpdate();
    try {
        Clear();
        TStatement q(m_connection, m_selectSQL);
        // The text column name is taken from the query once and reused by LoadText.
        if (m_textFieldName.empty())
            m_textFieldName = q.ColumnName(1);
        while (q.Step())
            m_data.Add(new TDBItemData{q.Int(0), q.Text(1)});
    } catch (...) {
        m_data.EndUpdate();
        m_loaded = true;
        throw;
    }
    m_data.EndUpdate();
    m_loaded = true;
    StoreCounter();
}

int TDBItemList::ReadCounter()
{
    // Without a counter query the counter is -1.
    if (m_counterSQL.empty())
        return -1;
    TStatement q(m_connection, m_counterSQL);
    return q.Step() ? q.Int(0) : -1;
}

void TDBItemList::StoreCounter()
{
    m_counter = ReadCounter();
}

bool TDBItemList::NeedsRefresh()
{
    // With no counter query both reads are -1, so a loaded list never asks for a refresh;
    // otherwise any change of the counter value does.
    return !(m_loaded && ReadCounter() == m_counter);
}

void TDBItemList::Clear()
{
    m_loaded = false;
    m_data.Clear();
    m_counter = -1;
}

void TDBItemList::Add(int id, const std::string &text)
{
    m_data.Add(new TDBItemData{id, text});
}

int TDBItemList::LoadText(const std::string &text)
{
    if (m_textFieldName.empty()) {
        // Not loaded yet: the column name comes from the prepared query.
        TStatement probe(m_connection, m_selectSQL);
        m_textFieldName = probe.ColumnName(1);
    }
    // The text is bound, not pasted into the SQL, so quotes in a word are harmless.
    const bool filtered = LowerCaseAscii(m_selectSQL).find(" where ") != std::string::npos;
    TStatement q(m_connection, m_selectSQL + (filtered ? " AND " : " WHERE ") + m_textFieldName + " = :Text");
    q.Bind("Text", text);
    // Only the first matching row is added; no match returns -1 and adds nothing.
    if (!q.Step())
        return -1;
    int id = q.Int(0);
    Add(id, q.Text(1));
    return id;
}

std::string TDBItemList::TextOf(int id) const
{
    const TDBItemData *item = FindByID(id);
    return item ? item->Text : std::string();
}

TWordList::TWordList(TDatabase &connection) : TDBItemList(connection, "SELECT WordID, WordText FROM WordList") {}

// Lists only transcripts whose Signature differs from kIncompleteSignature.
TTranscriptList::TTranscriptList(TDatabase &connection)
    : TDBItemList(connection, std::string("SELECT TranscriptID, Name FROM Transcript WHERE Signature <> '") +
                                  kIncompleteSignature + "'")
{}

} // namespace lintara
