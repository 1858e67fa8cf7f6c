#include "Fuzz.h"
#include "framework/files/FFileModule.h"
#include "framework/files/FXmlSerializer.h"
#include "framework/scene/FMaterialDescriptor.h"
#include "framework/scene/FParticleDescriptorSet.h"
#include "framework/scene/FSceneResourceCache.h"
#include "game/model/players/Roster.h"
#include "game/model/products/ProductFiles.h"
#include "game/model/storage/GameSettings.h"

#include <cstdlib>

namespace {

/// Whatever was accepted must be written in a form that is accepted again.
template <class Record>
void readAndWrite(FXmlSerializer& in, Record&& record = {})
{
    record.serialize(in);
    try {
        FXmlSerializer out;
        record.serialize(out);
        FXmlSerializer again(out.toString(), "written");
        record.serialize(again);
    } catch (const FDebug::LoomcraftException&) {
        std::abort();
    }
}

} // namespace

void fuzzFile(const FFileHandle& file)
{
    if (file->extension() == ".u00") {
        ProductFiles::readRecords(file->open()->readAll());
    } else if (file->extension() == ".txt") {
        ProductFiles::readScript(asText(file->open()->readAll()));
    } else if (FXmlSerializer xml(file->open()); xml.has("profiles")) {
        readAndWrite<Roster>(xml);
    } else if (xml.has("partDescriptors")) {
        const FFileModule noFiles;
        FSceneResourceCache cache(noFiles);
        readAndWrite(xml, FParticleDescriptorSet(cache));
    } else if (xml.has("diffuseColor")) {
        readAndWrite<FMaterialDescriptor>(xml);
    } else {
        readAndWrite<GameSettings>(xml);
    }
}
