#pragma once

#include "storage/ioresult.h"
#include "storage/penafile.h"
#include "storage/penarecord.h"

namespace kalibet::creation {

/// Appends a peña to the peña file. The whole file is rewritten through kaliapu.tmp and renamed
/// over kaliapu.dat, so a crash or a full disk leaves the old file or the new one whole; the
/// other records are kept byte for byte. `recordNumber` receives the new record's number.
storage::IoResult appendPena(storage::PenaFile& file, const storage::PenaRecord& pena,
                             int& recordNumber);

/// Replaces record n (1-based, an existing record) the same crash-safe way.
storage::IoResult replacePena(storage::PenaFile& file, const storage::PenaRecord& pena, int n);

} // namespace kalibet::creation
