// The register of import layouts and the automatic choice of layout.
#pragma once

#include "import/UnitCode_TranscriptImportBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lintara {

struct TImportLayout {
    std::string ClassName;
    std::string FormatName; // what the user knows the layout by
    int Priority = 0;
    std::function<std::unique_ptr<TTranscriptImportText>()> Create;
};

// The registered layouts in registration order.
const std::vector<TImportLayout> &ImportLayouts();
// The layouts sorted by priority and then by class name (a-z folded).
std::vector<TImportLayout> ImportDetectionOrder();

// The layouts the user may choose in the import preview, in detection order.
std::vector<TImportLayout> ImportLayoutChoices();

// Loads the file into a probe, asks each layout in detection order whether it
// takes the text, and returns an instance of the first that does (the last in
// the order when none does), holding the probe's lines, ready to Execute.
// Throws EImportError when the file cannot be read or is not text.
std::unique_ptr<TTranscriptImportText> CreateImporter(const std::string &fileName);
// The same for a probe already loaded.
std::unique_ptr<TTranscriptImportText> CreateImporterFor(TTranscriptImportText &probe);
// An importer of a layout (a class name; empty for the one detection chooses)
// for the text another importer loaded, as loaded, with its name, transcript
// ID, first page number and choices; its Choices.Layout is the layout asked
// for. Ready to Execute. Throws EImportError for a layout not registered.
std::unique_ptr<TTranscriptImportText> CreateImporterOfLayout(const TTranscriptImportText &from,
                                                              const std::string &layout);

} // namespace lintara
