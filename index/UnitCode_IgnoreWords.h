// The ignore list: words that are never indexed. Each case keeps its own in
// IgnoreList; Bin/ignore.txt under the install folder is copied into new cases.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace lintara {

class TDataModule_Lintara;
class TDatabase;

// The ignore list as the index applies it: a word as the parser cuts it is
// ignored when it is on the list, or once its apostrophes are removed ("it's"
// as "its").
class TIgnoreList {
public:
    TIgnoreList() = default;
    explicit TIgnoreList(const std::vector<std::string> &words);
    // The entry the word is ignored as, or empty when it is not ignored.
    std::string Match(const std::string &word) const;
    bool Contains(const std::string &word) const;
    const std::vector<std::string> &Words() const { return m_words; }

private:
    std::vector<std::string> m_words; // folded, sorted, unique
};

// Lower case, trimmed, the first 30 characters, then no spaces and no apostrophes.
std::string NormalizeIgnoreWord(const std::string &text);
// The file's words, normalised, sorted, without empty ones or duplicates. Throws
// EOSError when the file cannot be read, is not a regular file or is past 16 MiB.
std::vector<std::string> LoadWordListFile(const std::string &fileName);
// Writes words one per line, whole or not at all; never over the open case
// (caseFile) or any case's working files.
void SaveWordListFile(const std::string &fileName, const std::vector<std::string> &words,
                      const std::string &caseFile = {});

std::vector<std::string> LoadIgnoreWords(TDataModule_Lintara &dm);
std::vector<std::string> LoadIgnoreWords(TDatabase &db);
// A word that cannot be added (already there) is skipped.
void AddIgnoreWords(TDataModule_Lintara &dm, const std::vector<std::string> &words);
void DeleteIgnoreWords(TDataModule_Lintara &dm, const std::vector<std::string> &words);
// An edit of the list is stored whole or not at all.
void SaveIgnoreWordChanges(TDataModule_Lintara &dm, const std::vector<std::string> &added,
                           const std::vector<std::string> &deleted);
// Replaces the case's list by Bin/ignore.txt; a missing file leaves it as it is.
void LoadDefaultIgnoreWords(TDataModule_Lintara &dm);
std::string DefaultIgnoreFileName();

} // namespace lintara
