// Named file mappings: one memory for every handle and process that opens
// the name, alive exactly as long as some process holds it (also when the
// holder was killed), and views placed at an exact address or not at all.
#include <windows.h>

#include <gtest/gtest.h>
#include <io.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform_test_support.h"

namespace {

// Creates shared memory areas, maps them in the test and in forked children, and checks which
// bytes each side sees and when a name ceases to exist. Tests get a handle from create_mapping or
// by opening the name, and a view from map_all or a direct call. They unmap and close at the end,
// because a name still held would be found by the next create. Children answer through pipe words
// or an exit status, where 0 is success and other values name the failed step. Areas are filled
// with a non-zero byte so that all_zero can tell new memory from old.
const DWORD area_size = 1 << 20;

HANDLE create_mapping(const char *name, DWORD size = area_size)
{
    // INVALID_HANDLE_VALUE asks for memory with no file behind it; the 0 before size is the high
    // half of the length.
    return CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, size, name);
}

char *map_all(HANDLE mapping)
{
    // The final 0 asks for everything from the offset to the end of the mapping.
    return static_cast<char *>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
}

bool all_zero(const char *bytes, size_t count)
{
    for (size_t i = 0; i < count; i++)
        if (bytes[i])
            return false;
    return true;
}

// A child that creates the mapping, fills it, reports, and waits to be killed.
child_process start_filling_holder(const char *name)
{
    return child_start([name](int in, int out) {
        HANDLE mapping = create_mapping(name);
        char *view = mapping ? map_all(mapping) : nullptr;
        if (!view)
            return 1;
        memset(view, 0x5a, area_size);
        // Sent after the fill, so the word tells the test that the whole area is written; its
        // value lets the test check that the child met no error or existing mapping.
        send_word(out, GetLastError());
        // Keeps the handle and the view open until the kill. If the test ends first, the closed
        // pipe lets the child return.
        receive_word(in);
        return 0;
    });
}

} // namespace

TEST(FileMapping, HandlesOfOneNameShareOneMemory)
{
    const char *name = "/tmp/spindlecache.share";
    HANDLE first = create_mapping(name);
    ASSERT_NE(first, nullptr);
    // A successful create also sets the last error: ERROR_SUCCESS for a new mapping,
    // ERROR_ALREADY_EXISTS for one that was there. It has to be read before the next call replaces
    // it.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    char *a = map_all(first);
    ASSERT_NE(a, nullptr);
    strcpy(a, "through the first view");

    // An existing mapping keeps its size whatever the later creator asks.
    HANDLE second = create_mapping(name, 4096);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE opened = OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name);
    ASSERT_NE(opened, nullptr);
    char *b = map_all(second);
    char *c = map_all(opened);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    // Different addresses mean that equal content comes from shared memory and not from one view
    // returned twice.
    EXPECT_NE(a, b);
    EXPECT_STREQ(c, "through the first view");
    // Byte 1,048,575 lies far beyond the 4096 bytes that the second creator asked for, so the
    // write also proves that its view has the full size.
    b[area_size - 1] = 'z';
    EXPECT_EQ(a[area_size - 1], 'z');

    EXPECT_TRUE(UnmapViewOfFile(a));
    EXPECT_TRUE(UnmapViewOfFile(b));
    EXPECT_TRUE(UnmapViewOfFile(c));
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(opened));
}

TEST(FileMapping, LivesUntilItsLastHandleAndViewAreGone)
{
    const char *name = "lifetime";
    HANDLE mapping = create_mapping(name);
    ASSERT_NE(mapping, nullptr);
    char *view = map_all(mapping);
    ASSERT_NE(view, nullptr);
    memset(view, 0x5a, area_size);
    // From here on the view is the only thing that holds the mapping.
    ASSERT_TRUE(CloseHandle(mapping));

    HANDLE again = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
    ASSERT_NE(again, nullptr) << "the view alone still holds the mapping";
    // This handle must go as well, or it would keep the name alive and the open after the
    // unmapping would succeed.
    ASSERT_TRUE(CloseHandle(again));
    ASSERT_TRUE(UnmapViewOfFile(view));

    EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    HANDLE fresh = create_mapping(name);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    char *fresh_view = map_all(fresh);
    ASSERT_NE(fresh_view, nullptr);
    // The old area was filled with 0x5a, so zeros show that the name now stands for new memory.
    EXPECT_TRUE(all_zero(fresh_view, area_size));
    UnmapViewOfFile(fresh_view);
    CloseHandle(fresh);
}

