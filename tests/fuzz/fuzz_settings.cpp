// Any bytes as a settings value: the zlib stream and the store decoding. A
// store that decodes is saved again and must decode to the same values; one
// that does not is left untouched. Never a crash or a hang.
#include "app/UnitCode_PersistentStore.h"
#include "app/UnitCode_TextFontStore.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace lintara;

namespace {

void Check(TPersistentStore &store, const std::string &encoded)
{
    const std::string before = EncodeStore(store);
    if (!DecodeStore(encoded, store)) {
        if (EncodeStore(store) != before)
            std::abort(); // a refused value changed the store
        return;
    }
    const std::string again = EncodeStore(store);
    auto copy = store.NewInstance();
    if (!DecodeStore(again, *copy) || EncodeStore(*copy) != again)
        std::abort(); // what was saved does not read back
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::string plain;
    const bool inflated = DecompressZlib(bytes, plain);
    for (const std::string *encoded : {&bytes, inflated ? static_cast<const std::string *>(&plain) : nullptr}) {
        if (!encoded)
            continue;
        TMainPrefStore main;
        Check(main, *encoded);
        TTextFormFontStore font;
        Check(font, *encoded);
    }
    return 0;
}
