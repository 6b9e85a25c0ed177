/*
 * Checks whole-file reading, atomic writing, folder creation and the clearing of leftover
 * temporary files against a real file system. Most tests work in a temporary folder of their own,
 * prepare it with plain streams and std::filesystem, call the engine function, then compare its
 * result with what the disk holds. Folder listings matter as much as contents, since they show
 * whether a write left a temporary file behind. Two tests run threads against one path to show
 * that a reader or a second writer meets only complete contents.
 */
#include "engine/platform/FileIO.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "TestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class FileIOTest : public ::testing::Test {
protected:
    edo::test::TempDir temp;
    // Members are initialised in the order they are declared, so temp has to stay above dir.
    std::string dir = temp.str();

    std::string At(const std::string& name) const { return dir + "/" + name; }

    // Writes in place without the engine, so preparing a file does not depend on the code under
    // test. A failed ASSERT leaves only this helper; the calling test goes on.
    static void Put(const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }

    // Lists names of files and folders directly inside the folder, without descending. A directory
    // iterator promises no order, so the names are sorted to make lists comparable.
    static std::vector<std::string> Entries(const std::string& folder) {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool IsRoot() { return ::geteuid() == 0; }
};

// Byte i is seed + i * 31 modulo 256, so Filled(3, 1) is 1, 32, 63. Contents with different seeds
// differ at every position, which lets a mixture of two be told from either one.
Bytes Filled(std::size_t n, std::uint8_t seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 31);
    return b;
}

// Only a name that is not there counts as Missing. A path that leads through a regular file, such
// as plain/below, is an Error, and an empty file is read as Ok with no bytes.
TEST_F(FileIOTest, ReadTellsMissingFromUnreadable) {
    Put(At("plain"), {1, 2, 3});
    Put(At("empty"), {});
    fs::create_directory(At("folder"));
    using S = engine::FileReadResult::Status;
    struct Case {
        std::string name;
        S status;
        Bytes bytes;
        std::string reason;  // part of the error text; "" when no error is expected
    } cases[] = {
        {"plain", S::Ok, {1, 2, 3}, ""},
        {"empty", S::Ok, {}, ""},
        {"absent", S::Missing, {}, ""},
        {"folder", S::Error, {}, "Is a directory"},
        {"plain/below", S::Error, {}, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::FileReadResult r = engine::ReadFileBytes(At(c.name));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.bytes, c.bytes);
        if (c.reason.empty()) {
            EXPECT_EQ(r.error, "");
        } else {
            // Looks for the system's reason inside the message, so the wording around it may
            // change freely.
            EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        }
    }
}

TEST_F(FileIOTest, AtomicWriteReplacesTheWholeContentAndLeavesNoTemporaryFile) {
    struct Case {
        const char* name;
        bool existed;
        Bytes before;
        Bytes after;
    } cases[] = {
        {"new file", false, {}, {7, 8, 9}},
        {"shorter than before", true, Filled(100, 1), {5}},
        {"longer than before", true, {5}, Filled(100, 2)},
        {"emptied", true, Filled(10, 3), {}},
        // Larger than one write() usually takes, so partial writes get exercised.
        {"several megabytes", true, Filled(10, 4), Filled(5 * 1024 * 1024 + 3, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = At("target.bin");
        // Each case starts without the target. Removing a file that is absent is no error, so this
        // also holds for the first case.
        fs::remove(path);
        if (c.existed) Put(path, c.before);

        engine::FileWriteResult w = engine::WriteFileAtomic(path, c.after);
        ASSERT_TRUE(w.ok) << w.error;
        EXPECT_EQ(w.error, "");
        engine::FileReadResult r = engine::ReadFileBytes(path);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.bytes, c.after);
        // The folder must hold the target and nothing else, so a temporary file left by this case
        // or an earlier one fails here.
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"target.bin"});
    }
}

TEST_F(FileIOTest, AtomicWriteInTheWorkingDirectory) {
    // A bare file name has no folder part; the folder to sync is then the working directory.
    const fs::path previous = fs::current_path();
    // The working directory belongs to the whole process. It is put back before the first ASSERT,
    // so a failed write cannot leave later code running in the temporary folder.
    fs::current_path(dir);
    engine::FileWriteResult w = engine::WriteFileAtomic("here.bin", Bytes{1, 2});
    fs::current_path(previous);
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(engine::ReadFileBytes(At("here.bin")).bytes, (Bytes{1, 2}));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"here.bin"});
}

