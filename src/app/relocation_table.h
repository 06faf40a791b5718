#pragma once

namespace zantiro {

// Gives back the pages of the program's relocation table: the loader reads all of it once, before
// main, and never again (1 MB, 44,000 entries of vtables and meta-objects pointing into Qt). A
// no-op where the program is not an ELF one loaded by glibc.
void releaseRelocationTable();

} // namespace zantiro
