#include "store/UnitCode_Database.h"
#include "store/UnitCode_WordList.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lintara;
using namespace lintara::test;

namespace {

using TIntList = TCustomSortedList<int>;

TIntList MakeIntList(bool withKeys = true)
{
    auto cmp = [](const int *a, const int *b) { return *a - *b; };
    if (!withKeys)
        return TIntList(false, nullptr, nullptr, cmp);
    return TIntList(
        true, [](int *p) { delete p; }, [](const std::string &k) { return new int(std::stoi(k)); }, cmp);
}

// A case file from the template with its CaseData row, and the words given.
class WordListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_file = m_dir.File("case.ln2");
        MakeCaseFile(m_file, m_db);
    }
    void AddWords(const std::vector<std::string> &words)
    {
        TStatement q(m_db, "INSERT INTO WordList (WordText) VALUES (:W)");
        for (const auto &w : words) {
            q.Bind("W", w);
            q.Execute();
        }
    }
    static std::vector<std::string> Texts(const TDBItemList &list)
    {
        std::vector<std::string> out;
        out.reserve(static_cast<size_t>(list.Count()));
        for (int i = 0; i < list.Count(); ++i)
            out.push_back(list.Texts(i));
        return out;
    }

    TTempDir m_dir;
    std::string m_file;
    TDatabase m_db;
};

struct TCounter {
    int Calls = 0;
    TNotifyLinkClient Client{[this](void *) { ++Calls; }};
};

} // namespace

TEST(SortedList, BinarySearchFindsAnEqualItemOrTheInsertionPoint)
{
    TIntList list = MakeIntList();
    int index = -5;
    EXPECT_FALSE(list.Find("3", index));
    EXPECT_EQ(index, 0);
    for (int v : {5, 1, 3, 3})
        list.Add(new int(v));
    ASSERT_EQ(list.Count(), 4);
    struct TCase {
        int Key;
        bool Found;
        int Index;
    };
    // [1, 3, 3, 5]: the search stops at the first equal item it meets.
    for (TCase c :
         std::vector<TCase>{{3, true, 1}, {1, true, 0}, {5, true, 3}, {0, false, 0}, {4, false, 3}, {6, false, 4}}) {
        EXPECT_EQ(list.Find(std::to_string(c.Key), index), c.Found) << c.Key;
        EXPECT_EQ(index, c.Index) << c.Key;
    }

    TIntList noKeys = MakeIntList(false);
    EXPECT_FALSE(noKeys.Find("1", index));
    EXPECT_EQ(index, -1);
}

