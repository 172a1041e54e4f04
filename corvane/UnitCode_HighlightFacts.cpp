#include "corvane/UnitCode_HighlightFacts.h"

#include "corvane/UnitCode_Corvane.h"
#include "platform/UnitCode_Exceptions.h"

#include <algorithm>

namespace lintara {

namespace {
THighlightFactConnector &Connector()
{
    static THighlightFactConnector connector;
    return connector;
}

// The report's questions answered by the Corvane of the settings.
class TCorvaneFactSource : public IHighlightFactSource {
public:
    explicit TCorvaneFactSource(std::unique_ptr<ICorvane> corvane) : m_corvane(std::move(corvane)) {}

    bool IsCaseOpen() override { return m_corvane->IsCaseOpen(); }
    void ShowCorvane() override
    {
        m_corvane->Show();
        m_corvane->BringToForeground();
    }
    int LinkEntry(const std::string &identifier) override { return m_corvane->LinkEntry(identifier); }
    std::vector<std::string> FactFieldNames() override
    {
        std::vector<std::string> names;
        for (const TCvField &f : Layout())
            if (f.InColumnSet)
                names.push_back(f.Name);
        return names;
    }
    std::string FieldCaption(const std::string &fieldName) override
    {
        for (const TCvField &f : Layout())
            if (f.Name == fieldName)
                return f.Caption;
        return fieldName;
    }
    bool FindFact(const std::string &identifier, int highlightID, const std::vector<std::string> &fieldNames,
                  std::vector<std::string> &values) override
    {
        if (!m_rowsLoaded) {
            const int entry = m_corvane->LinkEntry(identifier);
            if (entry >= 0)
                m_rows = m_corvane->FactRows(entry);
            m_rowsLoaded = true;
        }
        auto row =
            std::find_if(m_rows.begin(), m_rows.end(), [&](const TCvFactRow &r) { return r.Key == highlightID; });
        if (row == m_rows.end())
            return false;
        const std::vector<TCvField> &layout = Layout();
        values.clear();
        for (const std::string &name : fieldNames) {
            auto field = std::find_if(layout.begin(), layout.end(), [&](const TCvField &f) { return f.Name == name; });
            const size_t index = static_cast<size_t>(field - layout.begin());
            values.push_back(field != layout.end() && index < row->Values.size() ? row->Values[index] : std::string());
        }
        return true;
    }

private:
    const std::vector<TCvField> &Layout()
    {
        if (!m_layoutLoaded) {
            m_layout = m_corvane->FieldLayout();
            m_layoutLoaded = true;
        }
        return m_layout;
    }

    std::unique_ptr<ICorvane> m_corvane;
    std::vector<TCvField> m_layout;
    std::vector<TCvFactRow> m_rows;
    bool m_layoutLoaded = false;
    bool m_rowsLoaded = false;
};
} // namespace

void RegisterHighlightFactConnector(THighlightFactConnector connector)
{
    Connector() = std::move(connector);
}

std::unique_ptr<IHighlightFactSource> ConnectHighlightFactSource()
{
    if (!Connector())
        return std::make_unique<TCorvaneFactSource>(CreateCorvane());
    auto source = Connector()();
    if (!source)
        throw EOSError("Corvane did not answer.");
    return source;
}

} // namespace lintara