TEST_F(FileIOTest, FailedAtomicWriteGivesTheReasonAndTouchesNothing) {
    Put(At("regular"), {1});
    fs::create_directories(At("box/target"));  // a folder where the file should go
    fs::create_directory(At("locked"));
    Put(At("locked/target"), {4, 4});
    struct Case {
        const char* name;
        std::string folder;
        std::string reason;
        bool needsNonRoot;  // root ignores folder permissions
    } cases[] = {
        {"folder missing", At("nowhere"), "No such file or directory", false},
        {"folder is a regular file", At("regular"), "Not a directory", false},
        {"target is a folder", At("box"), "Is a directory", false},
        {"folder read-only", At("locked"), "Permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root could write into the locked folder, so the expected failure would not happen; only
        // this case is passed over.
        if (c.needsNonRoot && IsRoot()) continue;
        std::vector<std::string> before;
        // The missing folder and the regular file have nothing to list, and iterating over them
        // would throw.
        if (fs::is_directory(c.folder)) before = Entries(c.folder);
        // Read and execute still allow listing and lookup, but no entry can be created or renamed
        // without the write permission.
        if (c.needsNonRoot)
            fs::permissions(c.folder, fs::perms::owner_read | fs::perms::owner_exec);

        engine::FileWriteResult w = engine::WriteFileAtomic(c.folder + "/target", Bytes{9, 9, 9});

        // Given back straight after the call, before any check, so that the folder can be changed
        // and removed again.
        if (c.needsNonRoot) fs::permissions(c.folder, fs::perms::owner_all);
        EXPECT_FALSE(w.ok);
        EXPECT_NE(w.error.find(c.reason), std::string::npos) << w.error;
        if (fs::is_directory(c.folder)) {
            EXPECT_EQ(Entries(c.folder), before);
        }
    }
    // The listings compare names only; these reads show that the old contents survived too.
    EXPECT_EQ(engine::ReadFileBytes(At("locked/target")).bytes, (Bytes{4, 4}));
    EXPECT_EQ(engine::ReadFileBytes(At("regular")).bytes, (Bytes{1}));
}

TEST_F(FileIOTest, ReadersNeverSeeAHalfWrittenFile) {
    // Writing in place would let a reader catch the file emptied or half new; a rename never does.
    const std::string path = At("shared.bin");
    // The two contents differ in length and in every shared byte. A file cut short, or one with
    // the start of b and the tail of a, equals neither.
    const Bytes a = Filled(300 * 1024, 11);
    const Bytes b = Filled(200 * 1024, 77);
    // The file exists before the reading starts, so a read that finds it missing is a real failure
    // and not a matter of timing.
    ASSERT_TRUE(engine::WriteFileAtomic(path, a).ok);

    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 60; ++i)
            engine::WriteFileAtomic(path, i % 2 ? a : b);
        done = true;
    });
    int reads = 0, torn = 0;
    // The second condition makes sure of at least one read even if the writer finishes before the
    // loop is reached.
    while (!done || reads == 0) {
        engine::FileReadResult r = engine::ReadFileBytes(path);
        ++reads;
        // A failed read counts as torn as well: a rename replaces the name in one step, so the
        // file should be there at every moment.
        if (!r.ok() || (r.bytes != a && r.bytes != b)) ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

TEST_F(FileIOTest, ConcurrentWritersOfOneFileNeverMixTheirBytes) {
    // Writers sharing one temporary name would rename each other's half-written bytes into place.
    const std::string path = At("shared.bin");
    const Bytes a = Filled(64 * 1024, 1);
    const Bytes b = Filled(96 * 1024, 2);
    std::atomic<int> failures{0};
    // Run by both threads at once, hence the atomic failure count; each thread only reads its own
    // content.
    auto writeMany = [&](const Bytes& content) {
        for (int i = 0; i < 40; ++i)
            if (!engine::WriteFileAtomic(path, content).ok) ++failures;
    };
    // std::thread copies its arguments; std::cref passes a reference instead, which stays valid
    // because both threads are joined before a and b go away.
    std::thread first(writeMany, std::cref(a));
    std::thread second(writeMany, std::cref(b));
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    const Bytes last = engine::ReadFileBytes(path).bytes;
    // Which writer comes last is up to the scheduler, so either content is right as long as it is
    // whole.
    EXPECT_TRUE(last == a || last == b);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"shared.bin"});
}

