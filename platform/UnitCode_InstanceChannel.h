// Asking the other running instances of this user whether they have a case
// open. Every instance listens on a local socket named after its AppInstanceID
// in a per-user folder; the question carries the case's CaseID and canonical
// path, and the answer 999 means "I have it open". The listener runs on its
// own thread and answers from the cases the instance's data modules published.
// Whether a lock holder is alive is told by the case-file lock, not by this
// question: sockets are per user and per runtime folder. Questions and answers
// pass only between processes of this user, in a folder only it can use.
#pragma once

#include <sys/un.h>

#include <memory>
#include <string>

namespace lintara {

inline constexpr int kCaseOpenAnswer = 999;

class TInstanceChannel {
public:
    // Starts listening (once per process).
    static void Start();
    static void Stop();
    static bool Listening();
    // The case an owner (a data module) has open; 0 and empty withdraw it. Each
    // owner answers for itself, so a second case opened in the same process
    // neither hides nor replaces the first.
    static void PublishOpenCase(const void *owner, int caseID, const std::string &canonicalPath);
    // True when another live instance answers 999 for this case.
    static bool AskOthers(int caseID, const std::string &canonicalPath);
    // The per-user folder of the sockets, with a trailing slash: lintara-<uid>
    // in XDG_RUNTIME_DIR (or /tmp), or $HOME/.cache/lintara/run when that one
    // is not this user's alone. Empty when neither is; problem then says why.
    static std::string SocketFolder(std::string *problem = nullptr);
    // The answer this instance gives to a question.
    static int Answer(int caseID, const std::string &canonicalPath);
};

// A Unix socket address for the path; false when the path is too long for one.
bool MakeSocketAddress(const std::string &path, sockaddr_un &addr);

} // namespace lintara
