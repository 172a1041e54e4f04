// What the fact highlight report needs of Corvane: whether a case is open, the
// link entry of this application, the fact fields in display order with their
// captions, and per highlight whether a fact is linked and its fields' texts.
// Without a registered connector (tests register one) the Corvane of the
// settings answers; with no Corvane case set it fails as "not installed" does.
#pragma once

#include "corvane/UnitCode_Corvane.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lintara {

// This application's identifier in Corvane's link tables.
inline constexpr const char *kLintaraLinkIdentifier = kLinkedApplicationID;

class IHighlightFactSource {
public:
    virtual ~IHighlightFactSource() = default;
    virtual bool IsCaseOpen() = 0;
    // Shows Corvane and brings its window to the foreground.
    virtual void ShowCorvane() = 0;
    // Below 0 when the open case has no link entry for the identifier.
    virtual int LinkEntry(const std::string &identifier) = 0;
    // The fact fields of the column set the Corvane user last used for facts.
    virtual std::vector<std::string> FactFieldNames() = 0;
    virtual std::string FieldCaption(const std::string &fieldName) = 0;
    // The display text of each field of the fact linked to the highlight under
    // the identifier; false when no fact is linked.
    virtual bool FindFact(const std::string &identifier, int highlightID, const std::vector<std::string> &fieldNames,
                          std::vector<std::string> &values) = 0;
};

using THighlightFactConnector = std::function<std::unique_ptr<IHighlightFactSource>()>;
// Null removes the connector.
void RegisterHighlightFactConnector(THighlightFactConnector connector);
// Connects; throws when no connector is registered or the connection fails.
std::unique_ptr<IHighlightFactSource> ConnectHighlightFactSource();

} // namespace lintara
