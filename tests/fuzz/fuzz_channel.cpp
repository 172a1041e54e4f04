// Any bytes through the local request channel's reader, in pieces of any
// size, then the macro and source-reference parsers and the service on a
// host that only records: a request, or a clear refusal; never a crash or a hang.
#include "app/UnitCode_DdeService.h"
#include "platform/UnitCode_LocalRequest.h"
#include "platform/UnitCode_ScriptedUserInterface.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace lintara;

namespace {

class TQuietHost : public IDdeServiceHost {
public:
    void RestoreAndBringToFront() override {}
    bool IsCaseOpen() const override { return true; }
    int OpenCaseID() const override { return 7; }
    void DoOpenCase(const std::string &) override {}
    bool SelectTranscript(int id) override { return id == 5; }
    void ProcessMessages() override {}
    void SelectPageLines(int, int, int, int) override {}
    std::vector<std::string> ItemList() const override { return {"A", "5"}; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    // The first byte chooses the piece size the bytes arrive in.
    const size_t piece = size > 0 ? (data[0] % 17) + 1 : 1;
    TLocalRequestParser parser;
    TLocalRequestParser::TState state = TLocalRequestParser::TState::NeedMore;
    for (size_t at = size > 0 ? 1 : 0; at < size && state == TLocalRequestParser::TState::NeedMore; at += piece)
        state = parser.Feed(bytes + at, std::min(piece, size - at));
    if (state == TLocalRequestParser::TState::Malformed && parser.Error().empty())
        std::abort(); // a refusal always says why
    // The whole input as a macro text too, whatever the framing said.
    std::vector<std::string> macros = {std::string(bytes, size)};
    if (state == TLocalRequestParser::TState::Complete)
        macros.push_back(parser.Request().Payload);
    TScriptedUserInterface ui; // records the error boxes
    TQuietHost host;
    TDdeService service(host);
    for (const auto &macro : macros) {
        for (const auto &[command, argument] : SplitMacro(macro)) {
            const TSourceReference ref = ParseSourceReference(argument);
            (void)ref;
            const TOpenCaseArgument open = ParseOpenCaseArgument(argument);
            if (!open.HasID && open.CaseID != -1)
                std::abort();
            (void)StrToIntDef(argument, 0);
        }
        try {
            service.Execute(macro);
        } catch (const std::exception &) {
            // an error reply is a fine answer
        }
        std::vector<std::string> lines;
        service.Request(macro, lines);
    }
    return 0;
}
