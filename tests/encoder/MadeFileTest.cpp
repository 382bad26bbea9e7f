// What a failed run may remove at its output's path: only a regular file that it made there.
#include "encoder/MadeFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>

namespace asapi {
namespace {

namespace fs = std::filesystem;

// What is at the path: before the run opens it, and when the run fails.
enum class Thing { Nothing, File, LinkToFile, DanglingLink, Pipe };

// One row: what stands at the output path before the run, what stands there when the run fails,
// and whether cleanup should leave nothing there.
struct MadeCase {
    const char *name;
    Thing before;
    Thing atFailure;
    bool removed;
};

std::ostream &operator<<(std::ostream &os, const MadeCase &c) {
    return os << c.name;
}

// Only the first row expects a removal: the path was empty when the run began and a regular file
// is there at failure. Anything there beforehand stays, and so does a link or pipe that replaced
// the made file.
const MadeCase kMade[] = {
    {"made by the run: removed", Thing::Nothing, Thing::File, true},
    {"a file that was there stays", Thing::File, Thing::File, false},
    {"a link to a file stays", Thing::LinkToFile, Thing::LinkToFile, false},
    {"a link that leads nowhere stays", Thing::DanglingLink, Thing::DanglingLink, false},
    {"a pipe stays", Thing::Pipe, Thing::Pipe, false},
    {"made, then a link in its place: the link stays", Thing::Nothing, Thing::LinkToFile, false},
    {"made, then a pipe in its place: the pipe stays", Thing::Nothing, Thing::Pipe, false},
};

class Folder {
public:
    // A fresh folder under the temp directory with a random number in its name, so separate runs
    // do not share a path.
    Folder() {
        std::random_device random;
        m_path = fs::temp_directory_path() / ("asapi-made-" + std::to_string(random()));
        fs::create_directories(m_path);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path &path() const { return m_path; }

private:
    fs::path m_path;
};

// Replaces whatever is at `at` with `thing`; fs::remove takes away a link itself, not its target.
// A dangling link names `target` with ".missing" appended, a path nothing creates.
void put(Thing thing, const fs::path &at, const fs::path &target) {
    std::error_code ignored;
    fs::remove(at, ignored);
    switch (thing) {
        case Thing::Nothing:
            break;
        case Thing::File:
            std::ofstream(at) << "contents";
            break;
        case Thing::LinkToFile:
            std::ofstream(target) << "contents";
            fs::create_symlink(target, at);
            break;
        case Thing::DanglingLink:
            fs::create_symlink(target.string() + ".missing", at);
            break;
        case Thing::Pipe:
            // ASSERT needs a void function; callers wrap put in ASSERT_NO_FATAL_FAILURE so a
            // failure here stops the test.
            ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
            break;
    }
}

class MadeFile : public ::testing::TestWithParam<MadeCase> {};

TEST_P(MadeFile, OnlyTheRunsOwnRegularFileIsRemoved) {
    const MadeCase &c = GetParam();
    Folder folder;
    const fs::path output = folder.path() / "out.avi";
    const fs::path target = folder.path() / "target.avi";
    ASSERT_NO_FATAL_FAILURE(put(c.before, output, target));
    // Checked before the run writes, since removeMadeFile must be told whether the run made the
    // file.
    const bool made = nothingAt(output.string());
    EXPECT_EQ(made, c.before == Thing::Nothing);
    // The run writes: through a link, into its target.
    if (c.before == Thing::Nothing || c.before == Thing::File)
        std::ofstream(output) << "written";
    // The failure-time thing is put in only when it differs, so a link or pipe present from the
    // start is the same one at failure.
    if (c.atFailure != c.before) {
        ASSERT_NO_FATAL_FAILURE(put(c.atFailure, output, target));
    }
    removeMadeFile(output.string(), made);
    std::error_code error;
    // symlink_status looks at the link itself, so a remaining link counts as present even when it
    // leads nowhere.
    EXPECT_EQ(fs::symlink_status(output, error).type() == fs::file_type::not_found, c.removed);
    if (c.atFailure == Thing::LinkToFile) {
        // The target must still be a regular file: removal must not go through the link.
        EXPECT_TRUE(fs::is_regular_file(target));
    }
}

INSTANTIATE_TEST_SUITE_P(EncoderOutput, MadeFile, ::testing::ValuesIn(kMade));

}  // namespace
}  // namespace asapi
