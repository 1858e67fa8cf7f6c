#pragma once

#include "framework/files/Bytes.h"

#include <array>
#include <memory>
#include <string>

struct evp_md_ctx_st;

/// SHA-1 over bytes that arrive in pieces.
class FDigest {
public:
    using Value = std::array<std::uint8_t, 20>;

    FDigest();

    FDigest& add(ByteView bytes);
    FDigest& add(std::string_view text) { return add(asBytes(text)); }
    /// The digest of all that was added; the object then starts over.
    Value final();

private:
    void restart();

    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> m_context;
};

/// Two lower-case digits a byte.
std::string hexDigits(ByteView bytes);
