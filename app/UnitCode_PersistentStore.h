// Objects whose named properties are saved together as one settings value:
// a self-describing encoding of the properties, compressed as a zlib stream,
// stored in the "Defaults" key under the store's class name.
#pragma once

#include <memory>
#include <string>

namespace lintara {

// Visits the properties of a store by name, for encoding, decoding and copying.
class TPropertyVisitor {
public:
    virtual ~TPropertyVisitor() = default;
    virtual void Integer(const char *name, int &value) = 0;
    virtual void Boolean(const char *name, bool &value) = 0;
    virtual void Bytes(const char *name, std::string &value) = 0;
};

class TPersistentStore {
public:
    virtual ~TPersistentStore() = default;
    // The name of the settings value.
    virtual std::string ClassName() const = 0;
    // A fresh store of the same class, with its defaults.
    virtual std::unique_ptr<TPersistentStore> NewInstance() const = 0;
    virtual void DefineProperties(TPropertyVisitor &visitor) = 0;
    // Copies the properties of a store of the same class.
    void Assign(TPersistentStore &source);
};

// The encoded, uncompressed form: each property as "Data.<name>" with its kind.
std::string EncodeStore(TPersistentStore &store);
// Fills the store from an encoded form; false (store untouched) when the data
// is not a valid encoding. Properties the data lacks keep their values, names
// the store does not know are skipped.
bool DecodeStore(const std::string &data, TPersistentStore &store);

// zlib stream at the default level; decompression works in blocks of 61440
// bytes and fails (false) on anything that is not a complete zlib stream.
std::string CompressZlib(const std::string &data);
bool DecompressZlib(const std::string &compressed, std::string &out);

// Reads the value named by the store's class name; a missing value or any
// failure leaves the store as it is.
void LoadStore(TPersistentStore &store);
// Writes the store; failures are ignored.
void SaveStore(TPersistentStore &store);

// The main window's layout.
class TMainPrefStore : public TPersistentStore {
public:
    static constexpr int kPlacementSize = 44;
    static constexpr int kShowMaximized = 3;
    static constexpr int kShowMinimized = 2;
    static constexpr int kShowNormal = 1;

    // The platform's window placement record, little-endian 32-bit fields.
    struct TPlacement {
        int Length = kPlacementSize;
        int Flags = 0;
        int ShowCmd = kShowMaximized;
        int MinX = 0, MinY = 0;
        int MaxX = 0, MaxY = 0;
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
    };

    int PanelTopHeight = 120;
    int PanelTransWidth = 155;
    bool ShowRecent = true;
    int TaskPaneWidth = 255;
    bool WordSearchFilter = true;
    bool WordSearchShowHits = true;
    std::string WindowPlacement; // 44 bytes

    std::string ClassName() const override { return "TMainPrefStore"; }
    std::unique_ptr<TPersistentStore> NewInstance() const override;
    void DefineProperties(TPropertyVisitor &visitor) override;

    // The stored record zero-filled to 44 bytes, its length forced to 44.
    TPlacement Placement() const;
    void SetPlacement(const TPlacement &placement);
};

} // namespace lintara
