// Includes that would make a load run away, hang or crash end at once: a file
// already being loaded is refused, a load reads a bounded number of included
// files and bytes, and only regular files are opened.

#include "attr/load_chain.h"
#include "attr/object_ref.h"
#include "tests/attr/attr_files_fixture.h"
#include "tests/core/log_capture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace {

using Attr::AttributePtr;

// The attribute names of a tree, an object's children in braces, in the
// child map's order: "Top{Extra{x},a}"; "null" for no tree.
std::string shape(const AttributePtr& tree)
{
    if (!tree)
        return "null";
    if (tree->getType() != Attr::TypeObject)
        return tree->name;
    std::string text = tree->name + "{";
    const Attr::ObjectRef children(tree);
    for (auto child = children.childrenBegin(); child != children.childrenEnd(); ++child)
        text += (child == children.childrenBegin() ? "" : ",") + shape(child->second);
    return text + "}";
}

// Ends the test program when a test outlives its time: a load that hangs
// fails the suite at once instead of holding it up.
class Watchdog {
public:
    explicit Watchdog(unsigned seconds) { alarm(seconds); }
    ~Watchdog() { alarm(0); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

class IncludeLimits : public AttrFilesTest {
protected:
    std::string include(const std::string& relative) const { return "<include file=\"" + path(relative) + "\" />"; }

    // Level and message of each log line.
    std::vector<std::string> logged() const
    {
        std::vector<std::string> result;
        for (const std::string& line : log.lines())
            result.push_back(line.substr(line.find('\t', line.find('\t') + 1) + 1));
        return result;
    }

    static std::string refusedCycle(const std::string& path)
    {
        return "ERROR\tAttribute include of " + path + " refused: the file is already being loaded";
    }

    static std::string overBudget(const std::string& path)
    {
        return "ERROR\tAttribute load over its budget of 1024 included files and 64 MiB: " + path +
               " and further includes not read";
    }

    LogCapture log;
    const Watchdog watchdog{30};
};

TEST_F(IncludeLimits, RunawayIncludesEndAtOnce)
{
    // Main's include of the row's file, by its full path, sits between two integers.
    const auto mainIncluding = [this](const std::string& file) {
        write("main.xml", document("<integer name=\"a\" value=\"1\" /><include file=\"" + file +
                                   "\" /><integer name=\"z\" value=\"2\" />", "Main"));
    };
    const struct {
        const char* what;
        std::function<void()> setUp;
        std::string top;
        std::string tree;
        std::vector<std::string> lines;
    } cases[] = {
        {"a file including itself",
         [&] { write("self.xml", document(include("self.xml"), "Self")); },
         "self.xml", "Self{}", {refusedCycle(path("self.xml"))}},
        {"two files including each other",
         [&] {
             write("ping.xml", document(include("pong.xml"), "Ping"));
             write("pong.xml", document(include("ping.xml"), "Pong"));
         },
         "ping.xml", "Ping{Pong{}}", {refusedCycle(path("ping.xml"))}},
        {"a file including itself ten times",
         [&] {
             std::string includes;
             for (int i = 0; i < 10; ++i)
                 includes += include("ten.xml");
             write("ten.xml", document(includes, "Ten"));
         },
         "ten.xml", "Ten{}", std::vector<std::string>(10, refusedCycle(path("ten.xml")))},
        {"a chain of includes deeper than 8",
         [&] {
             for (int i = 0; i <= 10; ++i)
                 write("l" + std::to_string(i) + ".xml",
                       document(include("l" + std::to_string(i + 1) + ".xml"), "L" + std::to_string(i)));
         },
         "l0.xml", "L0{L1{L2{L3{L4{L5{L6{L7{L8{}}}}}}}}}", {}},
        {"an include of Z:\\dev\\zero", [&] { mainIncluding("Z:\\dev\\zero"); }, "main.xml", "Main{a,z}", {}},
        {"an include of a FIFO",
         [&] {
             ASSERT_EQ(mkfifo(folder.host("fifo.xml").c_str(), 0600), 0);
             mainIncluding(path("fifo.xml"));
         },
         "main.xml", "Main{a,z}", {}},
        {"an include of a folder",
         [&] {
             folder.makeFolder("folder.xml");
             mainIncluding(path("folder.xml"));
         },
         "main.xml", "Main{a,z}", {}},
        {"an include of a file that includes itself, and then of that file again",
         [&] {
             write("self.xml", document(include("self.xml"), "Self"));
             write("twice.xml", document(include("self.xml") + include("self.xml"), "Twice"));
         },
         "twice.xml", "Twice{Self{}}", {refusedCycle(path("self.xml")), refusedCycle(path("self.xml"))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = logged().size();
        c.setUp();
        EXPECT_EQ(shape(load(c.top)), c.tree);
        const std::vector<std::string> lines = logged();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()), c.lines);
    }
}

// A top-level load of a device, a FIFO or a folder gives the null tree at
// once and says nothing, as a missing file does.
TEST_F(IncludeLimits, OnlyRegularFilesAreLoaded)
{
    ASSERT_EQ(mkfifo(folder.host("fifo.xml").c_str(), 0600), 0);
    folder.makeFolder("folder.xml");
    for (const std::string& top : {std::string("Z:\\dev\\zero"), path("fifo.xml"), path("folder.xml")}) {
        SCOPED_TRACE(top);
        EXPECT_EQ(shape(Attr::loadAttributes(top.c_str(), "")), "null");
    }
    EXPECT_TRUE(logged().empty());
}

TEST_F(IncludeLimits, ALoadReadsAtMost1024IncludedFiles)
{
    write("leaf.xml", document("", "Leaf"));
    std::string includes;
    for (int i = 0; i < 1100; ++i)
        includes += include("leaf.xml");
    write("many.xml", document(includes, "Many"));
    EXPECT_EQ(shape(load("many.xml")), "Many{Leaf{}}");
    EXPECT_EQ(logged(), std::vector<std::string>{overBudget(path("leaf.xml"))});

    // The next load has a budget of its own.
    write("few.xml", document(include("leaf.xml"), "Few"));
    EXPECT_EQ(shape(load("few.xml")), "Few{Leaf{}}");
    EXPECT_EQ(logged().size(), 1u);
}

TEST_F(IncludeLimits, ALoadReadsAtMost64MiBOfText)
{
    // A small file of a great deal of text: gzip members, which read as one
    // text, of the document and then of a MiB of blanks again and again.
    writeGzip("document.gz", document("", "Big"));
    writeGzip("blanks.gz", std::string(std::size_t{1} << 20, ' '));
    std::string big = read("document.gz");
    for (std::size_t mib = 0; mib < Attr::kMaxLoadBytes >> 20; ++mib)
        big += read("blanks.gz");
    write("big.xml", big);
    write("main.xml", document("<integer name=\"a\" value=\"1\" />" + include("big.xml"), "Main"));
    EXPECT_EQ(shape(load("main.xml")), "Main{a}");
    EXPECT_EQ(logged(), std::vector<std::string>{overBudget(path("big.xml"))});

    // A top-level file past the budget is not read either.
    EXPECT_EQ(shape(load("big.xml")), "null");
    EXPECT_EQ(logged().size(), 2u);
    EXPECT_EQ(logged().back(), overBudget(path("big.xml")));
}

} // namespace
