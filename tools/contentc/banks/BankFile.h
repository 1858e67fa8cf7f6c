#pragma once

#include "contentc/banks/Bank.h"
#include "contentc/build/JobGraph.h"

namespace contentc {

/// Adds the job that checks a bank's texts against their fonts and writes its screen file, one for each language.
void planBankFile(JobGraph& jobs, const Bank& bank);

} // namespace contentc