TEST(SortedList, BulkUpdateAppendsThenSortsOnceWithOneChange)
{
    TIntList list = MakeIntList();
    int changes = 0;
    list.OnChange = [&](TIntList &) { ++changes; };
    list.Add(new int(10));
    EXPECT_EQ(changes, 1);

    list.BeginUpdate();
    list.BeginUpdate();
    EXPECT_EQ(list.Add(new int(7)), 1); // appended, not sorted
    EXPECT_EQ(list.Add(new int(2)), 2);
    list.EndUpdate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(*list.Items(2), 2);
    list.EndUpdate();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ((std::vector<int>{*list.Items(0), *list.Items(1), *list.Items(2)}), (std::vector<int>{2, 7, 10}));

    EXPECT_EQ(list.Add(new int(8)), 2); // sorted insert outside a bulk update
    list.Clear();
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(WordListTest, LoadSendsOneNotificationAndFindsTextWithoutRegardToCase)
{
    const std::string ecole = "\xC3\xA9"
                              "cole";
    AddWords({"judge", "court", "_under", ecole, "alpha"});
    TWordList words(m_db);
    TCounter listener;
    words.Notifier().AddClient(listener.Client);

    words.Load();
    EXPECT_EQ(listener.Calls, 1);
    EXPECT_TRUE(words.Loaded());
    EXPECT_EQ(words.TextFieldName(), "WordText");
    // Only a-z fold (to A-Z): "_" sorts after every letter, a non-ASCII byte after that.
    EXPECT_EQ(Texts(words), (std::vector<std::string>{"alpha", "court", "judge", "_under", ecole}));

    int index = -1;
    ASSERT_TRUE(words.FindText("Court", index));
    EXPECT_EQ(words.Texts(index), "court");
    EXPECT_FALSE(words.FindText("\xC3\x89"
                                "COLE",
                                index)); // É is not folded
    const int courtID = words.IDs(index = 1);
    EXPECT_EQ(words.FindByID(courtID)->Text, "court");
    EXPECT_EQ(words.TextOf(courtID), "court");
    EXPECT_EQ(words.TextOf(999999), "");
    EXPECT_EQ(words.FindByID(999999), nullptr);

    words.Add(1000, "bench");
    EXPECT_EQ(listener.Calls, 2);
    EXPECT_EQ(words.Texts(1), "bench");

    words.Clear();
    EXPECT_EQ(listener.Calls, 3);
    EXPECT_EQ(words.Count(), 0);
    EXPECT_FALSE(words.Loaded());
    EXPECT_EQ(words.Counter(), -1);
}

TEST_F(WordListTest, NeedsRefreshFollowsTheCaseCounterOfAnyConnection)
{
    AddWords({"court"});
    TWordList words(m_db);
    EXPECT_TRUE(words.NeedsRefresh()); // not loaded yet

    // No case open (empty CounterSQL): a loaded list is never stale.
    words.Load();
    EXPECT_EQ(words.Counter(), -1);
    EXPECT_FALSE(words.NeedsRefresh());

    words.SetCounterSQL("SELECT WordListCtr FROM CaseData WHERE CaseID=7");
    EXPECT_TRUE(words.NeedsRefresh()); // stored -1, the case says 0
    words.StoreCounter();
    EXPECT_EQ(words.Counter(), 0);
    EXPECT_FALSE(words.NeedsRefresh());

    TDatabase other;
    other.Open(m_file);
    other.Execute("UPDATE CaseData SET WordListCtr = WordListCtr+1 WHERE CaseID=7");
    EXPECT_TRUE(words.NeedsRefresh());
    words.Load();
    EXPECT_EQ(words.Counter(), 1);
    EXPECT_FALSE(words.NeedsRefresh());

    // A counter query that returns no row counts as -1.
    words.SetCounterSQL("SELECT WordListCtr FROM CaseData WHERE CaseID=8");
    words.StoreCounter();
    EXPECT_EQ(words.Counter(), -1);
}

TEST_F(WordListTest, LoadTextFetchesOneEntryAndIsSafeWithQuotes)
{
    AddWords({"court", "say\"so", "o'neil"});
    TWordList words(m_db);
    TCounter listener;
    words.Notifier().AddClient(listener.Client);

    EXPECT_EQ(words.LoadText("missing"), -1);
    EXPECT_EQ(words.LoadText("court\" OR \"1\"=\"1"), -1);
    EXPECT_EQ(words.Count(), 0);
    EXPECT_EQ(listener.Calls, 0);

    for (std::string w : {"say\"so", "o'neil", "court"}) {
        int id = words.LoadText(w);
        ASSERT_GT(id, 0) << w;
        EXPECT_EQ(words.TextOf(id), w);
    }
    EXPECT_EQ(listener.Calls, 3);
    EXPECT_EQ(Texts(words), (std::vector<std::string>{"court", "o'neil", "say\"so"}));
}

TEST_F(WordListTest, TranscriptListLoadsNamesAndAFailedLoadIsLeftLoaded)
{
    m_db.Execute("INSERT INTO Transcript (TranscriptID, Name, Signature) VALUES (5, 'Smith Deposition', '{S}'),"
                 " (3, 'adams hearing', '{A}')");
    TTranscriptList transcripts(m_db);
    transcripts.Load();
    EXPECT_EQ(Texts(transcripts), (std::vector<std::string>{"adams hearing", "Smith Deposition"}));
    EXPECT_EQ(transcripts.TextOf(5), "Smith Deposition");
    EXPECT_EQ(transcripts.LoadText("ADAMS HEARING"), 3); // names compare without regard to case

    TDBItemList broken(m_db, "SELECT TranscriptID, Name FROM NoSuchTable");
    TCounter listener;
    broken.Notifier().AddClient(listener.Client);
    EXPECT_THROW(broken.Load(), EDatabaseError);
    EXPECT_TRUE(broken.Loaded());
    EXPECT_EQ(broken.Data().ByText().UpdateCount(), 0);
    EXPECT_EQ(listener.Calls, 1);
}