// A folder that already exists is a success, and so are trailing or doubled slashes. A regular
// file in the way is a failure, whether it is the last part of the path or an earlier one.
TEST_F(FileIOTest, CreateDirectories) {
    Put(At("regular"), {1});
    fs::create_directory(At("present"));
    struct Case {
        std::string path;
        bool ok;
        std::string reason;
    } cases[] = {
        {At("one/two/three"), true, ""},
        {At("present"), true, ""},
        {At("trailing/slash/"), true, ""},
        {At("double//slash"), true, ""},
        {At("regular"), false, "Not a directory"},
        {At("regular/below/deeper"), false, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::FileWriteResult r = engine::CreateDirectories(c.path);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        if (c.ok) {
            EXPECT_TRUE(fs::is_directory(c.path));
        } else {
            EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        }
    }
}

TEST_F(FileIOTest, CreateDirectoriesIntoReadOnlyFolderFails) {
    if (IsRoot()) GTEST_SKIP() << "root ignores folder permissions";
    fs::create_directory(At("locked"));
    fs::permissions(At("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    engine::FileWriteResult r = engine::CreateDirectories(At("locked/a/b"));
    // Restored before the checks, so the folder does not stay locked when one of them fails.
    fs::permissions(At("locked"), fs::perms::owner_all);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Permission denied"), std::string::npos) << r.error;
}

// Works on the text of the path alone, so it needs no temporary folder. A bare name gives an empty
// parent, and a file in the root keeps the slash.
TEST(FileIO, ParentFolder) {
    struct Case {
        const char* path;
        const char* parent;
    } cases[] = {
        {"save/system.dat", "save"}, {"a/b/c", "a/b"}, {"system.dat", ""},
        {"/system.dat", "/"},        {"dir/", "dir"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ParentFolder(c.path), c.parent) << c.path;
}

}  // namespace

namespace {

// A file a crashed writer left: its name, and its last change `age` seconds ago.
void PutLeftover(const std::string& path, std::time_t age) {
    // The unnamed stream closes at the end of this statement. The text is on disk before the time
    // is set below, so a late write cannot make the file look new again.
    std::ofstream(path) << "half";
    const std::time_t then = std::time(nullptr) - age;
    const struct timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

}  // namespace

// The leftovers take numbers 0 to 199 under this process's own pid, so the writes have to get past
// taken names and still succeed.
TEST_F(FileIOTest, AtomicWriteStepsPastTemporaryFilesACrashedRunOfTheSamePidLeft) {
    // In a container every run is pid 1, so names a crashed run left come round again. Each
    // test runs in a fresh process, whose counter starts below these.
    const std::string path = At("target.bin");
    for (int n = 0; n < 200; ++n)
        PutLeftover(path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n), 0);
    for (int i = 0; i < 300; ++i) {
        // The seed wraps after 255, but neighbouring writes still differ, so a write that left the
        // previous content in place would be noticed.
        const Bytes content = Filled(10, static_cast<std::uint8_t>(i));
        engine::FileWriteResult w = engine::WriteFileAtomic(path, content);
        ASSERT_TRUE(w.ok) << "write " << i << ": " << w.error;
        ASSERT_EQ(engine::ReadFileBytes(path).bytes, content);
    }
    // The 200 leftovers and the target: none of the 300 writes added a file or took a leftover
    // away.
    EXPECT_EQ(Entries(dir).size(), 201u);
}

// A file goes only if its name is the target's followed by .tmp-, digits, a dash and digits, it is
// a regular file, and it is old enough. An hour is old enough here; a file changed just now is
// not.
TEST_F(FileIOTest, StaleTemporaryFilesOfOurNamingAreRemovedAndNothingElse) {
    const std::string path = At("save.dat");
    Put(path, {1, 2});
    const char* stale[] = {"save.dat.tmp-1-0", "save.dat.tmp-4242-17"};
    const char* kept[] = {
        "save.dat",              // the file itself
        "save.dat.tmp-1-",       // not our pattern
        "save.dat.tmp--3",       //
        "save.dat.tmp-1-2x",     //
        "save.dat.tmp-a-2",      //
        "save.dat.tmp-1-2-3",    //
        "save.dat.tmp",          //
        "other.dat.tmp-1-0",     // another file's
        "xsave.dat.tmp-1-0",     //
        "save.datt.tmp-1-0",     //
        "save.dat.tmp-1-1.bak",  //
    };
    for (const char* name : stale)
        PutLeftover(At(name), 3600);
    // The target was written above and its content is checked at the end, so it must not be
    // overwritten with the leftover text.
    for (const char* name : kept)
        if (std::string(name) != "save.dat") PutLeftover(At(name), 3600);
    PutLeftover(At("save.dat.tmp-1-9"), 0);        // another process may be writing it right now
    fs::create_directory(At("save.dat.tmp-1-5"));  // ours in name only

    EXPECT_EQ(engine::RemoveStaleTemporaryFiles(path), 2);

    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.push_back("save.dat.tmp-1-9");
    expected.push_back("save.dat.tmp-1-5");
    // Entries returns sorted names, so the expected list needs the same order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(dir), expected);
    EXPECT_EQ(engine::ReadFileBytes(path).bytes, (Bytes{1, 2}));
    // A folder that does not exist is simply nothing to clean.
    EXPECT_EQ(engine::RemoveStaleTemporaryFiles(At("nowhere/save.dat")), 0);
}
