#include "framework/media/FAssetProxy.h"

FAssetProxy::FAssetProxy(FHandle<FAsset> source)
    : m_source(std::move(source)), m_video(dynamic_cast<FVideoAsset*>(m_source.get()))
{
    FDebug::check(m_source != nullptr, "A proxy needs a source");
    m_source->addUser();
    setSourcePixmap(std::dynamic_pointer_cast<FPixmap>(m_source));
}

FAssetProxy::~FAssetProxy()
{
    if (m_video)
        m_video->release(m_consumer);
    m_source->removeUser();
}

void FAssetProxy::start(int frame, FrameOptions options)
{
    if (!m_video) {
        m_frame = frame;
        return;
    }
    m_frame = m_video->withDecoder([&](FVideoDecoder& decoder) {
        const int reached = decoder.showFrame(m_consumer, frame, options.skip);
        if (options.keep)
            decoder.keepFrame(m_consumer);
        return reached;
    });
    setSourcePixmap(m_consumer.picture);
}

void FAssetProxy::startOnOwnerThread(int frame, FrameOptions options)
{
    callOnOwnerThread([=, this] { start(frame, options); });
}

void FAssetProxy::nextFrame(bool wrap)
{
    callOnOwnerThread([=, this] {
        if (m_frame < getFrameCount() - 1)
            start(m_frame + 1);
        else if (wrap)
            start(0);
    });
}
