// The word-index commands: words, reindex, ignore.
#include "cli/CliCommon.h"

#include "index/UnitCode_IgnoreWords.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_CaseInventory.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <iostream>
#include <set>

namespace lintara::cli {

namespace {

struct TWordsOptions {
    std::string File;
    std::string Prefix;
    bool Counts = false;
    bool Json = false;
};

int RunWords(const TWordsOptions &o)
{
    auto dm = OpenCaseForCommand(o.File);
    TWordList &words = dm->WordList();
    words.Load();
    const std::string prefix = FoldWord(o.Prefix);
    auto hitCount = [&](int wordID) { return dm->OnWordSearchGetHitCount(wordID); };
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < words.Count(); ++i) {
        const std::string &text = words.Texts(i);
        if (!prefix.empty() && (text.size() < prefix.size() || !SameTextAscii(text.substr(0, prefix.size()), prefix)))
            continue;
        const int id = words.IDs(i);
        if (o.Json) {
            nlohmann::json entry = {{"id", id}, {"word", text}};
            if (o.Counts)
                entry["hitCount"] = hitCount(id);
            out.push_back(entry);
        } else if (o.Counts) {
            std::cout << text << '\t' << hitCount(id) << '\n';
        } else {
            std::cout << text << '\n';
        }
    }
    if (o.Json)
        PrintJson(out);
    dm->CloseCase();
    return 0;
}

struct TReindexOptions {
    std::string File;
    bool Json = false;
};

int RunReindex(const TReindexOptions &o)
{
    auto dm = OpenCaseForCommand(o.File);
    {
        TCaseLockGuard lock(*dm, TCaseLockKind::lkRebuildWordIndex);
        // The lock that is held by another user has been reported by LockCase.
        if (!lock.Locked())
            Abort();
        static_cast<TConsoleUserInterface &>(UI()).SetShowProgress(true);
        auto status = CreateStatusForm("Rebuilding Word Index", true);
        RebuildWordIndex(*dm, *status);
        status->Hide();
    }
    const TWordIndexSize size = ReadWordIndexSize(*dm);
    if (o.Json)
        PrintJson({{"words", size.Words}, {"entries", size.Entries}});
    else
        std::cout << "Word index rebuilt: " << FormatNumberGrouped(size.Words) << " words, "
                  << FormatNumberGrouped(size.Entries) << " entries\n";
    dm->CloseCase();
    return 0;
}

struct TIgnoreOptions {
    std::string File;
    std::string Action; // list, add or remove
    std::vector<std::string> Words;
    bool Json = false;
};

int RunIgnore(const TIgnoreOptions &o)
{
    auto dm = OpenCaseForCommand(o.File);
    if (o.Action == "list") {
        auto words = LoadIgnoreWords(*dm);
        if (o.Json)
            PrintJson(words);
        else
            for (const auto &w : words)
                std::cout << w << '\n';
    } else {
        std::set<std::string> unique;
        for (const auto &a : o.Words) {
            std::string w = NormalizeIgnoreWord(a);
            if (!w.empty())
                unique.insert(w);
        }
        if (unique.empty())
            throw Exception("No words given.");
        std::vector<std::string> words(unique.begin(), unique.end());
        if (o.Action == "add")
            SaveIgnoreWordChanges(*dm, words, {});
        else
            SaveIgnoreWordChanges(*dm, {}, words);
        std::cerr << "The word index is unchanged until it is rebuilt (lintara-cli reindex).\n";
    }
    dm->CloseCase();
    return 0;
}

} // namespace

void RegisterIndexCommands(CLI::App &app)
{
    static TWordsOptions words;
    auto *wordsCmd = app.add_subcommand("words", "List the case's indexed words in word-list order");
    wordsCmd->add_option("CASE", words.File, "The case file")->required();
    wordsCmd->add_option("PREFIX", words.Prefix, "Only words that begin with this text");
    wordsCmd->add_flag("--counts", words.Counts, "Show the number of hits of each word");
    wordsCmd->add_flag("--json", words.Json, "Print JSON");
    SetRun(wordsCmd, words, RunWords);

    static TReindexOptions reindex;
    auto *reindexCmd = app.add_subcommand("reindex", "Delete and rebuild the word index in place, under the case lock");
    reindexCmd->add_option("CASE", reindex.File, "The case file")->required();
    reindexCmd->add_flag("--json", reindex.Json, "Print JSON");
    SetRun(reindexCmd, reindex, RunReindex);

    static TIgnoreOptions ignore;
    auto *ignoreCmd = app.add_subcommand("ignore", "Show or edit the case's ignore list");
    ignoreCmd->add_option("CASE", ignore.File, "The case file")->required();
    ignoreCmd->add_option("ACTION", ignore.Action, "list, add or remove")
        ->required()
        ->check(CLI::IsMember({"list", "add", "remove"}));
    ignoreCmd->add_option("WORDS", ignore.Words, "The words to add or remove");
    ignoreCmd->add_flag("--json", ignore.Json, "Print JSON (list)");
    SetRun(ignoreCmd, ignore, RunIgnore);
}

} // namespace lintara::cli
