// The cite check of a brief as a report: every cite with the transcript it
// names and what was found, the quote under a cite that has one.
#pragma once

#include "print/UnitComp_BasePrintControl.h"
#include "search/UnitCode_CiteCheck.h"

#include <string>
#include <vector>

namespace lintara {

class TCiteCheckPrint : public TBasePrintControl {
public:
    TCiteCheckPrint(const std::string &caseName, const std::string &briefName, std::vector<TCiteResult> results);

protected:
    void BeginReport() override;
    void PrintHeader() override;
    bool PrintPage(int pageNum) override;

private:
    QString m_caseName, m_briefName;
    std::vector<TCiteResult> m_results;
    size_t m_row = 0;
};

} // namespace lintara
