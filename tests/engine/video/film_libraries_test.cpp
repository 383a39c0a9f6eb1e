/*
 * Reads the running program's dynamic section to show that the film libraries are no start-up
 * dependency, then opens them through FilmLibraries and finds them among the objects loaded into
 * the process. The first check reads what the linker recorded, the second what the loader holds
 * now.
 */
#include "engine/video/film_libraries.h"

#include <gmock/gmock.h>
#include <link.h>

#include <string>
#include <vector>

namespace {

using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// The libraries that the program itself names, which are loaded before it starts.
std::vector<std::string> LinkedLibraries() {
    const char* names = nullptr;
    // A DT_NEEDED entry holds an offset into the string table, not a pointer, so one pass finds
    // the table before a second reads the names.
    for (const ElfW(Dyn)* entry = _DYNAMIC; entry->d_tag != DT_NULL; ++entry)
        if (entry->d_tag == DT_STRTAB) names = reinterpret_cast<const char*>(entry->d_un.d_ptr);
    std::vector<std::string> linked;
    for (const ElfW(Dyn)* entry = _DYNAMIC; entry->d_tag != DT_NULL; ++entry)
        if (entry->d_tag == DT_NEEDED) linked.emplace_back(names + entry->d_un.d_val);
    return linked;
}

std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* library, size_t, void* into) {
            static_cast<std::vector<std::string>*>(into)->emplace_back(library->dlpi_name);
            return 0;
        },
        &loaded);
    return loaded;
}

TEST(FilmLibraries, AreNotLinkedIntoTheProgramButOpenedForTheFirstFilm) {
    const std::vector<std::string> linked = LinkedLibraries();
    // Each passes on an empty list, so finding libc first proves that the names were read.
    ASSERT_THAT(linked, Contains(StartsWith("libc.so")));
    EXPECT_THAT(linked, Each(Not(StartsWith("libav"))));
    EXPECT_THAT(linked, Each(Not(StartsWith("libsw"))));

    ASSERT_TRUE(FilmLibraries::Open());
    EXPECT_THAT(LoadedLibraries(), Contains(HasSubstr("/libavformat.so.")));
    EXPECT_THAT(LoadedLibraries(), Contains(HasSubstr("/libswscale.so.")));
}

}  // namespace
