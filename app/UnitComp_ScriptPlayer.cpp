/*
 * Drives the main window from a script for automated tests. PlayTestScript builds a TScriptPlayer
 * that splits the script into steps and runs one step per timer tick on the event loop. Each step
 * works through the main window's own actions, as a user's command would. It then reads the
 * database or the transcript list to report what changed on stdout. TScriptUserInterface answers
 * the dialogs those actions raise, and the rename step passes it the name to type through
 * g_scriptUI, so CreateScriptUserInterface has to run before a script that renames. Every random
 * choice comes from one generator seeded by the caller, so the same seed gives the same sequence
 * of numbers.
 */
#include "app/UnitComp_ScriptPlayer.h"

#include "app/UnitForm_Case.h"
#include "app/UnitForm_Main.h"
#include "corvane/UnitCode_CorvaneDialogs.h"
#include "platform/UnitCode_StringUtils.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitForm_Highlights.h"
#include "viewer/UnitForm_Text.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace lintara {

namespace {

// Flushed after every line so that a process reading stdout through a pipe sees each step as it
// happens, not when the buffer fills.
void Report(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Every fact entry is confirmed, and the record windows and the foreground request do nothing, so
// none of these dialogs waits for a person.
class TScriptCorvaneDialogs : public ICorvaneDialogs {
public:
    bool ConfirmFact(const TCvFactEntry &) override { return true; }
    void ShowRecordDetail(const TCvRecord &) override {}
    void ShowRecord(const TCvRecord &) override {}
    void BringToForeground() override {}
};

class TScriptUserInterface : public TQtUserInterface {
public:
    // The destructor registers nullptr in place of the member it registered here.
    TScriptUserInterface() { RegisterDialogs<ICorvaneDialogs>(&m_corvane); }
    ~TScriptUserInterface() override { RegisterDialogs<ICorvaneDialogs>(nullptr); }

    // Any box that offers Yes is answered Yes without a report. Any other box is reported and
    // answered with the entry at index defaultButton of ButtonsOf(buttons).
    TMsgResult ShowMessageBox(const std::string &text, TMsgIcon, TMsgButtons buttons, int defaultButton) override
    {
        const std::vector<TMsgResult> answers = ButtonsOf(buttons);
        if (std::find(answers.begin(), answers.end(), TMsgResult::Yes) != answers.end())
            return TMsgResult::Yes;
        Report("MESSAGE " + OneLine(text));
        return answers.at(static_cast<size_t>(defaultButton));
    }
    void ShowQueryErrorBox(const std::string &text) override { Report("MESSAGE " + OneLine(text)); }
    std::optional<std::string> InputBox(const std::string &, const std::string &, const std::string &) override
    {
        // A name already taken is asked again: the second answer cancels.
        std::optional<std::string> answer = m_input;
        m_input.reset();
        return answer;
    }
    void SetInput(const std::string &text) { m_input = text; }

private:
    // Keeps each message on one stdout line, so a reader can take exactly one line per report.
    static std::string OneLine(std::string text)
    {
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }
    TScriptCorvaneDialogs m_corvane;
    std::optional<std::string> m_input;
};

// Set by CreateScriptUserInterface; the rename step dereferences it to hand over the new name.
TScriptUserInterface *g_scriptUI = nullptr;

class TScriptPlayer : public QObject {
public:
    TScriptPlayer(TForm_Main &main, const std::string &script, unsigned seed)
        : QObject(&main), m_main(main), m_rng(seed)
    {
        std::string command;
        std::istringstream in(script);
        // Each ';'-separated command is a verb and an optional count. For example, "send 3; wait
        // 500" gives three send steps and one wait step with count 500. A command with no words is
        // skipped, and a missing count stays 1.
        while (std::getline(in, command, ';')) {
            std::istringstream words(command);
            std::string verb;
            int count = 1;
            if (!(words >> verb))
                continue;
            words >> count;
            // For wait and until the count is milliseconds or seconds, not a repeat count, so each
            // becomes exactly one step. For any other verb, a count of zero or less adds no step.
            const bool once = verb == "wait" || verb == "until";
            for (int i = 0; i < (once ? 1 : count); ++i)
                m_steps.push_back({verb, count});
        }
    }

    // Runs one step, then schedules the next with a single-shot timer on this object, so each step
    // starts from the event loop after the previous one's events.
    void Next()
    {
        if (m_next >= m_steps.size()) {
            Report("DONE");
            QCoreApplication::quit();
            return;
        }
        if (!m_started) {
            // The user starts once the case is open and the window has the keyboard (the highlight
            // list's commands need its focus).
            if (m_main.FirstShowDone())
                m_main.activateWindow();
            // Retries every 20 ms. Before the first show it waits without limit; once shown, it
            // gives activation 250 tries, about five seconds, and then starts anyway.
            if (!m_main.FirstShowDone() || (!m_main.isActiveWindow() && ++m_waits < 250)) {
                QTimer::singleShot(20, this, [this] { Next(); });
                return;
            }
            m_started = true;
            m_start.start();
        }
        // m_next moves on before the step runs, so quit and until can overwrite it.
        const TStep step = m_steps[m_next++];
        int pause = 0;
        RunCommand([&] {
            if (step.Verb == "wait")
                pause = step.Count;
            else if (step.Verb == "until") {
                // While fewer than Count seconds have passed, the next step is the first again.
                // For "send 2; until 60", the steps send, send, until repeat until a minute is up,
                // then the run ends with DONE.
                if (m_start.elapsed() < static_cast<qint64>(step.Count) * 1000)
                    m_next = 0;
            } else
                Play(step.Verb);
        });
        // Only a wait step delays the next step; every other step is followed by a zero-length
        // timer.
        QTimer::singleShot(pause, this, [this] { Next(); });
    }

private:
    struct TStep {
        std::string Verb;
        int Count;
    };

    // UpdateActions runs before isEnabled is read. A missing or disabled action returns false and
    // is not triggered.
    bool Trigger(const char *name)
    {
        QAction *a = m_main.Act(name);
        m_main.UpdateActions();
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    // The generator's next value modulo n, e.g. 0 to 4 for n = 5; 0 when n is zero or less, which
    // keeps the modulo off zero.
    int Random(int n) { return n <= 0 ? 0 : static_cast<int>(m_rng() % static_cast<unsigned>(n)); }
    // Shows a random transcript, as a click on its node does; false when there is none.
    bool ShowRandomTranscript()
    {
        QTreeWidget *tree = m_main.Form_Case->Tree_Transcripts;
        if (tree->topLevelItemCount() == 0)
            return false;
        // Goes through SelectTranscriptNode, so the transcript is loaded only when it is not
        // already the one shown.
        m_main.Form_Case->SelectTranscriptNode(tree->topLevelItem(Random(tree->topLevelItemCount())));
        return m_main.Form_Text->ShownTranscript() != nullptr;
    }
    // Sorted so that the before/after comparisons can use binary_search.
    std::vector<int> Highlights(int transcriptID)
    {
        std::vector<int> ids = DataModule_Lintara->GetHighlightIDs(transcriptID);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    void Play(const std::string &verb)
    {
        if (verb == "list") {
            // The same check as the request channel's item list: the change counters decide.
            if (DataModule_Lintara->TranscriptList().NeedsRefresh())
                DataModule_Lintara->ReloadLists();
            QTreeWidget *tree = m_main.Form_Case->Tree_Transcripts;
            std::string names;
            // Names are joined with '|' in tree order, which LoadTranscriptList sorts by name; two
            // nodes give, e.g., "LIST 2 a|b".
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                names += (i ? "|" : "") + tree->topLevelItem(i)->text(0).toStdString();
            Report(FormatStr("LIST %d ", tree->topLevelItemCount()) + names);
            return;
        }
        if (verb == "quit") {
            // Jumps past the last step, so the next call to Next reports DONE and quits.
            m_next = m_steps.size();
            return;
        }
        // Every other verb, an unknown one included, works on a random transcript, so with none
        // shown it reports, e.g., "SEND none".
        if (!ShowRandomTranscript()) {
            Report(UpperCaseAscii(verb) + " none");
            return;
        }
        const TTranscriptData &data = *m_main.Form_Text->ShownTranscript();
        const int id = data.TranscriptID();
        const std::string name = data.Name();
        if (verb == "send") {
            const std::vector<int> before = Highlights(id);
            const int first = Random(data.LineCount());
            const int last = std::min(data.LineCount() - 1, first + Random(5));
            m_main.Form_Text->SelectPageLines(data.PageNumOfLine(first), data.LineNumOf(first),
                                              data.PageNumOfLine(last), data.LineNumOf(last));
            int added = 0;
            // Any ID missing from the earlier sorted list is new; with several, the report keeps
            // the highest.
            if (Trigger("Action_SendToCVInsert"))
                for (int h : Highlights(id))
                    if (!std::binary_search(before.begin(), before.end(), h))
                        added = h;
            Report(added ? FormatStr("SEND %d", added) : std::string("SEND none"));
        } else if (verb == "remove") {
            const std::vector<int> before = Highlights(id);
            if (before.empty() || !Trigger("Action_HighlightFirst")) {
                Report("REMOVE none");
                return;
            }
            // Presses Next 0 to size-1 times after First, e.g. 0, 1 or 2 times for three
            // highlights.
            for (int i = Random(static_cast<int>(before.size())); i > 0; --i)
                Trigger("Action_HighlightNext");
            Trigger("Action_HighlightRemove");
            int removed = 0;
            const std::vector<int> after = Highlights(id);
            for (int h : before)
                if (!std::binary_search(after.begin(), after.end(), h))
                    removed = h;
            Report(removed ? FormatStr("REMOVE %d", removed) : std::string("REMOVE none"));
        } else if (verb == "rename") {
            // The process ID plus a per-player counter keeps each name apart from this run's
            // earlier renames and from other processes playing a script at the same time.
            const std::string newName = FormatStr("Renamed %d-%d", static_cast<int>(getpid()), ++m_renames);
            // Handed over before the trigger so that the rename dialog's first InputBox returns
            // it. Success is judged by the transcript list's text for the ID, not by the action.
            g_scriptUI->SetInput(newName);
            Trigger("Action_TranscriptRename");
            const TDBItemData *item = DataModule_Lintara->TranscriptList().FindByID(id);
            Report("RENAME " + (item && item->Text == newName ? newName : std::string("none")));
        } else if (verb == "delete") {
            Trigger("Action_TranscriptDelete");
            // Judged by the database row, so a delete that did not happen reports none.
            const bool stays = DataModule_Lintara->SelectInteger(
                                   FormatStr("Select Count(*) From Transcript Where TranscriptID = %d", id)) > 0;
            Report("DELETE " + (stays ? std::string("none") : name));
        } else {
            Report("UNKNOWN " + verb);
        }
    }

    TForm_Main &m_main;
    std::mt19937 m_rng;
    std::vector<TStep> m_steps;
    size_t m_next = 0;
    int m_renames = 0;
    bool m_started = false;
    int m_waits = 0;
    QElapsedTimer m_start;
};

} // namespace

// An unset variable and an empty one both give the empty string.
std::string TestScriptFromEnvironment()
{
    const char *script = std::getenv("LINTARA_TEST_SCRIPT");
    return script ? script : "";
}

// Also records the object in g_scriptUI; the returned pointer owns it.
std::unique_ptr<TQtUserInterface> CreateScriptUserInterface()
{
    auto ui = std::make_unique<TScriptUserInterface>();
    g_scriptUI = ui.get();
    return ui;
}

// The player is a child of the main window, which deletes it. The zero timer starts the first step
// once the event loop runs.
void PlayTestScript(TForm_Main &main, const std::string &script, unsigned seed)
{
    auto *player = new TScriptPlayer(main, script, seed);
    QTimer::singleShot(0, player, [player] { player->Next(); });
}

} // namespace lintara
