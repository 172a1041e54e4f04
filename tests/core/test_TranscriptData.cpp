#include "platform/UnitCode_TextCodec.h"
#include "store/UnitCode_TranscriptData.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace lintara;

namespace {

// Page 1: a numbered line, a continuation line, another numbered line; page 2: one line.
void FillSmall(TTranscriptData &d)
{
    d.AddLine("Q. Good morning.", "1");
    d.AddLine("continued", "");
    d.AddLine("A. Hi.", "2");
    d.AddPage(2, 1);
    d.AddLine("Q. Next", "1");
    d.AddPage(3, 2);
}

} // namespace

TEST(TranscriptStringList, AddStringsSplitsAtTheFirstFormFeedAndDropsBlankLines)
{
    TTranscriptStringList list;
    list.AddStrings({"abc  \fdef", "   ", "x\fy\fz"});
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(list.Strings(0), "abc");
    EXPECT_EQ(list.Strings(1), "\f");
    EXPECT_EQ(list.Numbers(1), -1);
    EXPECT_EQ(list.Strings(2), "def");
    EXPECT_EQ(list.Strings(5), "y\fz"); // only the first form feed of a line is split off
    EXPECT_EQ(list.PageBreakCount, 2);
}

TEST(TranscriptData, PageAndLineConversions)
{
    TTranscriptData d;
    EXPECT_EQ(d.LastLineOfPage(0), -1);
    EXPECT_EQ(d.PageIndexOfLine(0), -1);
    FillSmall(d);

    EXPECT_EQ(d.FirstLineOfPage(1), 3);
    EXPECT_EQ(d.LastLineOfPage(7), 3); // clamped to the last page
    EXPECT_EQ(d.PageIndexOfLine(2), 0);
    EXPECT_EQ(d.PageIndexOfLine(99), 1);
    EXPECT_EQ(d.PageNumOfPage(5), 0);
    EXPECT_EQ(d.PageIndexOfPageNum(2), 1);
    EXPECT_EQ(d.LineNumText(17), "");

    EXPECT_EQ(d.LineNumOf(1), 1); // continuation: the numbered line above
    EXPECT_EQ(d.LineNumOf(2), 2);
    EXPECT_EQ(d.LineNumOf(-1), 0);

    // A continuation line at the top of a page counts as line 1.
    d.LineNumTexts.PutString(3, "");
    EXPECT_EQ(d.LineNumOf(3), 1);

    EXPECT_EQ(d.LineIndexOf(1, 1, true), 0);
    EXPECT_EQ(d.LineIndexOf(1, 1, false), 1); // a range's end takes the continuation line
    EXPECT_EQ(d.LineIndexOf(1, 2, true), 2);
    EXPECT_EQ(d.LineIndexOf(1, 9, true), 2); // not found: the page's last line

    EXPECT_TRUE(d.IsLastLineOfPage(2));
    EXPECT_FALSE(d.IsLastLineOfPage(1));
    auto cb = d.ViewerCallbacks();
    EXPECT_EQ(cb.GetPageNum(3), 2);
    EXPECT_EQ(cb.GetLineNumText(0), "1");

    auto dbl = d.PageLines(0, false);
    // A blank line follows a numbered line unless a continuation line does.
    ASSERT_EQ(dbl->Count(), 4);
    EXPECT_EQ(dbl->Strings(1), "continued");
    EXPECT_EQ(dbl->Numbers(2), 2);
    EXPECT_EQ(dbl->Strings(3), "");
    EXPECT_EQ(d.PageLines(0, true)->Count(), 3);
}

TEST(TranscriptData, RenumbersPagesThatRunPastTheLargestPageNumber)
{
    TTranscriptData d;
    for (int p = 0; p < 10; ++p) {
        d.AddLine("x", "1");
        d.AddPage(p, 32760 + p);
    }
    const std::string before = d.Signature();
    d.CheckPageNumbers();
    EXPECT_EQ(d.FirstPageNum(), 32758);
    EXPECT_EQ(d.LastPageNum(), TTranscriptData::MaxPageNum);
    EXPECT_NE(d.Signature(), before);

    TTranscriptData ok;
    FillSmall(ok);
    ok.CheckPageNumbers();
    EXPECT_EQ(ok.FirstPageNum(), 1);
}

TEST(TranscriptData, SignatureIsMd5OverWindows1252Bytes)
{
    TTranscriptData d;
    d.AddLine("Q. Good morning.", "1");
    d.AddLine("  continued", "");
    d.AddPage(1, 1);
    d.AddLine("A. Caf\xC3\xA9 \xE2\x80\x9Cyes\xE2\x80\x9D", "1"); // é and curly quotes exist in Windows-1252
    d.AddPage(2, 2);
    // Reference value: MD5 of "1:1:Q. Good morning.1::  continued2:1:A. Caf\xE9 \x93yes\x94".
    EXPECT_EQ(d.Signature(), "{01D46B5F-7F28-DB8A-E7AF-CD8D9C1EC544}");

    TTranscriptData wide;
    wide.AddLine("\xE4\xB8\xAD", "1"); // no Windows-1252 code: its UTF-8 bytes count
    wide.AddPage(0, 1);
    EXPECT_EQ(wide.Signature(), "{9ABF10E2-755E-58E6-7A00-9657BFCF8179}");

    d.Clear();
    EXPECT_NE(d.Signature(), "{01D46B5F-7F28-DB8A-E7AF-CD8D9C1EC544}");
}

