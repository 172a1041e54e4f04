// The transcript viewer's font in the persistent settings: one font, by
// default Courier New 10 points, regular, fixed pitch, default character set.
#pragma once

#include "app/UnitCode_PersistentStore.h"

#include <string>

namespace lintara {

class TTextFormFontStore : public TPersistentStore {
public:
    // Style bits.
    static constexpr int kBold = 1;
    static constexpr int kItalic = 2;
    static constexpr int kUnderline = 4;
    static constexpr int kStrikeOut = 8;
    static constexpr int kDefaultCharset = 1;
    static constexpr int kFixedPitch = 1;

    std::string FontName = "Courier New";
    int FontSize = 10;
    int FontStyle = 0;
    int FontColor = 0; // 0x00BBGGRR
    int FontCharset = kDefaultCharset;
    int FontPitch = kFixedPitch;

    std::string ClassName() const override { return "TTextFormFontStore"; }
    std::unique_ptr<TPersistentStore> NewInstance() const override;
    void DefineProperties(TPropertyVisitor &visitor) override;
};

} // namespace lintara
