#include "framework/audio/FAudioStream.h"

#include "framework/audio/FAudioBuffer.h"
#include "framework/core/FContext.h"
#include "framework/core/FDebug.h"

#include <algorithm>
#include <limits>
#include <utility>

FAudioStream::FAudioStream(Source source, std::atomic<bool>& reserved)
    : m_source(std::move(source)), m_reserved(reserved), m_threaded(!context().isStepped())
{
    if (m_threaded)
        m_thread.start([this] { run(); });
}

FAudioStream::~FAudioStream()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_room.notify_one();
    m_thread.join();
    finish();
}

FAudioStream::Chunk FAudioStream::currentBuffer()
{
    if (!m_threaded && !m_finished && !produce())
        finish();

    const std::lock_guard lock(m_mutex);
    if (m_chunks.empty())
        return {.ended = m_finished};
    Chunk chunk{std::move(m_chunks.front())};
    m_chunks.pop_front();
    m_room.notify_one();
    return chunk;
}

void FAudioStream::run()
{
    while (waitForRoom() && produce()) {
    }
    finish();
}

bool FAudioStream::waitForRoom()
{
    std::unique_lock lock(m_mutex);
    m_room.wait(lock, [this] { return m_stopping || m_chunks.size() < k_chunksAhead; });
    return !m_stopping;
}

bool FAudioStream::produce()
{
    const FDebug::Subject subject(m_source.name);
    FHandle<const FAudioBuffer> chunk = decodeInPass();
    // A pass that never reached the loop would be followed by nothing but more of its kind.
    if (!chunk && m_source.loop && m_position > m_source.loop->start) {
        m_decoder.reset();
        m_passStart = m_source.loop->start;
        m_position = 0;
        chunk = decodeInPass();
    }
    if (!chunk)
        return false;
    const std::lock_guard lock(m_mutex);
    m_chunks.push_back(std::move(chunk));
    return true;
}

FHandle<const FAudioBuffer> FAudioStream::decodeInPass()
{
    if (!m_decoder)
        m_decoder = m_source.openDecoder();
    const FSampleFormat& format = m_decoder->format();
    constexpr int endless = std::numeric_limits<int>::max();
    const int passEnd = m_source.loop ? m_source.loop->end(endless) : endless;

    for (std::vector<std::int16_t> samples; m_position < passEnd && m_decoder->decodeChunk(samples); samples.clear()) {
        const int start = m_position;
        m_position += std::min(static_cast<int>(samples.size()) / format.channels, passEnd - start);
        const int first = std::max(start, m_passStart);
        if (first >= m_position)
            continue;
        samples.resize((m_position - start) * format.channels);
        samples.erase(samples.begin(), samples.begin() + (first - start) * format.channels);
        return makeHandle<FAudioBuffer>(std::move(samples), format.channels, format.sampleRate, first);
    }
    return nullptr;
}

void FAudioStream::finish()
{
    const std::lock_guard lock(m_mutex);
    if (!std::exchange(m_finished, true))
        m_reserved = false;
}
