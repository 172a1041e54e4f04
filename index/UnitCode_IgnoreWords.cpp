#include "index/UnitCode_IgnoreWords.h"

#include "index/UnitCode_WordParser.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_OutputFile.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"
#include "store/UnitDataModule_Lintara.h"

#include <algorithm>
#include <cstdint>

namespace lintara {

std::string NormalizeIgnoreWord(const std::string &text)
{
    std::string w = std::string(Utf8Mid(Trim(FoldWord(text)), 0, 30));
    w.erase(std::remove_if(w.begin(), w.end(), [](char c) { return c == ' ' || c == '\''; }), w.end());
    return w;
}

std::vector<std::string> LoadWordListFile(const std::string &fileName)
{
    // A list of a million words is a few MB; a file past this is not a word list.
    constexpr uint64_t kMaxWordListBytes = uint64_t{16} << 20;
    const std::string bytes = ReadRegularFile(fileName, kMaxWordListBytes);
    std::set<std::string> words;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        std::string w = NormalizeIgnoreWord(bytes.substr(pos, end - pos));
        if (!w.empty())
            words.insert(std::move(w));
        pos = end + 1;
    }
    return {words.begin(), words.end()};
}

void SaveWordListFile(const std::string &fileName, const std::vector<std::string> &words, const std::string &caseFile)
{
    std::string text;
    for (const auto &w : words)
        text += w + "\r\n";
    WriteFileReplacing(fileName, text, {.Cases = {caseFile}});
}

TIgnoreList::TIgnoreList(const std::vector<std::string> &words)
{
    m_words.reserve(words.size());
    for (const auto &w : words)
        m_words.push_back(FoldWord(w));
    std::sort(m_words.begin(), m_words.end());
    m_words.erase(std::unique(m_words.begin(), m_words.end()), m_words.end());
}

std::string TIgnoreList::Match(const std::string &word) const
{
    if (std::binary_search(m_words.begin(), m_words.end(), word))
        return word;
    if (word.find('\'') == std::string::npos)
        return {};
    std::string bare = word;
    bare.erase(std::remove(bare.begin(), bare.end(), '\''), bare.end());
    return std::binary_search(m_words.begin(), m_words.end(), bare) ? bare : std::string();
}

bool TIgnoreList::Contains(const std::string &word) const
{
    return !Match(word).empty();
}

std::vector<std::string> LoadIgnoreWords(TDataModule_Lintara &dm)
{
    return LoadIgnoreWords(dm.Connection());
}

std::vector<std::string> LoadIgnoreWords(TDatabase &db)
{
    std::vector<std::string> words;
    TStatement st(db, "Select WordText From IgnoreList Order By WordText");
    while (st.Step())
        words.push_back(st.Text(0));
    return words;
}

void AddIgnoreWords(TDataModule_Lintara &dm, const std::vector<std::string> &words)
{
    TcvQuery q(dm.Connection());
    q.SetSQL({"Select WordText From IgnoreList"});
    q.Open();
    for (const auto &w : words) {
        q.Append();
        q.SetFieldValue("WordText", w);
        try {
            q.Post();
        } catch (const EDatabaseError &) {
            q.Cancel();
        }
    }
    q.Close();
}

void DeleteIgnoreWords(TDataModule_Lintara &dm, const std::vector<std::string> &words)
{
    TStatement st(dm.Connection(), "Delete From IgnoreList Where WordText = :WordText");
    for (const auto &w : words) {
        st.Bind("WordText", w);
        st.Execute();
    }
}

void SaveIgnoreWordChanges(TDataModule_Lintara &dm, const std::vector<std::string> &added,
                           const std::vector<std::string> &deleted)
{
    TTransaction tr(dm.Connection());
    AddIgnoreWords(dm, added);
    DeleteIgnoreWords(dm, deleted);
    tr.Commit();
}

std::string DefaultIgnoreFileName()
{
    return InstallDir() + "Bin/ignore.txt";
}

void LoadDefaultIgnoreWords(TDataModule_Lintara &dm)
{
    std::vector<std::string> words;
    try {
        words = LoadWordListFile(DefaultIgnoreFileName());
    } catch (...) {
        words.clear();
    }
    if (words.empty())
        return;
    TTransaction tr(dm.Connection());
    dm.ExecSQL("Delete From IgnoreList");
    AddIgnoreWords(dm, words);
    tr.Commit();
}

} // namespace lintara
