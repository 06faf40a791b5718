#include "app/relocation_table.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace zantiro {

#if defined(__linux__) && defined(__GLIBC__)

namespace {

struct Program {
    ElfW(Addr) base = 0;
    const ElfW(Dyn) * dynamic = nullptr;
};

int findProgram(dl_phdr_info* info, size_t, void* out)
{
    // The first object listed is the program itself.
    auto* program = static_cast<Program*>(out);
    program->base = info->dlpi_addr;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
            program->dynamic
                = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
    return 1;
}

} // namespace

void releaseRelocationTable()
{
    Program program;
    dl_iterate_phdr(&findProgram, &program);
    if (!program.dynamic)
        return;
    ElfW(Addr) table = 0;
    ElfW(Xword) bytes = 0;
    for (const ElfW(Dyn)* entry = program.dynamic; entry->d_tag != DT_NULL; ++entry) {
        if (entry->d_tag == DT_RELA)
            table = entry->d_un.d_ptr;
        else if (entry->d_tag == DT_RELASZ)
            bytes = entry->d_un.d_val;
    }
    if (!table || !bytes)
        return;
    // The loader wrote the table's address in place, or left it relative to the program's base.
    if (table < program.base)
        table += program.base;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Only the pages wholly inside the table; they are read-only, never written, so read from
    // the file again were anything to look at them.
    const std::uintptr_t first = (std::uintptr_t(table) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(table) + bytes) & ~(page - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

#else

void releaseRelocationTable() { }

#endif

} // namespace zantiro
