// Synchronization: copies into the open case every transcript and fact
// highlight of another case file that the open case neither has nor has
// deleted. The other file is never written; its temporary copy is.
#pragma once

#include "store/UnitDataModule_Lintara.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lintara {

class IStatusForm;

class TCaseSynchronize {
public:
    TCaseSynchronize(TDataModule_Lintara &target, std::string otherFile);
    ~TCaseSynchronize();
    TCaseSynchronize(const TCaseSynchronize &) = delete;
    TCaseSynchronize &operator=(const TCaseSynchronize &) = delete;

    // True when the target was changed.
    bool Run();

    // The synchroniser's entry point, as the case session calls it.
    static bool Execute(TDataModule_Lintara &target, const std::string &otherFile);
    // Makes Execute the case session's synchroniser.
    static void Register();

private:
    bool CopyOtherFile();
    void CompareTranscripts();
    void ReviewNewTranscripts();
    void LoadHighlights();
    bool Confirm();
    void CopyTranscripts();
    void StoreHighlights();
    void RenumberSource(int newID, int oldID);

    TDataModule_Lintara &m_target;
    std::unique_ptr<TDataModule_Lintara> m_source;
    std::string m_otherFile;
    std::string m_copyFile;
    std::unique_ptr<IStatusForm> m_status;
    std::vector<int> m_existing;
    std::vector<int> m_new;
    // Keyed by the transcript ID as decimal text, as the store order is.
    std::map<std::string, std::vector<TFactHighlight>> m_highlights;
    int m_highlightCount = 0;
};

} // namespace lintara
