#include "framework/media/FDataBuffer.h"

ByteView FDataBuffer::bytes()
{
    ensureLoaded();
    return m_bytes;
}

void FDataBuffer::setBytes(Bytes bytes)
{
    m_bytes = std::move(bytes);
    markLoaded();
}

FAssetLoaderInterface* FDataBuffer::chooseLoader()
{
    return &service<FDataLoaderModule>();
}
