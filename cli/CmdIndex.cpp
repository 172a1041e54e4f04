// The word-index commands: words, reindex, ignore.
#include "cli/CliCommon.h"

#include "index/UnitCode_IgnoreWords.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <iostream>
#include <set>

namespace lintara::cli {

namespace {

TConsoleUserInterface &Console()
{
    return static_cast<TConsoleUserInterface &>(UI());
}

// The message the last failed step showed, or a fallback.
std::string LastMessageSince(size_t before, const std::string &fallback)
{
    const auto &messages = Console().Messages();
    return messages.size() > before ? messages.back() : fallback;
}

void ListWords(const std::string &fileName, const std::string &prefixText, bool counts, bool json)
{
    auto dm = OpenCaseForCommand(fileName);
    TWordList &words = dm->WordList();
    words.Load();
    const std::string prefix = LowerCaseWord(prefixText);
    auto hitCount = [&](int wordID) { return dm->OnWordSearchGetHitCount(wordID); };
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < words.Count(); ++i) {
        const std::string &text = words.Texts(i);
        if (!prefix.empty() && (text.size() < prefix.size() || !SameTextAscii(text.substr(0, prefix.size()), prefix)))
            continue;
        const int id = words.IDs(i);
        if (json) {
            nlohmann::json entry = {{"id", id}, {"word", text}};
            if (counts)
                entry["hitCount"] = hitCount(id);
            out.push_back(entry);
        } else if (counts) {
            std::cout << text << '\t' << hitCount(id) << '\n';
        } else {
            std::cout << text << '\n';
        }
    }
    if (json)
        PrintJson(out);
    dm->CloseCase();
}

void Reindex(const std::string &fileName, bool json)
{
    auto dm = OpenCaseForCommand(fileName);
    size_t before = Console().Messages().size();
    {
        TCaseLockGuard lock(*dm, TCaseLockKind::lkRebuildWordIndex);
        if (!lock.Locked())
            throw Exception(LastMessageSince(before, "The case is locked by another user."));
        Console().SetShowProgress(true);
        auto status = CreateStatusForm("Rebuilding Word Index", true);
        RebuildWordIndex(*dm, *status);
        status->Hide();
    }
    const int words = dm->SelectInteger("Select Count(*) From WordList");
    const int entries = dm->SelectInteger("Select Count(*) From WordIndex");
    if (json)
        PrintJson({{"words", words}, {"entries", entries}});
    else
        std::cout << "Word index rebuilt: " << FormatNumberGrouped(words) << " words, " << FormatNumberGrouped(entries)
                  << " entries\n";
    dm->CloseCase();
}

void EditIgnoreList(const std::string &fileName, const std::string &action, const std::vector<std::string> &args,
                    bool json)
{
    auto dm = OpenCaseForCommand(fileName);
    if (action == "list") {
        auto words = LoadIgnoreWords(*dm);
        if (json)
            PrintJson(words);
        else
            for (const auto &w : words)
                std::cout << w << '\n';
    } else {
        std::set<std::string> unique;
        for (const auto &a : args) {
            std::string w = NormalizeIgnoreWord(a);
            if (!w.empty())
                unique.insert(w);
        }
        if (unique.empty())
            throw Exception("No words given.");
        std::vector<std::string> words(unique.begin(), unique.end());
        if (action == "add")
            AddIgnoreWords(*dm, words);
        else
            DeleteIgnoreWords(*dm, words);
        std::cerr << "The word index is unchanged until it is rebuilt (lintara-cli reindex).\n";
    }
    dm->CloseCase();
}

} // namespace

void RegisterIndexCommands(CLI::App &app)
{
    auto *words = app.add_subcommand("words", "List the case's indexed words in word-list order");
    static std::string wordsFile, wordsPrefix;
    static bool wordsCounts = false, wordsJson = false;
    words->add_option("CASE", wordsFile, "The case file")->required();
    words->add_option("PREFIX", wordsPrefix, "Only words that begin with this text");
    words->add_flag("--counts", wordsCounts, "Show the number of hits of each word");
    words->add_flag("--json", wordsJson, "Print JSON");
    words->callback([] { RunCommand([] { ListWords(wordsFile, wordsPrefix, wordsCounts, wordsJson); }); });

    auto *reindex = app.add_subcommand("reindex", "Delete and rebuild the word index in place, under the case lock");
    static std::string reindexFile;
    static bool reindexJson = false;
    reindex->add_option("CASE", reindexFile, "The case file")->required();
    reindex->add_flag("--json", reindexJson, "Print JSON");
    reindex->callback([] { RunCommand([] { Reindex(reindexFile, reindexJson); }); });

    auto *ignore = app.add_subcommand("ignore", "Show or edit the case's ignore list");
    static std::string ignoreFile, ignoreAction;
    static std::vector<std::string> ignoreWords;
    static bool ignoreJson = false;
    ignore->add_option("CASE", ignoreFile, "The case file")->required();
    ignore->add_option("ACTION", ignoreAction, "list, add or remove")
        ->required()
        ->check(CLI::IsMember({"list", "add", "remove"}));
    ignore->add_option("WORDS", ignoreWords, "The words to add or remove");
    ignore->add_flag("--json", ignoreJson, "Print JSON (list)");
    ignore->callback([] { RunCommand([] { EditIgnoreList(ignoreFile, ignoreAction, ignoreWords, ignoreJson); }); });
}

} // namespace lintara::cli