TEST(FileMapping, KilledOnlyHolderTakesTheMappingAlong)
{
    // The next process either opens (and finds nothing) or creates first.
    for (bool open_first : {true, false}) {
        SCOPED_TRACE(open_first ? "open, then create" : "create at once");
        const char *name = "/tmp/spindlecache.killed";
        child_process holder = start_filling_holder(name);
        // Waiting for the word makes sure that the mapping exists and is filled when its holder is
        // killed.
        ASSERT_EQ(receive_word(holder.from_child), static_cast<uint32_t>(ERROR_SUCCESS));
        // Returns only when the child has been reaped, so the calls below cannot run while the
        // holder is still ending.
        child_kill(holder);

        if (open_first) {
            EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name), nullptr);
            EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
        }
        // Must report a new mapping in both rounds. The second round uses the same name, so it
        // also depends on the close at the end of the first.
        HANDLE mapping = create_mapping(name);
        ASSERT_NE(mapping, nullptr);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        char *view = map_all(mapping);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(all_zero(view, area_size));
        UnmapViewOfFile(view);
        CloseHandle(mapping);
    }
}

TEST(FileMapping, KilledHolderLeavesItToTheOthers)
{
    const char *name = "killed-one-of-two";
    child_process holder = start_filling_holder(name);
    ASSERT_EQ(receive_word(holder.from_child), static_cast<uint32_t>(ERROR_SUCCESS));
    // Opened before the kill, so that the mapping is never without a holder.
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
    ASSERT_NE(mapping, nullptr);
    child_kill(holder);

    HANDLE again = create_mapping(name);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    char *view = map_all(again);
    ASSERT_NE(view, nullptr);
    // 0x5a is below 0x80, so it compares equal whether char is signed or not; the first and the
    // last byte stand for the whole fill.
    EXPECT_EQ(view[0], 0x5a);
    EXPECT_EQ(view[area_size - 1], 0x5a);
    UnmapViewOfFile(view);
    CloseHandle(again);
    CloseHandle(mapping);
}

TEST(FileMapping, SecondProcessSharesTheMemory)
{
    const char *name = "/tmp/spindlecache.two-processes";
    HANDLE mapping = create_mapping(name);
    ASSERT_NE(mapping, nullptr);
    char *view = map_all(mapping);
    ASSERT_NE(view, nullptr);
    strcpy(view, "from the parent");

    child_process child = child_start([&](int, int) {
        // Let go of what fork() copied: the child finds the mapping by name.
        UnmapViewOfFile(view);
        CloseHandle(mapping);
        HANDLE mine = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
        char *mine_view = mine ? map_all(mine) : nullptr;
        if (!mine_view)
            return 1;
        if (strcmp(mine_view, "from the parent") != 0)
            return 2;
        // Written at offset 64, clear of the parent's text at the start, so that neither
        // overwrites the other.
        strcpy(mine_view + 64, "from the child");
        return 0;
    });
    EXPECT_EQ(child_finish(child), 0);
    EXPECT_STREQ(view + 64, "from the child");
    UnmapViewOfFile(view);
    CloseHandle(mapping);
}

TEST(FileMapping, ForkedChildHoldsWhatItInherited)
{
    const char *name = "inherited";
    HANDLE mapping = create_mapping(name);
    ASSERT_NE(mapping, nullptr);
    char *view = map_all(mapping);
    ASSERT_NE(view, nullptr);
    strcpy(view, "inherited");
    // This child opens nothing: it reads through the view that fork() copied, at the same address
    // as in the parent.
    child_process child = child_start([&](int in, int out) {
        send_word(out, 1);
        receive_word(in);
        return strcmp(view + 64, "seen by the child") == 0 ? 0 : 1;
    });
    // Once the child has reported, the parent drops its own view and handle, which leaves the
    // child as the only holder.
    ASSERT_EQ(receive_word(child.from_child), 1u);
    UnmapViewOfFile(view);
    CloseHandle(mapping);

    HANDLE again = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
    ASSERT_NE(again, nullptr) << "the child's copy of the view still holds it";
    char *again_view = map_all(again);
    ASSERT_NE(again_view, nullptr);
    EXPECT_STREQ(again_view, "inherited");
    strcpy(again_view + 64, "seen by the child");
    // Sent after the text is complete, because the child compares it as soon as the word arrives.
    send_word(child.to_child, 1);
    EXPECT_EQ(child_finish(child), 0);
    UnmapViewOfFile(again_view);
    CloseHandle(again);
    // The child has ended and the last view and handle are closed, so the name must be gone.
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name), nullptr);
}

