// The layout inferred from the pages themselves, for files none of the named
// layouts reads right: line numbers in any column, with or without time stamps,
// page numbers wherever they stand, repeated headers, footers and filing
// stamps kept out of the lines, printed page numbers kept with their gaps.
#pragma once

#include "import/UnitCode_LayoutInference.h"
#include "import/UnitCode_TranscriptImportBase.h"

namespace lintara {

class TTranscriptImportInferred : public TTranscriptImportText {
public:
    std::string GetFormatName() const override { return "Inferred from the pages"; }
    const char *ClassName() const override { return "TTranscriptImportInferred"; }
    // Chosen by comparison with the named layouts, never by detection order.
    bool CanImport(const TTranscriptImportText &) const override { return false; }
    void Parse() override;

    // The sheets the layout is inferred from: the PDF's own, else the raw lines'.
    std::vector<TSheet> SourceSheets() const;
    // What the last parse inferred.
    const TInferredLayout &Layout() const { return m_layout; }

private:
    TInferredLayout m_layout;
};

} // namespace lintara
