#pragma once

#include "framework/core/FDebug.h"
#include "framework/files/FFileEntry.h"

/// Each target defines this for one family of files. It may raise a failure; anything else that it does is a fault.
///
/// An input is a file's extension, a line end, and its content. The modules of a stepped context are there to use.
void fuzzFile(const FFileHandle& file);
