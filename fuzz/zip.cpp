#include "Fuzz.h"
#include "framework/files/FZipArchive.h"

void fuzzFile(const FFileHandle& file)
{
    for (const FFileHandle& entry : readZipArchive(file->open())) {
        const FStreamHandle stream = entry->open();
        stream->seek(stream->size() / 2);
        stream->readBytes(1);
        stream->readAll();
    }
}