TEST(TranscriptData, ExportsTheThreeLayoutsByteForByte)
{
    TTranscriptData d;
    FillSmall(d);
    EXPECT_EQ(d.ExportToText(tefAmicus), "0001\r\n"
                                         " 1   Q. Good morning.\r\n"
                                         "     continued\r\n"
                                         " 2   A. Hi.\r\n"
                                         "0002\r\n"
                                         " 1   Q. Next\r\n");
    EXPECT_EQ(d.ExportToText(tefSummation), "00001\r\n"
                                            "  1   Q. Good morning.\r\n"
                                            "      continued\r\n"
                                            "  2   A. Hi.\r\n"
                                            "00002\r\n"
                                            "  1   Q. Next\r\n");
    const std::string pad59(59, ' ');
    EXPECT_EQ(d.ExportToText(tefPageImage), "\r\n" + pad59 + "1\r\n" +
                                                "\r\n"
                                                "          1   Q. Good morning.\r\n"
                                                "              continued\r\n"
                                                "\r\n"
                                                "          2   A. Hi.\r\n"
                                                "\r\n"
                                                "\f\r\n"
                                                "\r\n" +
                                                pad59 + "2\r\n" +
                                                "\r\n"
                                                "          1   Q. Next\r\n"
                                                "\r\n"
                                                "\f\r\n");

    test::TTempDir dir;
    d.ExportToFile(dir.File("out.txt"), tefAmicus);
    EXPECT_EQ(test::ReadFile(dir.File("out.txt")), d.ExportToText(tefAmicus));
    EXPECT_STREQ(ExportFormatCaption(tefPageImage), "Page Image Format (*.txt)");

    // A page number longer than the field is not cut.
    TTranscriptData big;
    big.AddLine("x", "1");
    big.AddPage(0, 12345);
    EXPECT_EQ(big.ExportToText(tefAmicus), "12345\r\n 1   x\r\n");
}

TEST(TranscriptDataCache, ReadsBackWhatWasAddedAndDeletesItsFiles)
{
    std::string fileName;
    {
        TTranscriptDataCache cache;
        TTranscriptData d;
        d.SetTranscriptID(4711);
        d.SetName("Deposition of J. Smith \xE2\x80\x94 Vol. 1");
        FillSmall(d);
        d.Lines.AddNumber("\f", -1);
        d.LineNumTexts.Add("");
        d.LinesPerPage = 30;
        cache.Add(d);

        fileName = cache.FileNameOf(4711);
        EXPECT_EQ(std::filesystem::path(fileName).filename().string().substr(0, 3), "txc");
        EXPECT_TRUE(std::filesystem::exists(fileName));

        TTranscriptData back;
        back.SetTranscriptID(4711);
        back.AddLine("stale", "9");
        ASSERT_TRUE(cache.Load(back));
        EXPECT_EQ(back.TranscriptID(), 4711);
        EXPECT_EQ(back.Name(), d.Name());
        EXPECT_EQ(back.Lines, d.Lines);
        EXPECT_EQ(back.LineNumTexts, d.LineNumTexts);
        EXPECT_EQ(back.Pages, d.Pages);
        EXPECT_EQ(back.Signature(), d.Signature());
        EXPECT_EQ(back.LinesPerPage, 25); // not stored

        TTranscriptData other;
        other.SetTranscriptID(1);
        EXPECT_FALSE(cache.Load(other));

        cache.Remove(4711);
        EXPECT_FALSE(std::filesystem::exists(fileName));
        EXPECT_FALSE(cache.Load(back));

        cache.Add(d);
        fileName = cache.FileNameOf(4711);
    }
    EXPECT_FALSE(std::filesystem::exists(fileName)); // destruction clears
}

TEST(TextCodec, ConvertsBetweenUtf8AndWindows1252)
{
    EXPECT_EQ(Cp1252ToUtf8("\x93q\x94 \xE9\x81"), "\xE2\x80\x9Cq\xE2\x80\x9D \xC3\xA9\xC2\x81");
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x9Cq\xE2\x80\x9D \xC3\xA9\xC2\x81"), "\x93q\x94 \xE9\x81");
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "\xE4\xB8\xAD");
    EXPECT_EQ(DecodeTextBytes("\xEF\xBB\xBFok \xC3\xA9"), "ok \xC3\xA9");
    EXPECT_EQ(DecodeTextBytes("ok \xE9"), "ok \xC3\xA9"); // not UTF-8: Windows-1252
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));                // overlong
    EXPECT_EQ(Utf8Length("a\xC3\xA9\xE2\x80\x9C"), 3u);
    EXPECT_EQ(Utf8Mid("a\xC3\xA9xyz", 1, 2), "\xC3\xA9x");
    EXPECT_EQ(Cp1252Code(U'\u2014'), 0x97);
    EXPECT_EQ(Cp1252Code(U'\u4E2D'), -1);
}
