/*
 * Wraps an OpenSSL digest context set to MD5. Add feeds bytes in any number of pieces, and
 * GuidText finishes the digest and writes its 16 bytes as a braced GUID.
 */
#include "platform/UnitCode_Md5Guid.h"

#include "platform/UnitCode_Exceptions.h"

#include <openssl/evp.h>

namespace lintara {

TMd5GuidCoder::TMd5GuidCoder() : m_ctx(EVP_MD_CTX_new())
{
    if (!m_ctx || EVP_DigestInit_ex(m_ctx, EVP_md5(), nullptr) != 1)
        throw Exception("MD5 is not available from the crypto library.");
}

TMd5GuidCoder::~TMd5GuidCoder()
{
    EVP_MD_CTX_free(m_ctx);
}

void TMd5GuidCoder::Add(std::string_view bytes)
{
    if (!bytes.empty())
        EVP_DigestUpdate(m_ctx, bytes.data(), bytes.size());
}

std::string TMd5GuidCoder::GuidText()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(m_ctx, digest, &len);
    // Reinitialized at once so that the next Add starts a new digest.
    EVP_DigestInit_ex(m_ctx, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "{";
    for (unsigned int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits; e.g. byte 0x3A
        // becomes "3A".
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    out += '}';
    return out;
}

std::string Md5GuidText(std::string_view bytes)
{
    TMd5GuidCoder coder;
    coder.Add(bytes);
    return coder.GuidText();
}

} // namespace lintara
