#include "contentc/sound/Sound.h"

namespace contentc {

SoundFile planSound(Project&, const Node& line)
{
    line.fail("sounds cannot be synthesised yet");
}

SoundFile planSpeech(Project&, const Speech& speech)
{
    speech.where.fail("speech cannot be synthesised yet");
}

} // namespace contentc
