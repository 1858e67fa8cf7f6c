#include "framework/files/FDigest.h"

#include "framework/core/FDebug.h"

#include <openssl/evp.h>

namespace {

void require(bool succeeded)
{
    if (!succeeded)
        FDebug::Failure(FMessage::k_systemError).raise("SHA-1 is not available");
}

} // namespace

FDigest::FDigest() : m_context(EVP_MD_CTX_new(), EVP_MD_CTX_free)
{
    restart();
}

void FDigest::restart()
{
    require(m_context && EVP_DigestInit_ex(m_context.get(), EVP_sha1(), nullptr));
}

FDigest& FDigest::add(ByteView bytes)
{
    require(EVP_DigestUpdate(m_context.get(), bytes.data(), bytes.size()));
    return *this;
}

FDigest::Value FDigest::final()
{
    Value value{};
    require(EVP_DigestFinal_ex(m_context.get(), value.data(), nullptr));
    restart();
    return value;
}

std::string hexDigits(ByteView bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes)
        text += fmt::format("{:02x}", byte);
    return text;
}
