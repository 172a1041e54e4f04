/*
 * Gives the font store a fresh default instance and names its six properties: the font name as
 * bytes and the rest as integers.
 */
#include "app/UnitCode_TextFontStore.h"

namespace lintara {

std::unique_ptr<TPersistentStore> TTextFormFontStore::NewInstance() const
{
    return std::make_unique<TTextFormFontStore>();
}

void TTextFormFontStore::DefineProperties(TPropertyVisitor &v)
{
    // Each name becomes a saved key, so renaming one leaves the old stored value unread.
    v.Bytes("FontName", FontName);
    v.Integer("FontSize", FontSize);
    v.Integer("FontStyle", FontStyle);
    v.Integer("FontColor", FontColor);
    v.Integer("FontCharset", FontCharset);
    v.Integer("FontPitch", FontPitch);
}

} // namespace lintara
