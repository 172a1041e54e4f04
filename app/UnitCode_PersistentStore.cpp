/*
 * Saves and restores preference stores as compressed binary values in the settings. A store lists
 * its properties through DefineProperties, and each visitor here does one job with that list:
 * TEncoder writes records, TCollector gathers values by name, and TApplier writes named values
 * back. SaveStore encodes a copy and compresses it with zlib under the class name. LoadStore
 * decompresses and decodes, and a store whose value is absent or unreadable keeps what it holds.
 */
#include "app/UnitCode_PersistentStore.h"

#include "platform/UnitCode_Settings.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>

namespace lintara {

namespace {

// Encoded form: the signature, then records of kind byte, name (u16 length +
// bytes) and value, ended by a zero kind byte.
constexpr char kSignature[] = "LNPS1";
// The five signature letters, without the array's terminating zero.
constexpr int kSignatureSize = 5;
// The size of each inflate output chunk, held in a local array of DecompressZlib.
constexpr size_t kInflateBlock = 61440;
enum TKind : uint8_t { kEnd = 0, kInteger = 1, kBoolean = 2, kBytes = 3 };
// Prepended to every property name in the records, so "ShowRecent" is stored as "Data.ShowRecent".
const std::string kPrefix = "Data.";

void PutU32(std::string &out, uint32_t v)
{
    // Written little-endian: 300 becomes 2C 01 00 00, and -1 becomes FF FF FF FF.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

class TEncoder : public TPropertyVisitor {
public:
    std::string Out{kSignature, kSignatureSize};
    void Integer(const char *name, int &value) override
    {
        Name(kInteger, name);
        PutU32(Out, static_cast<uint32_t>(value));
    }
    void Boolean(const char *name, bool &value) override
    {
        Name(kBoolean, name);
        Out.push_back(value ? 1 : 0);
    }
    void Bytes(const char *name, std::string &value) override
    {
        Name(kBytes, name);
        PutU32(Out, static_cast<uint32_t>(value.size()));
        Out += value;
    }

private:
    void Name(TKind kind, const char *name)
    {
        // The name length takes two bytes, low byte first: "Data.ShowRecent" is 15 bytes, so it
        // gives 0F 00.
        std::string full = kPrefix + name;
        Out.push_back(static_cast<char>(kind));
        Out.push_back(static_cast<char>(full.size() & 0xFF));
        Out.push_back(static_cast<char>((full.size() >> 8) & 0xFF));
        Out += full;
    }
};

// Number holds integers and booleans, while Bytes holds byte values.
struct TDecodedValue {
    TKind Kind;
    int Number = 0;
    std::string Bytes;
};

// Applies decoded values by name; a value of another kind than the property's fails.
class TApplier : public TPropertyVisitor {
public:
    explicit TApplier(const std::map<std::string, TDecodedValue> &values) : m_values(values) {}
    bool Ok = true;
    void Integer(const char *name, int &value) override
    {
        if (auto *v = Find(name, kInteger))
            value = v->Number;
    }
    void Boolean(const char *name, bool &value) override
    {
        if (auto *v = Find(name, kBoolean))
            value = v->Number != 0;
    }
    void Bytes(const char *name, std::string &value) override
    {
        if (auto *v = Find(name, kBytes))
            value = v->Bytes;
    }

private:
    // A name missing from the values leaves the property unchanged. A name present with a
    // different kind clears Ok and also leaves the property unchanged.
    const TDecodedValue *Find(const char *name, TKind kind)
    {
        auto it = m_values.find(kPrefix + name);
        if (it == m_values.end())
            return nullptr;
        if (it->second.Kind != kind) {
            Ok = false;
            return nullptr;
        }
        return &it->second;
    }
    const std::map<std::string, TDecodedValue> &m_values;
};

// Collects the properties of one store to copy them into another of its class.
class TCollector : public TPropertyVisitor {
public:
    std::map<std::string, TDecodedValue> Values;
    // Booleans are gathered as 0 or 1, so TApplier's Number != 0 restores them.
    void Integer(const char *name, int &value) override { Values[kPrefix + name] = {kInteger, value, {}}; }
    void Boolean(const char *name, bool &value) override { Values[kPrefix + name] = {kBoolean, value ? 1 : 0, {}}; }
    void Bytes(const char *name, std::string &value) override { Values[kPrefix + name] = {kBytes, 0, value}; }
};

} // namespace

// Copies values by name: properties the source does not define keep their values here, and a kind
// mismatch is ignored.
void TPersistentStore::Assign(TPersistentStore &source)
{
    TCollector collector;
    source.DefineProperties(collector);
    TApplier applier(collector.Values);
    DefineProperties(applier);
}

std::string EncodeStore(TPersistentStore &store)
{
    TEncoder encoder;
    store.DefineProperties(encoder);
    encoder.Out.push_back(static_cast<char>(kEnd));
    return encoder.Out;
}

bool DecodeStore(const std::string &data, TPersistentStore &store)
{
    // Data shorter than the signature, or with a different signature, is refused before any
    // parsing.
    if (data.size() < kSignatureSize || data.compare(0, kSignatureSize, kSignature) != 0)
        return false;
    std::map<std::string, TDecodedValue> values;
    size_t pos = kSignatureSize;
    // need checks that n more bytes remain before every read, so a record cut short returns false
    // instead of reading past the end.
    auto need = [&](size_t n) { return pos + n <= data.size(); };
    auto u8 = [&] { return static_cast<uint8_t>(data[pos++]); };
    auto u32 = [&] {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(data[pos + i])) << (8 * i);
        pos += 4;
        return v;
    };
    for (;;) {
        if (!need(1))
            return false;
        auto kind = static_cast<TKind>(u8());
        if (kind == kEnd)
            break;
        if (!need(2))
            return false;
        size_t len = u8();
        len |= static_cast<size_t>(u8()) << 8;
        if (!need(len))
            return false;
        std::string name = data.substr(pos, len);
        pos += len;
        TDecodedValue v{kind, 0, {}};
        switch (kind) {
        case kInteger:
            if (!need(4))
                return false;
            v.Number = static_cast<int>(u32());
            break;
        case kBoolean:
            if (!need(1))
                return false;
            v.Number = u8();
            break;
        case kBytes: {
            if (!need(4))
                return false;
            size_t n = u32();
            if (!need(n))
                return false;
            v.Bytes = data.substr(pos, n);
            pos += n;
            break;
        }
        default:
            return false;
        }
        // If a name is given twice, the later value is kept.
        values[name] = std::move(v);
    }
    // Decode into a fresh store first, so that a bad value leaves the target whole.
    auto fresh = store.NewInstance();
    // The fresh store starts from the current values, so properties missing from the data keep
    // them; names the store does not define are ignored.
    fresh->Assign(store);
    TApplier applier(values);
    fresh->DefineProperties(applier);
    if (!applier.Ok)
        return false;
    store.Assign(*fresh);
    return true;
}

std::string CompressZlib(const std::string &data)
{
    // compressBound is zlib's worst-case size, so one compress2 call suffices, and the buffer is
    // then cut to the real length.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.data()),
                  static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib compression failed");
    out.resize(size);
    return out;
}

bool DecompressZlib(const std::string &compressed, std::string &out)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    zs.avail_in = static_cast<uInt>(compressed.size());
    std::string result;
    char block[kInflateBlock];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(block);
        zs.avail_out = sizeof block;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        result.append(block, sizeof block - zs.avail_out);
        // Z_OK with all input used and the chunk not filled means inflate wants input that will
        // not come. So a truncated stream fails instead of looping.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR; // truncated stream
            break;
        }
    }
    inflateEnd(&zs);
    // Only a stream that reached its end replaces out; on failure, out is left untouched.
    if (rc != Z_STREAM_END)
        return false;
    out = std::move(result);
    return true;
}

