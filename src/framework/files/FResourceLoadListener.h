#pragma once

#include <cstddef>

/// What hears the end of a file read that goes on while its caller does other things.
class FResourceLoadListener {
public:
    virtual ~FResourceLoadListener() = default;
    /// On the thread that read: `error` is 0 when the whole file was read, into `byteCount` bytes.
    virtual void onLoaded(int /*error*/, std::size_t /*byteCount*/) {}
};
