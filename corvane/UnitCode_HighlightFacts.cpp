#include "corvane/UnitCode_HighlightFacts.h"

#include "platform/UnitCode_Exceptions.h"

namespace lintara {

namespace {
THighlightFactConnector &Connector()
{
    static THighlightFactConnector connector;
    return connector;
}
} // namespace

void RegisterHighlightFactConnector(THighlightFactConnector connector)
{
    Connector() = std::move(connector);
}

std::unique_ptr<IHighlightFactSource> ConnectHighlightFactSource()
{
    if (!Connector())
        throw EOSError("Corvane is not installed on this computer.");
    auto source = Connector()();
    if (!source)
        throw EOSError("Corvane did not answer.");
    return source;
}

} // namespace lintara