void LoadStore(TPersistentStore &store)
{
    try {
        auto value = Settings().ReadBinary(kKeyDefaults, store.ClassName());
        if (!value)
            return;
        std::string data;
        if (!DecompressZlib(*value, data))
            return;
        // The result is not checked, because a refused decode has already left the store
        // unchanged.
        DecodeStore(data, store);
    } catch (const std::exception &) {
        // A store that cannot be read keeps its defaults.
    }
}

void SaveStore(TPersistentStore &store)
{
    try {
        // The copy made through NewInstance and Assign is what gets encoded. Any exception from
        // the settings or from compression drops the save silently.
        auto fresh = store.NewInstance();
        fresh->Assign(store);
        Settings().WriteBinary(kKeyDefaults, store.ClassName(), CompressZlib(EncodeStore(*fresh)));
    } catch (const std::exception &) {
    }
}

std::unique_ptr<TPersistentStore> TMainPrefStore::NewInstance() const
{
    return std::make_unique<TMainPrefStore>();
}

void TMainPrefStore::DefineProperties(TPropertyVisitor &v)
{
    // The order here is the order of the records in the encoded value, but decoding matches
    // records by name, not by position.
    v.Integer("PanelTopHeight", PanelTopHeight);
    v.Integer("PanelTransWidth", PanelTransWidth);
    v.Boolean("ShowRecent", ShowRecent);
    v.Integer("TaskPaneWidth", TaskPaneWidth);
    v.Boolean("WordSearchFilter", WordSearchFilter);
    v.Boolean("WordSearchShowHits", WordSearchShowHits);
    v.Bytes("WindowPlacement", WindowPlacement);
}

TMainPrefStore::TPlacement TMainPrefStore::Placement() const
{
    std::string raw = WindowPlacement;
    // A stored value shorter than kPlacementSize is padded with zero bytes, so its missing bytes
    // read as zero.
    raw.resize(kPlacementSize, '\0');
    int f[11];
    for (int i = 0; i < 11; ++i) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(raw[i * 4 + b])) << (8 * b);
        f[i] = static_cast<int>(v);
    }
    // The stored first field is not used; the result always carries kPlacementSize there.
    TPlacement p{kPlacementSize, f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]};
    return p;
}

void TMainPrefStore::SetPlacement(const TPlacement &p)
{
    // Eleven fields of four bytes each, the first being kPlacementSize, in the order that
    // Placement reads them.
    const int f[11] = {kPlacementSize, p.Flags, p.ShowCmd, p.MinX,  p.MinY,  p.MaxX,
                       p.MaxY,         p.Left,  p.Top,     p.Right, p.Bottom};
    WindowPlacement.clear();
    for (int v : f)
        PutU32(WindowPlacement, static_cast<uint32_t>(v));
}

} // namespace lintara
