#pragma once

#include "framework/audio/FSampleDecoder.h"
#include "framework/core/FThread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

class FAudioBuffer;

/// Decodes one playing of a streamed sample, on a thread of its own and at most four chunks ahead of the mixer.
/// In a stepped context it has no thread, and decodes each chunk when that is asked for.
///
/// The stream also does the looping: it starts the file again and leaves out what lies outside the loop.
class FAudioStream {
public:
    struct Source {
        std::string name;
        std::optional<FSampleFormat::Loop> loop;
        FSampleDecoder::Factory openDecoder;
    };

    /// `reserved` has been set by the caller, and is cleared when the stream no longer needs the sample's data.
    FAudioStream(Source source, std::atomic<bool>& reserved);
    ~FAudioStream();

    struct Chunk {
        /// Null when the decoder is behind, or has finished.
        FHandle<const FAudioBuffer> buffer;
        bool ended = false;
    };
    /// Hands the mixer the next decoded chunk, the one it plays from now on. Never waits for the decoder.
    Chunk currentBuffer();

private:
    static constexpr std::size_t k_chunksAhead = 4;

    void run();
    bool waitForRoom();
    /// False when the sound has ended.
    bool produce();
    FHandle<const FAudioBuffer> decodeInPass();
    void finish();

    const Source m_source;
    std::atomic<bool>& m_reserved;
    const bool m_threaded;

    std::unique_ptr<FSampleDecoder> m_decoder;
    int m_passStart = 0;
    int m_position = 0;

    std::mutex m_mutex;
    std::condition_variable m_room;
    std::deque<FHandle<const FAudioBuffer>> m_chunks;
    bool m_stopping = false;
    bool m_finished = false;
    FThread m_thread;
};
