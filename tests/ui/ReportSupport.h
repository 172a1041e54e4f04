// Reading back the PDFs of reports with poppler-utils, and a fake mail client
// that records what the e-mail output hands it.
#pragma once

#include "tests/support/TestSupport.h"

#include <QByteArray>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace lintara::test {

// The text of the PDF, laid out as on the page; page 0 is every page.
inline std::string PdfText(const std::string &file, int page = 0)
{
    std::vector<std::string> args = {"-layout"};
    if (page > 0)
        args.insert(args.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    args.insert(args.end(), {file, "-"});
    return RunProgram("/usr/bin/pdftotext", args).Out;
}

inline int PdfPages(const std::string &file)
{
    const std::string info = RunProgram("/usr/bin/pdfinfo", {file}).Out;
    std::smatch m;
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// A fake xdg-email on PATH that records its arguments and answers with a given status.
class TFakeMail {
public:
    explicit TFakeMail(int status)
    {
        const std::string script = m_dir.File("xdg-email");
        WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > '" + m_dir.File("args") +
                              "'\nlast=''; for a in \"$@\"; do last=\"$a\"; done\ncp \"$last\" '" +
                              m_dir.File("attached.pdf") + "'\nexit " + std::to_string(status) + "\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(m_dir.Path().string()) + ":" + m_oldPath);
    }
    ~TFakeMail() { qputenv("PATH", m_oldPath); }
    TFakeMail(const TFakeMail &) = delete;
    TFakeMail &operator=(const TFakeMail &) = delete;

    std::vector<std::string> Args() const
    {
        std::vector<std::string> args;
        const std::string all = ReadFile(m_dir.File("args"));
        size_t pos = 0;
        for (size_t at; (at = all.find("\n--\n", pos)) != std::string::npos; pos = at + 4)
            args.push_back(all.substr(pos, at - pos));
        return args;
    }
    // A copy of the attachment, taken while the mail client ran.
    std::string Attached() const { return m_dir.File("attached.pdf"); }

private:
    TTempDir m_dir;
    QByteArray m_oldPath;
};

} // namespace lintara::test
