// lintara-checkmanual HELP-FOLDER: the build's check of the manual. Fails,
// listing each, on contents or index entries, links and pictures that lead
// nowhere, anchors given twice, and help topics without their page.
#include "app/UnitCode_Help.h"
#include "app/UnitCode_HelpManual.h"

#include <cstdio>
#include <exception>

using namespace lintara;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lintara-checkmanual HELP-FOLDER\n");
        return 2;
    }
    try {
        const THelpManual manual(argv[1]);
        std::vector<std::string> problems = manual.Problems();
        for (int topic : {0, int(htTutorial), int(htWhatsNew), int(htMainWindow), int(htOptions), int(htStartPane),
                          int(htCustomize)})
            if (!manual.HasTarget(HelpTopicPage(topic)))
                problems.push_back("help topic " + std::to_string(topic) + ": the page " + HelpTopicPage(topic) +
                                   " is missing");
        for (const std::string &p : problems)
            std::fprintf(stderr, "lintara-checkmanual: %s\n", p.c_str());
        if (!problems.empty()) {
            std::fprintf(stderr, "lintara-checkmanual: %zu problem(s) in %s\n", problems.size(), argv[1]);
            return 1;
        }
        std::printf("lintara-checkmanual: %zu pages, %zu index entries, no problems\n", manual.Pages().size(),
                    manual.Index().size());
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lintara-checkmanual: %s\n", e.what());
        return 1;
    }
}
