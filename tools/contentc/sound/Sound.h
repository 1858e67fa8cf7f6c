#pragma once

#include "contentc/source/Localized.h"
#include "contentc/source/Node.h"

namespace contentc {

class Project;

/// A sound as a bank's record names it. The jobs that make the file are already added. Asking twice for the same
/// sound gives the same file.
struct SoundFile {
    /// In the main archive or, for speech, in that of each language.
    std::string name;
    /// Not for a sound that can overlap itself.
    bool streamed = false;
};

/// For a bank's line `sound NAME` (a short effect) or `music NAME` (a tune). The lines under it are its recipe or
/// score; without any it is the one of `content/sounds` that `cue=` names, or else the one called NAME.
/// NAME and `id=` are the bank's business; all other options are read here.
/// `fileName` is for a file that the game asks for by name.
SoundFile planSound(Project& project, const Node& line, const std::string& fileName = {});

struct Speech {
    /// Without placeholders.
    Localized words;
    /// Who speaks: the line's `by=`, "host" unless it is given.
    std::string speaker;
    Location where;
    /// For a file that the game asks for by name. Otherwise one is made up.
    std::string fileName;
};

SoundFile planSpeech(Project& project, const Speech& speech);

/// Every sound of `content/sounds`, whether or not a bank uses it.
void planSoundLibrary(Project& project);

} // namespace contentc