TEST(FileMapping, ViewAtTheCreatorsAddressInAnotherProcess)
{
    const char *name = "exact-address";
    HANDLE mapping = create_mapping(name);
    ASSERT_NE(mapping, nullptr);
    char *view = map_all(mapping);
    ASSERT_NE(view, nullptr);
    strcpy(view, "at the creator's address");

    child_process child = child_start([&](int, int) {
        // Frees the address in the child, where fork() left a copy of the view; the exact
        // placement below would otherwise find it taken.
        UnmapViewOfFile(view);
        CloseHandle(mapping);
        HANDLE mine = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
        if (!mine)
            return 1;
        // The parent's pointer still has its value here, but nothing may be read through it until
        // this call has mapped the area there.
        if (MapViewOfFileEx(mine, FILE_MAP_ALL_ACCESS, 0, 0, 0, view) != view)
            return 2;
        if (strcmp(view, "at the creator's address") != 0)
            return 3;
        view[100] = 'c';
        return 0;
    });
    EXPECT_EQ(child_finish(child), 0);
    EXPECT_EQ(view[100], 'c');
    UnmapViewOfFile(view);
    CloseHandle(mapping);
}

TEST(FileMapping, ViewAtATakenAddressFailsAndHarmsNothing)
{
    HANDLE mapping = create_mapping("taken-address");
    ASSERT_NE(mapping, nullptr);
    char *view = map_all(mapping);
    ASSERT_NE(view, nullptr);
    strcpy(view, "first view");

    // The address belongs to the first view. A request for an exact place must fail there instead
    // of replacing the view or moving elsewhere.
    EXPECT_EQ(MapViewOfFileEx(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0, view), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
    EXPECT_STREQ(view, "first view");

    // Memory that is no view at all is not replaced either.
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    char *other = static_cast<char *>(
        mmap(NULL, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(other, MAP_FAILED);
    memset(other, 0x33, page);
    // Asks for exactly one page, the size of the private block, so the address is the only
    // obstacle; the marker bytes then show that the block was left alone.
    EXPECT_EQ(MapViewOfFileEx(mapping, FILE_MAP_ALL_ACCESS, 0, 0, page, other), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(other[0], 0x33);
    EXPECT_EQ(other[page - 1], 0x33);

    // Once the address is free the view goes exactly there.
    munmap(other, page);
    EXPECT_EQ(MapViewOfFileEx(mapping, FILE_MAP_ALL_ACCESS, 0, 0, page, other), other);
    EXPECT_STREQ(other, "first view");
    EXPECT_TRUE(UnmapViewOfFile(other));

    // This address is both taken and misaligned, and the alignment error is the one reported.
    EXPECT_EQ(MapViewOfFileEx(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0, view + 1), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MAPPED_ALIGNMENT);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
}

TEST(FileMapping, ViewsHonourOffsetsAndAccess)
{
    const char *name = "views";
    HANDLE mapping = create_mapping(name);
    ASSERT_NE(mapping, nullptr);
    char *view = map_all(mapping);
    ASSERT_NE(view, nullptr);
    // Offsets must be multiples of the page size, which differs between systems and is therefore
    // asked for.
    const DWORD page = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
    strcpy(view + page, "second page");

    // Starts one page in, so the text written at view + page appears at index 0.
    char *offset_view = static_cast<char *>(MapViewOfFile(mapping, FILE_MAP_READ, 0, page, 0));
    ASSERT_NE(offset_view, nullptr);
    EXPECT_STREQ(offset_view, "second page");

    HANDLE read_only = OpenFileMappingA(FILE_MAP_READ, FALSE, name);
    ASSERT_NE(read_only, nullptr);
    char *read_view = static_cast<char *>(MapViewOfFile(read_only, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(read_view, nullptr);
    EXPECT_STREQ(read_view + page, "second page");

    // The offset and length rows each break one limit: 100 is no multiple of a page, area_size is
    // the first byte after the end, and page + area_size overshoots the end by one page.
    struct refused_view {
        const char *what;
        HANDLE handle;
        DWORD access, offset;
        SIZE_T bytes;
        DWORD error;
    } refused[] = {
        {"write through a read-only handle", read_only, FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
        {"offset off a page boundary", mapping, FILE_MAP_READ, 100, 0, ERROR_MAPPED_ALIGNMENT},
        {"offset past the end", mapping, FILE_MAP_READ, area_size, 0, ERROR_INVALID_PARAMETER},
        {"length past the end", mapping, FILE_MAP_READ, page, area_size, ERROR_INVALID_PARAMETER},
        {"no access asked", mapping, 0, 0, 0, ERROR_INVALID_PARAMETER},
        {"not a mapping handle", INVALID_HANDLE_VALUE, FILE_MAP_READ, 0, 0, ERROR_INVALID_HANDLE},
    };
    for (const refused_view &r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(MapViewOfFile(r.handle, r.access, 0, r.offset, r.bytes), nullptr);
        EXPECT_EQ(GetLastError(), r.error);
    }
    // Only the start address of a view names it. An address inside is refused, and the view stays
    // usable for its proper unmapping below.
    EXPECT_FALSE(UnmapViewOfFile(view + page));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);

    UnmapViewOfFile(read_view);
    UnmapViewOfFile(offset_view);
    UnmapViewOfFile(view);
    CloseHandle(read_only);
    CloseHandle(mapping);
}

TEST(FileMapping, RefusesWhatItCannotCreate)
{
    // A descriptor that is really open, so the refusal is not due to an invalid one but to a
    // mapping backed by a file.
    int fd = _open("/dev/null", _O_RDWR);
    ASSERT_GE(fd, 0);
    // high and low form one 64-bit size: high 1 with low 0 is 4,294,967,296 bytes, and both 0 is
    // the empty mapping.
    struct refused_mapping {
        const char *what;
        HANDLE file;
        DWORD protect, high, low;
        DWORD error;
    } refused[] = {
        {"backed by a file", reinterpret_cast<HANDLE>(_get_osfhandle(fd)), PAGE_READWRITE, 0, 4096,
         ERROR_INVALID_HANDLE},
        {"empty", INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, 0, ERROR_INVALID_PARAMETER},
        {"beyond 4 GiB", INVALID_HANDLE_VALUE, PAGE_READWRITE, 1, 0, ERROR_INVALID_PARAMETER},
        {"read-only pages", INVALID_HANDLE_VALUE, 0x02, 0, 4096, ERROR_INVALID_PARAMETER},
    };
    for (const refused_mapping &r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(CreateFileMappingA(r.file, NULL, r.protect, r.high, r.low, "refused"), nullptr);
        EXPECT_EQ(GetLastError(), r.error);
    }
    // Opening needs a name, whereas creating accepts NULL and makes an unnamed mapping.
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, NULL), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    _close(fd);
}

TEST(FileMapping, UnnamedMappingsAreTheirOwn)
{
    HANDLE first = create_mapping(NULL);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // A second NULL name must not count as the same name, so this create reports a new mapping
    // too.
    HANDLE second = create_mapping(NULL);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    char *a = map_all(first);
    char *b = map_all(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a[0] = 'a';
    // Still the zero of new memory: the write through a did not reach the second mapping.
    EXPECT_EQ(b[0], 0);

    // A child made by fork() shares the memory, not a copy of it.
    child_process child = child_start([a](int, int) {
        a[1] = 'c';
        return 0;
    });
    EXPECT_EQ(child_finish(child), 0);
    EXPECT_EQ(a[1], 'c');
    UnmapViewOfFile(a);
    UnmapViewOfFile(b);
    CloseHandle(first);
    CloseHandle(second);
}
