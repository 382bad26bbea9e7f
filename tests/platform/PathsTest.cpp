/*
 * Checks the path helpers of platform: pure text functions, folder listings and FullPath. Each
 * text function gets a table of inputs and answers. Listing by extension and by mask runs against
 * a fixture folder of tricky entries, followed by cases with names that are not UTF-8 and folders
 * that cannot be listed. ListFilesByExt returns a Result carrying an error text. ListFilesByMask
 * returns a plain list, which is empty when the folder cannot be listed. Every listing holds only
 * visible plain files from the folder itself, in a fixed order that ignores case.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../common/OrdinaryUser.h"
#include "../common/WorkingFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

namespace {

using namespace platform;

// ---------------------------------------------------------------------------------------------
// Text rules: one table per function, each row an input and the answer.

struct TextCase {
    const char *input;
    const char *expected;
};

std::ostream &operator<<(std::ostream &os, const TextCase &c) {
    return os << "\"" << c.input << "\" -> \"" << c.expected << "\"";
}

class IncludeBackslashRule : public ::testing::TestWithParam<TextCase> {};
TEST_P(IncludeBackslashRule, Gives) {
    EXPECT_EQ(IncludeBackslash(GetParam().input).toStdString(), GetParam().expected);
}
// A '/' is appended unless the text is empty or already ends in one. A backslash is an ordinary
// character, so "/v\" gets a slash after it.
const TextCase kIncludeBackslash[] = {
    {"/v", "/v/"},    {"/v/", "/v/"}, {"/", "/"},        {"v", "v/"},
    {"/v//", "/v//"}, {"", ""},       {"/a b", "/a b/"}, {"/v\\", "/v\\/"},
};
INSTANTIATE_TEST_SUITE_P(Rules, IncludeBackslashRule, ::testing::ValuesIn(kIncludeBackslash));

class RemoveFileExtRule : public ::testing::TestWithParam<TextCase> {};
TEST_P(RemoveFileExtRule, Gives) {
    EXPECT_EQ(RemoveFileExt(GetParam().input).toStdString(), GetParam().expected);
}
// Everything from the last dot of the whole text is dropped, even a dot inside a folder part:
// "/a.b/c" gives "/a". A name that is only an extension, such as ".bpf", becomes empty.
const TextCase kRemoveFileExt[] = {
    {"clip.part1.avi", "clip.part1"},
    {"Default.bpf", "Default"},
    {"clip", "clip"},
    {"clip.", "clip"},
    {".bpf", ""},
    {"a.B.C", "a.B"},
    {"", ""},
    // Defined on names: a dot in a folder part is still the last dot.
    {"/a.b/c", "/a"},
};
INSTANTIATE_TEST_SUITE_P(Rules, RemoveFileExtRule, ::testing::ValuesIn(kRemoveFileExt));

class ExtractFileDirRule : public ::testing::TestWithParam<TextCase> {};
TEST_P(ExtractFileDirRule, Gives) {
    EXPECT_EQ(ExtractFileDir(GetParam().input).toStdString(), GetParam().expected);
}
// The part before the last '/', e.g. "/v/out.avi" gives "/v". A name with no '/' gives an empty
// text, and the root "/" stays "/". Doubled separators come back as the rows show.
const TextCase kExtractFileDir[] = {
    {"/out.avi", "/"},
    {"/v/out.avi", "/v"},
    {"/v/", "/v"},
    {"out.avi", ""},
    {"/", "/"},
    {"", ""},
    {"//out.avi", "//"},
    {"/v//out.avi", "/v//"},
    {"a/b.c/d.avi", "a/b.c"},
    {"rel/out.avi", "rel"},
};
INSTANTIATE_TEST_SUITE_P(Rules, ExtractFileDirRule, ::testing::ValuesIn(kExtractFileDir));

class ExtractFileNameRule : public ::testing::TestWithParam<TextCase> {};
TEST_P(ExtractFileNameRule, Gives) {
    EXPECT_EQ(ExtractFileName(GetParam().input).toStdString(), GetParam().expected);
}
// The text after the last '/', which is empty when the path ends in one.
const TextCase kExtractFileName[] = {
    {"/v/out.avi", "out.avi"}, {"out.avi", "out.avi"}, {"/v/", ""}, {"/", ""}, {"", ""},
    {"/a.b/c", "c"},
};
INSTANTIATE_TEST_SUITE_P(Rules, ExtractFileNameRule, ::testing::ValuesIn(kExtractFileName));

class ExtractFileExtRule : public ::testing::TestWithParam<TextCase> {};
TEST_P(ExtractFileExtRule, Gives) {
    EXPECT_EQ(ExtractFileExt(GetParam().input).toStdString(), GetParam().expected);
}
// The extension is taken from the name part only and includes its dot. A dot in a folder name
// gives nothing ("/a.b/c" gives ""), a trailing dot gives ".", and a name that starts with a dot,
// such as ".avi", counts whole as the extension.
const TextCase kExtractFileExt[] = {
    {"/v/out.AVI", ".AVI"}, {"out.avi", ".avi"}, {"a.tar.gz", ".gz"},
    {"/a.b/c", ""},         {"/a.b/", ""},       {"clip", ""},
    {"clip.", "."},         {".avi", ".avi"},    {"", ""},
    {"/v.d/x.mp4", ".mp4"},
};
INSTANTIATE_TEST_SUITE_P(Rules, ExtractFileExtRule, ::testing::ValuesIn(kExtractFileExt));

// ---------------------------------------------------------------------------------------------
// Listing a folder

// A folder as a user's video or profile folder may hold it: wanted files in mixed case, files of
// other types, a hidden file, a subfolder whose own name looks like a wanted file and that holds
// wanted files, and a FIFO with a wanted extension.
class Folder : public ::testing::Test {
protected:
    // Creates the fixture entries. The plain files are empty, since only names matter.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *name :
             {"b.MPG", "a.avi", "C.avi", "notes.txt", "c.mpeg", "x.avi.txt", "avi", ".avi",
              ".hidden.avi", "Default.bpf", "fast.BPF", "old.bpf.bak", "bpf", "Zeta.bpf"}) {
            QFile file(m_dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        }
        QDir root(m_dir.path());
        // Folders named like wanted files must never be listed, and the files inside sub and
        // folder.avi show that listings do not descend.
        ASSERT_TRUE(root.mkdir("folder.avi"));
        ASSERT_TRUE(root.mkdir("more.bpf"));
        ASSERT_TRUE(root.mkdir("sub"));
        for (const char *name : {"sub/inner.avi", "sub/inner.bpf", "folder.avi/in.avi"}) {
            QFile file(m_dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        }
        // A FIFO carries a wanted extension but is no plain file, so it must be left out.
        ASSERT_EQ(mkfifo(QFile::encodeName(m_dir.filePath("pipe.avi")).constData(), 0600), 0);
        ASSERT_EQ(mkfifo(QFile::encodeName(m_dir.filePath("pipe.bpf")).constData(), 0600), 0);
    }

    QTemporaryDir m_dir;
};

struct ListCase {
    const char *pattern;  // an extension or a mask
    QStringList expected;
};

std::ostream &operator<<(std::ostream &os, const ListCase &c) {
    return os << "\"" << c.pattern << "\" -> " << c.expected.join(", ").toStdString();
}

// The extension is compared without regard to case against the part after the name's last dot, so
// x.avi.txt is no .avi. An empty extension matches dotless names only. An extension without its
// dot, such as "bpf", matches nothing. Hidden files, folders, FIFOs and subfolder contents are
// never listed.
const ListCase kByExt[] = {
    {".bpf", {"Default.bpf", "fast.BPF", "Zeta.bpf"}},
    {".BPF", {"Default.bpf", "fast.BPF", "Zeta.bpf"}},
    {".avi", {"a.avi", "C.avi"}},
    {".mpeg", {"c.mpeg"}},
    {".bak", {"old.bpf.bak"}},
    {"", {"avi", "bpf"}},
    {".mp4", {}},
    {"bpf", {}},
};

class ListByExt : public Folder, public ::testing::WithParamInterface<ListCase> {};

// Asserted first so that *names is only read on success.
TEST_P(ListByExt, ListsMatchingPlainFilesSorted) {
    const Result<QStringList> names = ListFilesByExt(m_dir.path(), GetParam().pattern);
    ASSERT_TRUE(names) << names.error().toStdString();
    EXPECT_EQ(*names, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, ListByExt, ::testing::ValuesIn(kByExt));

// A mask is a semicolon-separated list of wildcards, compared without regard to case. Blanks
// around the parts are trimmed and empty parts are skipped. A wildcard must cover the whole name,
// so "a*" gives a.avi and avi, and "?" stands for exactly one character.
const ListCase kByMask[] = {
    {"*.avi;*.mpg;*.mpeg;", {"a.avi", "b.MPG", "C.avi", "c.mpeg"}},
    {"*.AVI;", {"a.avi", "C.avi"}},
    {"*.mpg", {"b.MPG"}},
    {" *.mpg ; *.mpeg ;", {"b.MPG", "c.mpeg"}},
    {"*.avi*", {"a.avi", "C.avi", "x.avi.txt"}},
    {"a*", {"a.avi", "avi"}},
    {"?.avi", {"a.avi", "C.avi"}},
    {"*.mp4;", {}},
    {"", {}},
    {";;", {}},
};

class ListByMask : public Folder, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListByMask, ListsMatchingPlainFilesSorted) {
    EXPECT_EQ(ListFilesByMask(m_dir.path(), GetParam().pattern), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, ListByMask, ::testing::ValuesIn(kByMask));

// "*" lists every visible plain file, sorted without regard to case. The hidden files, the three
// folders, the FIFOs and anything inside the subfolders are all absent.
TEST_F(Folder, EverythingVisibleAndPlainForStar) {
    EXPECT_EQ(ListFilesByMask(m_dir.path(), "*"),
              (QStringList{"a.avi", "avi", "b.MPG", "bpf", "C.avi", "c.mpeg", "Default.bpf",
                           "fast.BPF", "notes.txt", "old.bpf.bak", "x.avi.txt", "Zeta.bpf"}));
}

// A folder given with a trailing '/' lists the same names as the bare path.
TEST_F(Folder, FolderWithTrailingSeparatorListsTheSame) {
    EXPECT_EQ(ListFilesByExt(IncludeBackslash(m_dir.path()), ".bpf").value(),
              ListFilesByExt(m_dir.path(), ".bpf").value());
    EXPECT_EQ(ListFilesByMask(IncludeBackslash(m_dir.path()), "*.mpg;"), QStringList{"b.MPG"});
}

TEST_F(Folder, NamesDifferingOnlyInCaseComeInAFixedOrder) {
    for (const char *name : {"a.AVI", "A.avi"}) {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The mask matches all three names. Where the names are equal apart from case, an upper-case
    // letter comes first at the first place they differ, which gives this fixed order.
    EXPECT_EQ(ListFilesByMask(m_dir.path(), "a.avi"), (QStringList{"A.avi", "a.AVI", "a.avi"}));
}

// A relative path is joined to the given folder and cleaned ("./a/../-b.avi" in /v gives
// "/v/-b.avi"). An absolute path is kept as it is, an empty path stays empty, and an empty folder
// leaves a relative path unchanged.
TEST(FullPath, TakesARelativePathFromTheFolderItWasTypedIn) {
    const struct {
        const char *path;
        const char *folder;
        const char *full;
    } cases[] = {
        {"-x/clip.mp4", "/home/u", "/home/u/-x/clip.mp4"},
        {"./a/../-b.avi", "/v", "/v/-b.avi"},
        {"/abs/-c.mp4", "/v", "/abs/-c.mp4"},
        {"", "/v", ""},  // no temp folder set: the default one
        {"rel.mp4", "", "rel.mp4"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FullPath(c.path, c.folder), c.full) << c.path << " in " << c.folder;
}

// Qt's own listing passes over a name that is no UTF-8; the videos of a folder still name such a
// file (as Qt reads its bytes), a plain one, visible, of the mask; profiles are not looked for
// among them.
TEST(FolderOfNamesNoUtf8, ListsThePlainVisibleFilesByQtsReadingOfTheirNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    for (const QByteArray name :
         {"caf\xe9 \xff.avi", ".hidden \xe9.avi", "notes \xe9.txt", "b.avi", "d\xe9.bpf"}) {
        // Raw POSIX calls make the files because their names are byte sequences with no UTF-8
        // meaning.
        const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0) << name.toStdString();
        ::close(fd);
    }
    ASSERT_EQ(::mkdir((folder + "sub \xe9.avi").constData(), 0755), 0);
    ASSERT_EQ(::mkfifo((folder + "pipe \xe9.avi").constData(), 0644), 0);

    // The expected names show each such byte read as U+FFFD. The hidden file, the folder and the
    // FIFO are left out, just as with ordinary names.
    EXPECT_EQ(ListFilesByMask(dir.path(), "*.avi;*.txt;"),
              (QStringList{"b.avi", QString::fromUtf8("caf\uFFFD \uFFFD.avi"),
                           QString::fromUtf8("notes \uFFFD.txt")}));
    EXPECT_EQ(ListFilesByExt(dir.path(), ".bpf").value(), QStringList());
    // These entries are removed here by their bytes, which leaves only b.avi for the temporary
    // folder's own cleanup.
    for (const char *name :
         {"caf\xe9 \xff.avi", ".hidden \xe9.avi", "notes \xe9.txt", "d\xe9.bpf", "pipe \xe9.avi"})
        ::unlink((folder + name).constData());
    ::rmdir((folder + "sub \xe9.avi").constData());
}

struct UnlistableCase {
    const char *name;
    const char *folder;  // relative to the temporary folder; "<empty>" for the empty text
};

std::ostream &operator<<(std::ostream &os, const UnlistableCase &c) {
    return os << c.name;
}

const UnlistableCase kUnlistable[] = {
    {"missing folder", "missing"},
    {"a file, not a folder", "notes.txt"},
    {"a FIFO, not a folder", "pipe.avi"},
    // The working folder holds matching files; an empty text must not list them.
    {"empty text", "<empty>"},
};

class Unlistable : public Folder, public ::testing::WithParamInterface<UnlistableCase> {};

// The working folder is set to the fixture folder, which holds .bpf files, so an empty folder text
// that fell back to it would list them and fail.
TEST_P(Unlistable, GivesNothingAndSaysSo) {
    const WorkingFolder cwd(m_dir.path());
    // The "<empty>" marker becomes a null QString, so the error text expected for that row ends
    // right after "folder ".
    const QString folder =
        QString(GetParam().folder) == "<empty>" ? QString() : m_dir.filePath(GetParam().folder);
    const Result<QStringList> names = ListFilesByExt(folder, ".bpf");
    ASSERT_FALSE(names);
    EXPECT_EQ(names.error(), "Unable to list the folder " + folder);
    // The mask listing has no error channel; a folder that cannot be listed just gives an empty
    // list.
    EXPECT_TRUE(ListFilesByMask(folder, "*.avi;*.bpf;").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rules, Unlistable, ::testing::ValuesIn(kUnlistable));

// An empty folder is a success with an empty list, unlike the cases in Unlistable.
TEST(EmptyFolder, IsListableAndEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Result<QStringList> names = ListFilesByExt(dir.path(), ".bpf");
    ASSERT_TRUE(names) << names.error().toStdString();
    EXPECT_TRUE(names->isEmpty());
}

TEST_F(Folder, UnreadableFolderIsUnlistable) {
    const QString folder = m_dir.filePath("sub");
    // Only owner write permission is left, so the folder's entries cannot be read.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::WriteOwner));
    {
        const OrdinaryUser user(m_dir.path());
        ASSERT_TRUE(user.ok());
        EXPECT_FALSE(ListFilesByExt(folder, ".bpf"));
    }
    // Full owner permission is given back so that the temporary folder can be removed.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
