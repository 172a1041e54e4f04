// MD5 (RFC 1321) written as a braced GUID text: the sixteen digest bytes in
// order, two upper-case hex digits each, grouped 8-4-4-4-12.
#pragma once

#include <string>
#include <string_view>

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace lintara {

class TMd5GuidCoder {
public:
    TMd5GuidCoder();
    ~TMd5GuidCoder();
    TMd5GuidCoder(const TMd5GuidCoder &) = delete;
    TMd5GuidCoder &operator=(const TMd5GuidCoder &) = delete;

    void Add(std::string_view bytes);
    // Ends the digest; the coder starts afresh afterwards.
    std::string GuidText();

private:
    EVP_MD_CTX *m_ctx;
};

std::string Md5GuidText(std::string_view bytes);

} // namespace lintara
