#include "platform/UnitCode_ScriptedUserInterface.h"
#include "store/UnitComp_cvQuery.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace lintara;
using namespace lintara::test;

namespace {

class CvQuery : public ::testing::Test {
protected:
    void SetUp() override { MakeCaseFile(dir.File("q.ln2"), db, 1); }
    TTempDir dir;
    TDatabase db;
    TScriptedUserInterface ui;
};

} // namespace

TEST(CvQueryCount, CountStatementDropsSelectListAndOrderBy)
{
    struct {
        const char *sql;
        const char *count;
    } table[] = {
        {"Select TranscriptID, Name\nFrom Transcript\nOrder By Name", "Select Count(*) from transcript"},
        {"  SELECT a FROM t WHERE x = 1 ORDER BY a", "Select Count(*) from t where x = 1"},
        {"Insert Into IgnoreList Values ('a')", ""},
        {"Select 1", ""},
    };
    for (auto &t : table)
        EXPECT_EQ(TcvQuery::BuildCountSQL(t.sql), t.count) << t.sql;
}

TEST_F(CvQuery, ReadsParametersAndTracksTheCount)
{
    db.Execute("Insert Into Transcript Values (1, 'Smith', '{A}'), (2, 'Jones', '{B}'), (3, 'Adams', '{C}')");
    TcvQuery q(db);
    q.SetSQL({"Select TranscriptID, Name", "From Transcript", "Where TranscriptID <> :Skip", "Order By Name"});
    q.SetParam("Skip", 2);
    q.SetTrackRecordCount(true);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    std::vector<std::string> names;
    for (; !q.Eof(); q.Next())
        names.push_back(q.FieldByName("name").AsString());
    EXPECT_EQ(names, (std::vector<std::string>{"Adams", "Smith"}));
    EXPECT_THROW(q.SetTrackRecordCount(false), EDatabaseError);
    q.Close();
    EXPECT_EQ(q.TrackedRecordCount(), -1);
}

TEST_F(CvQuery, AppendPostsInItsOwnTransactionAndYieldsTheNewRowID)
{
    db.Execute("Insert Into Transcript Values (5, 'T', '{A}')");
    TcvQuery q(db);
    q.SetSQL({"Select ", "  TranscriptLineID, TranscriptID, LineIndex, PageNum, LineNum,", "  LineNumText, LineText",
              "From TranscriptLine", "Where TranscriptLineID = -1"});
    q.SetTrackRecordCount(true);
    q.Open();
    int changes = 0;
    q.OnInternalCountChanged = [&](TcvQuery &) { ++changes; };
    for (int i = 0; i < 3; ++i) {
        q.Append();
        q.SetFieldValue("TranscriptID", 5);
        q.SetFieldValue("LineIndex", i);
        q.SetFieldValue("PageNum", 1);
        q.SetFieldValue("LineNum", i + 1);
        q.SetFieldValue("LineText", std::string("line"));
        q.Post();
        EXPECT_EQ(q.LastInsertID(), db.LastInsertRowId());
    }
    EXPECT_EQ(q.TrackedRecordCount(), 3);
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(db.InTransaction());
    TStatement st(db, "Select Count(*) From TranscriptLine");
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Int(0), 3);
}

TEST_F(CvQuery, DuplicateKeyPostRollsBackReopensAndRaisesWithoutABox)
{
    TcvQuery q(db);
    q.SetSQL({"Select WordText From IgnoreList"});
    q.Open();
    q.Append();
    q.SetFieldValue("WordText", std::string("the"));
    q.Post();
    q.Append();
    q.SetFieldValue("WordText", std::string("the"));
    try {
        q.Post();
        FAIL() << "expected the duplicate key error";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.ErrorNumber(), 3022);
        EXPECT_EQ(ClassifyEngineError(e.ErrorNumber()), TErrorCategory::DuplicateKey);
    }
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(q.State(), TQueryState::Browse) << "reopened, so the caller can go on";
    q.Append();
    q.SetFieldValue("WordText", std::string("and"));
    q.Post();
}

TEST_F(CvQuery, FailureAfterThePostShowsTheErrorBoxAndUndoesTheRow)
{
    TcvQuery q(db);
    q.SetSQL({"Select WordText From IgnoreList"});
    q.SetTrackRecordCount(true);
    int countChanges = 0;
    q.OnInternalCountChanged = [&](TcvQuery &) { ++countChanges; };
    q.AfterInternalPost = [](TcvQuery &) { throw std::runtime_error("side effect failed"); };
    q.Open();
    countChanges = 0;
    q.Append();
    q.SetFieldValue("WordText", std::string("court"));
    EXPECT_THROW(q.Post(), EAbort);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].QueryErrorBox);
    EXPECT_EQ(ui.LastMessage(), "An unknown error has occurred.\nChanges to this record can not be saved.");
    TStatement st(db, "Select Count(*) From IgnoreList");
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Int(0), 0);
    st.Reset();

    // The controls are disabled only while the query reopens, so the
    // next post still announces its count change.
    EXPECT_FALSE(q.ControlsDisabled());
    EXPECT_EQ(q.RecordCount(), 0);
    const int before = countChanges;
    q.AfterInternalPost = nullptr;
    q.Append();
    q.SetFieldValue("WordText", std::string("court"));
    q.Post();
    EXPECT_EQ(countChanges, before + 1);
    EXPECT_EQ(q.RecordCount(), 1);
}

TEST_F(CvQuery, PostErrorHandlerCanRetryOrAbort)
{
    db.Execute("Insert Into IgnoreList Values ('the')");
    TcvQuery q(db);
    q.SetSQL({"Select WordText From IgnoreList"});
    q.Open();
    q.OnPostError = [&](TcvQuery &self, const EDatabaseError &) {
        if (self.RetryCount() == 0) {
            db.Execute("Delete From IgnoreList");
            return TPostErrorAction::Retry;
        }
        return TPostErrorAction::Fail;
    };
    q.Append();
    q.SetFieldValue("WordText", std::string("the"));
    q.Post();
    EXPECT_EQ(q.RetryCount(), 1);

    q.OnPostError = [](TcvQuery &, const EDatabaseError &) { return TPostErrorAction::Abort; };
    q.Append();
    q.SetFieldValue("WordText", std::string("the"));
    EXPECT_THROW(q.Post(), EAbort);
    EXPECT_FALSE(db.InTransaction());
}
