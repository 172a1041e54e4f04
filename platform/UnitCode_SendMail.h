// One message with one attached file, handed to the desktop's mail program
// (xdg-email), in whose compose window the user addresses and sends it. Used
// by the PDF output of the reports and by the replica wizard.
#pragma once

#include <string>

namespace lintara {

enum class TMailOutcome {
    Sent,
    // No mail program: xdg-email is missing, or found no mail program to start.
    NoMailProgram,
    // Any other failure; it has been shown with its number.
    Failed,
};

// The file goes as a copy named attachmentName in a folder of this user's own.
TMailOutcome SendFileByEmail(const std::string &file, const std::string &attachmentName, const std::string &subject,
                             const std::string &text);

// After NoMailProgram: says so and asks whether to save what was to be sent
// ("the report as an Adobe PDF file") to a file instead.
bool AskToSaveInsteadOfMail(const std::string &what);

} // namespace lintara
