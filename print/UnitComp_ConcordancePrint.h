// The concordance report: per transcript, every indexed word with its
// page:line references, in three columns that run down each page in turn.
#pragma once

#include "index/UnitCode_Concordance.h"
#include "print/UnitComp_BasePrintControl.h"

#include <string>
#include <vector>

namespace lintara {

class TConcordancePrint : public TBasePrintControl {
public:
    static constexpr int kColumns = 3;

    // Each transcript starts on a page of its own.
    TConcordancePrint(const std::string &caseName, std::vector<TConcordance> transcripts);

protected:
    void BeginReport() override;
    void PrintHeader() override;
    void PrintFooter() override;
    bool PrintPage(int pageNum) override;

private:
    // The rows an entry takes in a column: the word with the references that
    // fit beside it, then the rest of them indented.
    std::vector<QString> EntryRows(const TConcordanceEntry &entry, double width);
    void PrintRow(const QString &word, const QString &refs, double left);

    QString m_caseName;
    std::vector<TConcordance> m_transcripts;
    size_t m_transcript = 0;
    size_t m_entry = 0;
    // Rows of the current entry still to print (an entry may go on in the next column).
    std::vector<QString> m_rows;
    size_t m_row = 0;
    double m_bodyTop = 0;
};

} // namespace lintara
